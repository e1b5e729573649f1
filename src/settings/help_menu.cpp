/*
 * Builds menu arrays of help programs from the "help" folder under the program folder, and
 * implements the file list and menu array types those builders use. Each builder first sets
 * gHelpFolder from appDir. The two file-based builders then sweep ".DEL" markers through
 * SweepMarkers, which also re-reads the folder into the FileListBox, and walk its entries. The
 * manifest builder reads one section of a text file instead. Every item goes through AddMenuItem
 * at consecutive indexes from startIndex, so running a builder twice over one array from an index
 * above 0 raises error 360.
 */
#include "settings/help_menu.h"

#include "cells/regex_replace.h"
#include "common/app_error.h"
#include "common/files.h"
#include "common/path_case.h"
#include "common/text_utils.h"
#include "common/wildcard.h"
#include "databook/sql_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace ff {

QString gHelpFolder;

namespace {

// The menu array raises these error codes: 340 for an item that is missing and 360 for an item
// created twice.
constexpr std::int32_t kArrayElementMissing = 340;
constexpr std::int32_t kAlreadyLoaded = 360;

// An entry counts as a program when FileExtOf gives "EXE", or else when the help folder's file of
// that name is an executable regular file.
bool IsProgramEntry(const QString& entry)
{
    if (FileExtOf(entry) == QLatin1String("EXE"))
        return true;
    const QFileInfo info(gHelpFolder + entry);
    return info.isFile() && info.isExecutable();
}

// "QUICK_TOUR" gives "Quick Tour".
QString CaptionOf(const QString& name)
{
    return ProperCase(ReplaceChar(name, QStringLiteral("_"), QStringLiteral(" "))).trimmed();
}

void RemoveFile(const QString& path)
{
    // A failed removal raises a path/file access error instead of being passed over, so a marker
    // or program that can't be deleted stops the whole build.
    if (!QFile::remove(path))
        throw AppError(err::PathFileAccess, QStringLiteral("Path/file access error: %1").arg(path));
}

// Deletes every marker the list shows, with its program. Returns false
// when the list is empty.
bool SweepMarkers(FileListBox& fileList)
{
    // Each pass removes one marker and its program, then lists the folder again, because the old
    // list no longer matches the disk. The loop ends once no entry has the DEL extension, or the
    // folder is empty.
    for (;;) {
        fileList.Path = gHelpFolder;
        fileList.Refresh();
        if (fileList.ListCount() == 0)
            return false;
        const auto marker = std::find_if(fileList.entries().begin(), fileList.entries().end(),
                                         [](const QString& e) { return FileExtOf(e) == QLatin1String("DEL"); });
        if (marker == fileList.entries().end())
            return true;
        // The marker's name without its extension names the program. When HelpProgramPath finds
        // none, only the marker is deleted.
        const QString program = HelpProgramPath(FileNameOf(*marker));
        RemoveFile(gHelpFolder + *marker);
        if (!program.isEmpty())
            RemoveFile(program);
    }
}

} // namespace

void FileListBox::Refresh()
{
    entries_.clear();
    // The case-insensitive lookup lets a Path written in another case still open. A blank Path or
    // a missing folder leaves the list empty.
    const QDir dir(FindPathNoCase(Path));
    if (Path.trimmed().isEmpty() || !dir.exists())
        return;
    // Empty pieces from "a;;b" or a trailing ";" are dropped. A Pattern that is empty or only ";"
    // matches no file.
    const QStringList patterns = Pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const QString& p) { return MatchesWildcard(name, p); }))
            entries_ << name;
    }
}

MenuItem& MenuItemArray::create(int index)
{
    if (exists(index))
        throw AppError(kAlreadyLoaded, QStringLiteral("Object already loaded"));
    // operator[] default-constructs the new item: visible, enabled, with an empty caption and tag.
    return items_[index];
}

