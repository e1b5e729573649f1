#pragma once
// The page catcher's developer utilities: a path splitter, a text cut at its
// first character 0, a recursive file search, a special-folder lookup and a
// direct start of the main program. Nothing in a hand-over uses them.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ff::pagelift {

// Splits a path: base name (the file name without its extension),
// extension, drive ("" here: paths have no drive letters) and folder: the
// text before the first occurrence of the base name, so an ordinary path's
// folder keeps its trailing "/". An empty base name gives an empty folder.
void ParseHiddenFileName(const QString& path, QString& drive, QString& folder, QString& baseName,
                         QString& extension);

// Cuts the caller's text just before its first character 0; returns it.
QString StripNulls(QString& text);
// The text up to, not including, its first character 0.
QString TrimAtNull(const QString& text);

// Lists, depth first, every entry of `path` and its subfolders whose name
// matches `searchStr` (wildcards, no case): a folder's own matches before
// its subfolders'. Each line is the folder ("/" ensured) and the name;
// the caller's `path` gets its trailing "/". Counts the entries listed in
// `fileCount` and the subfolders walked in `dirCount`; returns the total
// size of what was listed. A folder that does not exist lists nothing.
qint64 FindFilesAPI(QString& path, const QString& searchStr, std::int32_t& fileCount,
                    std::int32_t& dirCount, QStringList& list);

// Special folders by their old numbers: 0x0000 the desktop, 0x0005 the
// documents, 0x001a the roaming application data, 0x001c the local
// application data, 0x0020 the internet cache, 0x0027 the pictures;
// "" for a number not known here. `flags` are accepted and not used.
inline constexpr std::int32_t kFolderDesktop = 0x0000;
inline constexpr std::int32_t kFolderDocuments = 0x0005;
inline constexpr std::int32_t kFolderAppData = 0x001a;
inline constexpr std::int32_t kFolderLocalAppData = 0x001c;
inline constexpr std::int32_t kFolderInternetCache = 0x0020;
inline constexpr std::int32_t kFolderPictures = 0x0027;
QString GetShellFolderPath(std::int32_t folderId, std::int32_t flags = 0);

// Shows "file in folder <name>" for each file of the folder, in name order.
void FolderFileCopy(const QString& sourceFolder, const QString& sourceFilename);

// Brings the running main program forward, else starts the Fferry
// installed beside pagelift; reads no settings and writes no key.
void ShellFieldferry();

} // namespace ff::pagelift
