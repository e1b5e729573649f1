/*
 * Path and folder helpers built on QFileInfo, QDir and QStandardPaths. The search walks real
 * subfolders depth-first and adds into counters and a list the caller owns, so its totals carry on
 * across calls; the other functions each stand alone.
 */
#include "pagelift/file_utilities.h"

#include "common/files.h"
#include "common/shell_launch.h"
#include "common/text_utils.h"
#include "common/wildcard.h"
#include "pagelift/page_catcher.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ff::pagelift {

// completeBaseName keeps every dot but the last, so "a.tar.gz" gives base "a.tar" and extension
// "gz"; drive is always cleared, and folder stays empty when there is no base name.
void ParseHiddenFileName(const QString& path, QString& drive, QString& folder, QString& baseName,
                         QString& extension)
{
    const QFileInfo info(path);
    baseName = info.completeBaseName();
    extension = info.suffix();
    drive.clear();
    folder = baseName.isEmpty() ? QString() : SplitLR(path, QStringLiteral("L"), baseName);
}

// Cuts the caller's own text at its first NUL in place and returns it; a text with no NUL comes
// back whole.
QString StripNulls(QString& text)
{
    const qsizetype at = text.indexOf(QChar(0));
    if (at >= 0)
        text.truncate(at);
    return text;
}

QString TrimAtNull(const QString& text)
{
    QString copy = text;
    return StripNulls(copy);
}

// The path gains a trailing slash in place. The counters and list are added to, never reset, so
// the caller starts them at zero. Returns the summed size of matching files; a missing folder adds
// nothing.
qint64 FindFilesAPI(QString& path, const QString& searchStr, std::int32_t& fileCount,
                    std::int32_t& dirCount, QStringList& list)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QDir dir(path);
    if (!dir.exists())
        return 0;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    QStringList subfolders;
    qint64 total = 0;
    for (const QFileInfo& entry : entries) {
        // Symbolic links to folders are neither counted nor walked into, so a link that points
        // back up cannot make the search recurse without end.
        if (entry.isDir() && !entry.isSymLink()) {
            subfolders << entry.fileName();
            ++dirCount;
        }
    }
    // A folder whose name matches is listed too, as the search never asked
    // what an entry is.
    for (const QFileInfo& entry : entries) {
        if (!MatchesWildcard(entry.fileName(), searchStr))
            continue;
        // A matching folder counts toward fileCount and the list but adds no bytes.
        total += entry.isDir() ? 0 : entry.size();
        ++fileCount;
        list << path + entry.fileName();
    }
    for (const QString& sub : subfolders) {
        QString subPath = path + sub + QLatin1Char('/');
        total += FindFilesAPI(subPath, searchStr, fileCount, dirCount, list);
    }
    return total;
}

// flags is ignored; any id outside the six handled ones gives an empty text.
QString GetShellFolderPath(std::int32_t folderId, std::int32_t flags)
{
    Q_UNUSED(flags);
    QStandardPaths::StandardLocation location;
    switch (folderId) {
    case kFolderDesktop: location = QStandardPaths::DesktopLocation; break;
    case kFolderDocuments: location = QStandardPaths::DocumentsLocation; break;
    case kFolderAppData: location = QStandardPaths::GenericConfigLocation; break;
    case kFolderLocalAppData: location = QStandardPaths::GenericDataLocation; break;
    case kFolderInternetCache: location = QStandardPaths::GenericCacheLocation; break;
    case kFolderPictures: location = QStandardPaths::PicturesLocation; break;
    default: return {};
    }
    return TrimAtNull(QStandardPaths::writableLocation(location));
}

void FolderFileCopy(const QString& sourceFolder, const QString& sourceFilename)
{
    Q_UNUSED(sourceFilename); // what to do with the matching file was never settled
    const QDir dir(sourceFolder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        CurrentDialogs().message(QStringLiteral("file in folder ") + name, QCoreApplication::applicationName());
}

void ShellFieldferry()
{
    // Returns at once when the check reports the program running, so no second copy is started.
    if (fIsAppRunning(QStringLiteral("Fieldferry"), true))
        return;
    QString folder = QCoreApplication::applicationDirPath();
    CkRSlash(folder);
    GShell(folder + QStringLiteral("Fferry"), 2, {}, {}, QStringLiteral("OPEN"));
}

} // namespace ff::pagelift