MenuItem& MenuItemArray::item(int index)
{
    const auto it = items_.find(index);
    if (it == items_.end())
        throw AppError(kArrayElementMissing,
                       QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return it->second;
}

void SetHelpFolder(const QString& appDir)
{
    QString folder = appDir;
    CkRSlash(folder);
    // The slash is ensured both before "help" is appended and after the lookup, so file names can
    // be joined to gHelpFolder directly.
    folder = FindPathNoCase(folder + QStringLiteral("help"));
    CkRSlash(folder);
    gHelpFolder = folder;
}

QString HelpProgramPath(const QString& namePart)
{
    if (namePart.trimmed().isEmpty())
        return {};
    // The ".exe" file wins over a bare executable of the same name. With both "TOUR.exe" and
    // "TOUR" present, "TOUR" gives the first.
    const QString exe = FindPathNoCase(gHelpFolder + namePart + QStringLiteral(".exe"));
    if (QFileInfo(exe).isFile())
        return exe;
    const QFileInfo bare(FindPathNoCase(gHelpFolder + namePart));
    return bare.isFile() && bare.isExecutable() ? bare.filePath() : QString();
}

void AddMenuItem(MenuItemArray& menuItems, int index, const QString& caption, const QString& tag)
{
    // Indexes of 0 and below are never created. They must already exist, so item 0 is reused and a
    // missing one raises 340.
    MenuItem& item = index > 0 ? menuItems.create(index) : menuItems.item(index);
    item.Caption = caption;
    item.Tag = tag;
}

void BuildFileMenu(FileListBox& fileList, MenuItemArray& menuItems, int startIndex, int style,
                   const QString& manifestName, const QString& appDir)
{
    switch (style) {
    case 1: BuildMenuFromAllFiles(fileList, menuItems, startIndex, appDir); break;
    case 2: BuildMenuFromFormFiles(fileList, menuItems, startIndex, appDir); break;
    case 3: BuildMenuFromManifest(fileList, menuItems, startIndex, manifestName, appDir); break;
    default: break;
    }
}

void BuildMenuFromAllFiles(FileListBox& fileList, MenuItemArray& menuItems, int startIndex,
                           const QString& appDir)
{
    SetHelpFolder(appDir);
    // False means the help folder lists nothing, so no item is added.
    if (!SweepMarkers(fileList))
        return;
    int index = startIndex;
    for (const QString& entry : fileList.entries()) {
        const QString name = FileNameOf(entry);
        // Both tests must pass. The tag is still the listed entry, not the path HelpProgramPath
        // found.
        if (!IsProgramEntry(entry) || HelpProgramPath(name).isEmpty())
            continue;
        AddMenuItem(menuItems, index++, CaptionOf(name), gHelpFolder + entry);
    }
}

void BuildMenuFromFormFiles(FileListBox& fileList, MenuItemArray& menuItems, int startIndex,
                            const QString& appDir)
{
    SetHelpFolder(appDir);
    if (!SweepMarkers(fileList))
        return;
    // An empty form name makes the test below skip every entry.
    const QString form = UTrim(fileList.formName);
    int index = startIndex;
    for (const QString& entry : fileList.entries()) {
        if (!entry.contains(QLatin1Char('-')) || !IsProgramEntry(entry))
            continue;
        const QString name = FileNameOf(entry);
        // For "frmMain-Getting Started", the prefix "frmMain" must contain the form name as UTrim
        // gives it. The caption is the text after the "-".
        const QString prefix = SplitLR(name, QStringLiteral("L"), QStringLiteral("-")).trimmed();
        if (form.isEmpty() || !prefix.contains(form) || HelpProgramPath(name).isEmpty())
            continue;
        const QString caption = SplitLR(name, QStringLiteral("R"), QStringLiteral("-"));
        AddMenuItem(menuItems, index++, ProperCase(caption).trimmed(), gHelpFolder + entry);
    }
}

void BuildMenuFromManifest(FileListBox& fileList, MenuItemArray& menuItems, int startIndex,
                           const QString& manifestName, const QString& appDir)
{
    SetHelpFolder(appDir);
    const QString manifestPath = FindPathNoCase(gHelpFolder + manifestName);
    if (!FsoFileExists(manifestPath))
        return;
    // The listing only checks that the folder holds something; this builder uses none of its
    // entries.
    fileList.Path = gHelpFolder;
    fileList.Refresh();
    if (fileList.ListCount() == 0)
        return;

    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(err::PathFileAccess, QStringLiteral("Path/file access error: %1").arg(manifestPath));
    // Lines are compared after UCaseText, so only a line equal to this bracketed form name opens
    // the section.
    const QString header = QLatin1Char('[') + UTrim(fileList.formName) + QLatin1Char(']');
    QTextStream in(&manifest);
    bool inSection = false;
    int index = startIndex;
    while (!in.atEnd()) {
        const QString line = UCaseText(in.readLine());
        // Lines before the header are skipped. The header line itself only switches inSection on.
        if (!inSection) {
            inSection = line == header;
            continue;
        }
        // The section ends at its first empty line or any line holding "[", so only the first
        // matching section is read.
        if (line.isEmpty() || line.contains(QLatin1Char('[')))
            break;
        // A "key=value" line keeps the text after "=", and any ".EXE" with what follows it is cut:
        // "1=QUICK_TOUR.EXE" gives "QUICK_TOUR".
        QString value = (line.contains(QLatin1Char('='))
                             ? SplitLR(line, QStringLiteral("R"), QStringLiteral("="))
                             : line).trimmed();
        if (value.contains(QLatin1String(".EXE")))
            value = SplitLR(value, QStringLiteral("L"), QStringLiteral(".EXE")).trimmed();
        if (value == QLatin1String("-")) {
            // A separator needs no program, but it still gets a tag of the help folder followed by
            // "-.EXE".
            AddMenuItem(menuItems, index++, value, gHelpFolder + value + QStringLiteral(".EXE"));
            continue;
        }
        const QString program = HelpProgramPath(value);
        // A name without a program uses no index, so the items that are added stay consecutive.
        if (program.isEmpty())
            continue;
        AddMenuItem(menuItems, index++, CaptionOf(value), program);
    }
}

QString HelpPopupCaption(const QString& entry)
{
    const QString name = SplitLR(entry, QStringLiteral("L"), QStringLiteral("."));
    return name.contains(QLatin1Char('-')) ? SplitLR(name, QStringLiteral("R"), QStringLiteral("-")) : name;
}

} // namespace ff
