/*
 * Turns a control's Tag into an INI file, section and key, and reads or writes the value or list
 * there. SplitTag cuts the Tag at its first "[", "]" and "|". TagSubstituteDirectory turns the
 * "<token>" file part into a folder followed by the file name. The read and write routines pass
 * those parts to the INI layer. Batch reads and writes group keys by their resolved file so each
 * file is visited once. The list routines turn a key holding "#" marks into zero-padded numbered
 * keys.
 */
#include "common/tag_binding.h"

#include "common/error_handling.h"
#include "common/files.h"
#include "common/ini_document.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/system_folders.h"
#include "common/text_utils.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ff {

namespace {

// The text after the first `from` (all when none), cut before the first `to`
// after that (all when none).
QString textBetween(const QString& text, QChar from, QChar to)
{
    // When `from` is missing, the whole text is searched for `to`; e.g. ("<WINDIR>F.INI", '<',
    // '>') gives "WINDIR".
    const qsizetype start = text.indexOf(from);
    QString rest = start >= 0 ? text.mid(start + 1) : text;
    const qsizetype end = rest.indexOf(to);
    return end >= 0 ? rest.left(end) : rest;
}

// Counts every "#" in the key part, including any in its default.
int listWidth(const QString& keyPart) { return CountInstances(keyPart, QStringLiteral("#")); }

QString listPrefix(const QString& keyPart)
{
    const qsizetype hash = keyPart.indexOf(QLatin1Char('#'));
    return hash >= 0 ? keyPart.left(hash) : keyPart;
}

// The largest item number the digits can hold: width 3 gives 1000 - 1 = 999, width 0 gives 0.
// Growth stops at 100000000, so any width above 8 gives 99999999 and the int never overflows.
int maxItems(int width)
{
    int max = 1;
    for (int i = 0; i < width && max < 100000000; ++i)
        max *= 10;
    return max - 1;
}

} // namespace

// E.g. "<APPRAISEDIR>FFERRY.INI[COMPTYPE]SALES|1" gives file part "<APPRAISEDIR>FFERRY.INI",
// section "COMPTYPE", key part "SALES|1", key "SALES" and default "1".
TagAddress SplitTag(const QString& tag)
{
    TagAddress a;
    const qsizetype open = tag.indexOf(QLatin1Char('['));
    a.filePart = open >= 0 ? tag.left(open) : tag;
    const QString remainder = open >= 0 ? tag.mid(open + 1) : tag;
    const qsizetype close = remainder.indexOf(QLatin1Char(']'));
    a.section = close >= 0 ? remainder.left(close) : remainder;
    // Without "]" the section and the key part both take the whole remainder.
    a.keyPart = close >= 0 ? remainder.mid(close + 1) : remainder;
    const qsizetype bar = a.keyPart.indexOf(QLatin1Char('|'));
    a.key = bar >= 0 ? a.keyPart.left(bar) : a.keyPart;
    a.defaultValue = bar >= 0 ? a.keyPart.mid(bar + 1) : a.keyPart;
    return a;
}

bool TagIsBinding(const QString& tag)
{
    return tag.contains(QLatin1Char('[')) && tag.contains(QLatin1Char(']')) &&
           tag.contains(QLatin1Char('<')) && tag.contains(QLatin1Char('>')) &&
           tag.toUpper().contains(QLatin1String("INI"));
}

QString TagSubstituteDirectory(const QString& filePart)
{
    ProcScope proc("TagSubstituteDirectory");
    QString result;
    proc.step([&] {
        // For "XYF|<WINDIR>FIELDFERRY.INI" the token is "WINDIR". With a "|" appended, the name
        // runs from the first ">" to the next "|", giving "FIELDFERRY.INI", so a prefix before "<"
        // never reaches the name.
        const QString token = UTrim(textBetween(filePart, QLatin1Char('<'), QLatin1Char('>')));
        const QString withBar = CkRChar(TrimBlanks(filePart), QStringLiteral("|"));
        const QString fileName = UTrim(textBetween(withBar, QLatin1Char('>'), QLatin1Char('|')));
        QString folder;
        if (token == QLatin1String("WINDIR")) {
            folder = KmbGetWinDir();
        } else if (token == QLatin1String("INIDIR") || token == QLatin1String("APPRAISEDIR") ||
                   token == QLatin1String("APPRAISE")) {
            // Reads the flag as WindowsVersionName last set it. Before any such call it is false,
            // and the existence test below decides.
            if (gIsVista) {
                folder = GetAppraiseDir();
            } else {
                folder = WinDirDrive() + QStringLiteral("/APPRAISE/");
                if (!Fileexists(folder + fileName))
                    folder = KmbGetWinDir();
            }
        } else if (token == QLatin1String("WINSYSDIR") || token == QLatin1String("WINSYS")) {
            folder = GetWinSysDir();
        } else if (token == QLatin1String("VRNINIDIR")) {
            folder = GetVrnIniDir();
        } else {
            // An unknown token leaves the step with result still empty, so callers get "".
            return;
        }
        // GetAppraiseDir and GetWinSysDir end without "/", so the separator is ensured before the
        // name is joined.
        CkRSlash(folder);
        result = folder + fileName;
    });
    return result;
}

QString TagBoundPath(const QString& tag) { return TagSubstituteDirectory(SplitTag(tag).filePart); }

QString TagReadValue(const QString& tag)
{
    const TagAddress a = SplitTag(tag);
    return IniRead(TagSubstituteDirectory(a.filePart), a.section, a.key, a.defaultValue);
}

void TagWriteValue(const QString& tag, const QString& value)
{
    const TagAddress a = SplitTag(tag);
    IniWrite(TagSubstituteDirectory(a.filePart), a.section, a.key, value);
}

