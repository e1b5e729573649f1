#pragma once
// The settings address a control carries in its Tag:
//   [prefix] "<" token ">" file "[" section "]" key "|" default
// e.g. "<APPRAISEDIR>FFERRY.INI[COMPTYPE]SALES|1" or
// "XYF|<WINDIR>FIELDFERRY.INI[URL]SETTINGS###|". A key with "#" characters
// names a numbered key list (SETTINGS001, SETTINGS002 ...).
//
// These are the widget-free halves of the binding: taking a Tag apart,
// resolving its folder token inside the drive root, and reading and writing
// its value or list. The controls' side lives in platform/controls.

#include <QString>
#include <QList>
#include <QStringList>
#include <utility>

namespace ff {

struct TagAddress {
    QString filePart; // before the first "[" ("<WINDIR>FFERRY.INI")
    QString section;
    QString keyPart;  // after the first "]": key, "|" and default
    QString key;
    QString defaultValue; // the key itself when the Tag has no "|"
};

// Takes a Tag apart by first occurrences, case-sensitive; nothing trimmed.
TagAddress SplitTag(const QString& tag);

// A Tag is a binding when it holds "[", "]", "<", ">" and, in any case, "INI".
bool TagIsBinding(const QString& tag);

// The bound file's path for a Tag's file part: the token's folder followed
// by the file name, upper-cased. WINDIR: the Windows folder; INIDIR,
// APPRAISEDIR, APPRAISE: the Appraise folder on version 6 (gIsVista), else
// the Appraise folder while it holds a non-empty copy of the file, else the
// Windows folder; WINSYSDIR, WINSYS: the system folder; VRNINIDIR: the
// folder of VRN.INI (the bare name when none is known). Any other token, or
// none, gives "" (reads give the default, writes change nothing).
QString TagSubstituteDirectory(const QString& filePart);

// The whole Tag's path, value and list.
QString TagBoundPath(const QString& tag);
QString TagReadValue(const QString& tag);
void TagWriteValue(const QString& tag, const QString& value);
// Many values at once, as TagReadValue reads each, every file read once.
QStringList TagReadValues(const QStringList& tags);
// Many values at once, as TagWriteValue writes each in turn, but every
// file is read and rewritten once (under its lock once) for all of its
// keys; a file whose keys already hold their values is left untouched.
void TagWriteValues(const QList<std::pair<QString, QString>>& tagsAndValues);
// Reads the numbered key list: items trimmed, up to the first blank one.
// The Tag's default plays no part. A key without "#" is read once.
QStringList TagReadList(const QString& tag);
// Replaces the Tag's numbered keys (its key followed by digits only) with
// the items as a numbered key list, written as they stand; the section's
// other keys stay (the settings form keeps "Use" beside the main window's
// layout list in [LayoutLinks]). A list longer than the key's digits allow (999 for
// "###") is refused with a message and nothing is written; returns false.
bool TagWriteList(const QString& tag, const QStringList& items);
// Removes the whole section the Tag names.
void TagDeleteSectionOf(const QString& tag);

// The key of item n (from 1) of a numbered key list.
QString NumberedKey(const QString& prefix, int n, int width);

// Yes/no values: true unless the blank-trimmed text is exactly "0".
bool IniToBool(const QString& text);
QString BoolToIni(bool value);
// Occurrences of `search` in `text`, overlapping ones counted ("##" occurs
// twice in "###"); 0 for an empty search. Not capped at 16 bits: a page's
// text can hold more than 32767 marks.
int CountInstances(const QString& text, const QString& search);
// A check box's stored value: its leading number rounded half to even
// (0 unchecked, 1 checked, 2 greyed); 0 when it holds no number; error 6
// (overflow) past the 32-bit range.
int CheckBoxValueFromIni(const QString& value);

} // namespace ff
