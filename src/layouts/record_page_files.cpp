#include "layouts/record_page_files.h"

#include "common/app_error.h"
#include "common/own_file.h"
#include "common/whole_write.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ff {

QString UserFolderFile(const QString& userDir, const QString& fileName)
{
    const QString folder = userDir.trimmed();
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return {};
    return QDir(folder).filePath(fileName);
}

QString RecordPageName(qint64 n) { return QStringLiteral("PAGE%1.htm").arg(n); }

QString RecordPagePath(const QString& userDir, qint64 n) { return UserFolderFile(userDir, RecordPageName(n)); }

qint64 RecordPageNumber(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^page([1-9][0-9]{0,17})\\.htm$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(fileName);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

QString PagePartPath(const QString& path) { return path + QStringLiteral(".part"); }

void WritePagePart(const QString& path, const QByteArray& content)
{
    // Written without a sync to disk: the pages are rebuilt from their
    // source at every conversion, so they need no durability, and a sync
    // per page made a large import take minutes.
    if (path.isEmpty() || QDir::isRelativePath(path))
        RaiseError(err::PathNotFound, QStringLiteral("No folder is set for the page %1, so it was not written.")
                                          .arg(path.isEmpty() ? QStringLiteral("(no name)") : path));
    const QString part = PagePartPath(path);
    // Something else at the .part file's name (a link that would take the
    // page elsewhere, a FIFO that would hold the write for good, a folder),
    // or a folder on the way that is a link to one elsewhere, is named and
    // left as it is.
    QFile file;
    OwnFileOpening opening;
    if (!OpenOwnFile(file, part, OwnFileAccess::Rewrite, &opening)) {
        if (!opening.wrongKind.isEmpty())
            RaiseError(err::DeviceIO, opening.wrongKindText());
        RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: %2").arg(path, opening.error));
    }
    if (!WriteWhole(file, content)) {
        // Asked while the cut file still takes its room on the disk.
        try {
            RaiseWriteFailure(file, path, err::DeviceIO);
        } catch (const AppError&) {
            file.close();
            QFile::remove(part);
            throw;
        }
    }
}

void PutPagePartInPlace(const QString& path)
{
    const QString part = PagePartPath(path);
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
}

void WritePageAtomically(const QString& path, const QByteArray& content)
{
    // A new file renamed over the old one, as QSaveFile does (without its
    // sync).
    WritePagePart(path, content);
    PutPagePartInPlace(path);
}

QString UserFolderPagePath(const QString& userDir, const QString& fileName)
{
    const QString path = UserFolderFile(userDir, fileName);
    if (path.isEmpty())
        RaiseError(err::PathNotFound,
                   QStringLiteral("No user folder is set, so the page %1 was not written.").arg(fileName));
    return path;
}

void WriteUserFolderPage(const QString& userDir, const QString& fileName, const QByteArray& content)
{
    WritePageAtomically(UserFolderPagePath(userDir, fileName), content);
}

void RemoveRecordPagesAbove(const QString& userDir, qint64 n)
{
    // Walked, not listed: a folder of many thousand pages is never held in
    // memory at once.
    if (UserFolderFile(userDir, QStringLiteral(".")).isEmpty())
        return;
    QDir dir(userDir.trimmed());
    // A page's ".part" is what a write killed part way left; the pages
    // written since have replaced their own, the rest go here.
    const QString part = QStringLiteral(".part");
    QDirIterator it(dir.path(), {QStringLiteral("*.htm"), QStringLiteral("*.htm") + part},
                    QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.endsWith(part) ? RecordPageNumber(name.chopped(part.size())) > 0
                                : RecordPageNumber(name) > n)
            dir.remove(name);
    }
}

void RemoveRecordPageParts(const QString& userDir)
{
    // No page is numbered that high (RecordPageNumber reads 18 digits).
    RemoveRecordPagesAbove(userDir, std::numeric_limits<qint64>::max());
}

} // namespace ff