namespace {

// Tags' keys gathered by the file their bindings name, the files in the
// order their first key comes, each key in its order with its place in the
// list and the value `valueOf` gives it.
struct FileKeys {
    QString path;
    QList<IniEntry> entries;
    QList<qsizetype> places;
};

// Looks up each tag's resolved path among the files gathered so far. Tags whose token is unknown
// share the path "" and fall into one group. places[k] records which tag produced entries[k], so
// results can go back to their tags' positions.
QList<FileKeys> KeysByFile(const QStringList& tags, const std::function<QString(const TagAddress&, qsizetype)>& valueOf)
{
    QList<FileKeys> files;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const TagAddress a = SplitTag(tags[i]);
        const QString path = TagSubstituteDirectory(a.filePart);
        auto file = std::find_if(files.begin(), files.end(), [&](const FileKeys& f) { return f.path == path; });
        if (file == files.end())
            file = files.insert(files.end(), FileKeys{path, {}, {}});
        file->entries.append(IniEntry{a.section, a.key, valueOf(a, i)});
        file->places.append(i);
    }
    return files;
}

} // namespace

QStringList TagReadValues(const QStringList& tags)
{
    QStringList values(tags.size());
    // Starts with one empty value per tag. Each file's values are then put back at their tags'
    // positions, so the output order matches `tags` whatever the grouping.
    for (const FileKeys& file : KeysByFile(tags, [](const TagAddress& a, qsizetype) { return a.defaultValue; })) {
        const QStringList read = IniReadAll(file.path, file.entries);
        for (qsizetype k = 0; k < read.size(); ++k)
            values[file.places[k]] = read[k];
    }
    return values;
}

void TagWriteValues(const QList<std::pair<QString, QString>>& tagsAndValues)
{
    // Tag i and value i stay paired because tags is built in the same order the lambda indexes
    // tagsAndValues.
    QStringList tags;
    for (const auto& tagAndValue : tagsAndValues)
        tags << tagAndValue.first;
    // The same end state as one write after another.
    const auto files = KeysByFile(tags, [&](const TagAddress&, qsizetype i) { return tagsAndValues[i].second; });
    for (const FileKeys& file : files)
        IniWriteAll(file.path, file.entries);
}

QString NumberedKey(const QString& prefix, int n, int width)
{
    if (width <= 0)
        return prefix;
    return prefix + PadLeft(QString::number(n), width, QStringLiteral("0"));
}

QStringList TagReadList(const QString& tag)
{
    const TagAddress a = SplitTag(tag);
    const QString path = TagSubstituteDirectory(a.filePart);
    const int width = listWidth(a.keyPart);
    const QString prefix = listPrefix(a.keyPart);
    // Without "#" every item would share one key: read it once. With "#" the
    // keys end where their digits do, so the numbers never wrap around.
    const int last = width > 0 ? maxItems(width) : 1;
    QStringList items;
    for (int n = 1; n <= last; ++n) {
        // Reading stops at the first empty value: with 001 and 002 set and 003 empty, two items
        // come back even if 004 holds text.
        const QString value = TrimBlanks(IniRead(path, a.section, NumberedKey(prefix, n, width), QString()));
        if (value.isEmpty())
            break;
        items.append(value);
    }
    return items;
}

bool TagWriteList(const QString& tag, const QStringList& items)
{
    // Counts the "#" marks in the whole Tag, not only its key part.
    const int width = CountInstances(tag, QStringLiteral("#"));
    const TagAddress a = SplitTag(tag);
    const QString prefix = listPrefix(a.keyPart);
    const QString path = TagSubstituteDirectory(a.filePart);
    if (path.isEmpty())
        return true; // no binding: nothing to write, nothing to refuse
    // maxItems(0) is 0, so a key without "#" still takes a list of zero or one item under its bare
    // key. "###" with 1000 items is refused, and the message reports room for 999.
    if (items.size() > maxItems(width) && !(width == 0 && items.size() <= 1)) {
        CurrentDialogs().message(
            QStringLiteral("The list holds %1 items, but its settings key %2 has room for %3. "
                           "The list was not saved.")
                .arg(items.size())
                .arg(a.key)
                .arg(width > 0 ? maxItems(width) : 1));
        return false;
    }
    QList<std::pair<QString, QString>> entries;
    for (int i = 0; i < items.size(); ++i)
        entries.append({NumberedKey(prefix, i + 1, width), items[i]});
    // The list's own keys, whatever their number of digits; the section may
    // hold other keys (another form's settings), which stay as they are.
    const auto isListKey = [&](const QString& key) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            return false;
        const QStringView number = QStringView(key).mid(prefix.size());
        return std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
    };
    // One rewrite: a reader sees the old list or the new one, never half.
    IniUpdate(path, [&](IniDocument& doc) {
        doc.replaceKeys(a.section, isListKey, entries);
        return true;
    });
    return true;
}

void TagDeleteSectionOf(const QString& tag)
{
    const TagAddress a = SplitTag(tag);
    IniDeleteSection(TagSubstituteDirectory(a.filePart), a.section);
}

// "" gives true, " 0 " gives false, and "00" gives true.
bool IniToBool(const QString& text) { return TrimBlanks(text) != QLatin1String("0"); }

QString BoolToIni(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

int CountInstances(const QString& text, const QString& search)
{
    // Without this guard an empty search would match at every position.
    if (search.isEmpty())
        return 0;
    int count = 0;
    qsizetype p = -1;
    // Restarting one past the last match counts overlaps: "##" in "###" matches at 0 and 1, giving
    // 2.
    while ((p = text.indexOf(search, p + 1)) >= 0)
        ++count;
    return count;
}

int CheckBoxValueFromIni(const QString& value)
{
    return CLngOfText(value);
}

} // namespace ff
