#include "common/files.h"

#include "common/error_handling.h"
#include "common/own_file.h"
#include "common/path_case.h"
#include "common/text_utils.h"
#include "common/whole_write.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <filesystem>
#include <functional>

namespace ff {

bool gDialogCancelled = false;

namespace {
// Missing files and folders are answers here, not errors.
ErrAnswer absentIsFalse(const AppError& e)
{
    return (e.number() == err::BadFileName || e.number() == err::FileNotFound) ? ErrLeave : ErrRaise;
}
} // namespace

bool Fileexists(const QString& path)
{
    ProcScope proc("Fileexists");
    bool result = false;
    proc.step([&] {
        if (path.trimmed().isEmpty())
            RaiseError(err::BadFileName);
        const QFileInfo info(FindPathNoCase(path));
        if (!info.exists())
            RaiseError(err::FileNotFound);
        result = info.isFile() && !info.isHidden() && info.size() > 0;
    }, absentIsFalse);
    return result;
}

bool FileExistsIn(const QString& folder, const QString& file)
{
    QString joined = folder;
    if (CkRSlash(joined).isEmpty() || file.trimmed().isEmpty())
        return false;
    return Fileexists(joined + file.trimmed());
}

bool Direxists(const QString& path)
{
    ProcScope proc("Direxists");
    bool result = false;
    proc.step([&] {
        if (path.trimmed().isEmpty())
            RaiseError(err::BadFileName);
        QString p = path;
        // "folder/" names the folder itself.
        while (p.size() > 1 && IsSeparator(p.back()))
            p.chop(1);
        if (!QFileInfo::exists(FindPathNoCase(p)))
            RaiseError(err::FileNotFound);
        result = true;
    }, absentIsFalse);
    return result;
}

bool FsoFileExists(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(FindPathNoCase(path));
    return info.exists() && info.isFile();
}

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The file's own bits (the "user" bits are what this process may do,
    // which for root is everything).
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

QString CkRSlash(QString& path)
{
    ProcScope proc("CkRSlash");
    const QString trimmed = TrimBlanks(path);
    if (trimmed.isEmpty())
        return QString();
    if (!IsSeparator(trimmed.back()))
        path = trimmed + QLatin1Char('/');
    return TrimBlanks(path);
}

void ParseFileName(const QString& path, QString& drive, QString& folder, QString& name,
                   QString& extension)
{
    ProcScope proc("ParseFileName");
    drive.clear();
    folder.clear();
    name.clear();
    extension.clear();
    QString rest = UTrim(path);
    if (rest.isEmpty())
        return;
    if (rest.indexOf(QLatin1Char(':')) == 1) {
        drive = rest.left(2);
        rest = rest.mid(2);
    }
    const qsizetype bracket = rest.indexOf(QLatin1Char(']'));
    if (bracket >= 0)
        rest = rest.mid(bracket + 1);
    // The first ".", not the last: a "." in a folder name starts the
    // extension there, as it always has for these comparisons.
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        extension = rest.mid(dot + 1);
        rest = rest.left(dot);
    }
    qsizetype lastSep = -1;
    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
        if (IsSeparator(rest.at(i))) {
            lastSep = i;
            break;
        }
    }
    folder = rest.left(lastSep + 1);
    name = rest.mid(lastSep + 1);
}

QString FileNameOf(const QString& path)
{
    QString drive, folder, name, extension;
    ParseFileName(path, drive, folder, name, extension);
    return name;
}

QString FileExtOf(const QString& path)
{
    QString drive, folder, name, extension;
    ParseFileName(path, drive, folder, name, extension);
    return extension;
}

QString NormalizeExt(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return TrimBlanks(dot >= 0 ? text.mid(dot + 1) : text);
}

CommandSwitches ReadCommandSwitches(const QStringList& arguments)
{
    const QString line = arguments.join(QLatin1Char(' ')).toUpper();
    return {line.contains(QLatin1String("/G")), line.contains(QLatin1String("/R"))};
}

void InstallPendingUpdater(const QString& appDir)
{
    QString folder = appDir;
    CkRSlash(folder);
    if (folder.isEmpty())
        return;
    const QString source = FindPathNoCase(folder + QStringLiteral("Update/update.exe"));
    if (!FsoFileExists(source))
        return;
    const QString target = FindPathNoCase(folder + QStringLiteral("update.exe"));
    // Copy beside the target and rename over it, so a failed copy leaves the
    // old updater whole.
    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return;
    std::error_code ec;
    std::filesystem::rename(temporary.toStdString(), target.toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        return;
    }
    QFile::remove(source);
}

namespace {

// Writes `target` whole from the chunks `next` gives (an empty one ends
// them; false when the source failed, which `next` has raised or will
// raise): a temporary file beside it, renamed over it once complete.
void WriteWholeFrom(const QString& target, const std::function<QByteArray(bool& failed)>& next)
{
    // QSaveFile writes to the file a link leads to, and through a linked
    // folder: the copy is the program's own file, and something else at its
    // name (a link, a folder, a FIFO) or a folder on the way that is a link
    // to one elsewhere is named and left as it is.
    if (const QString problem = OwnFileWayProblem(target); !problem.isEmpty())
        RaiseError(err::PathFileAccess, problem + QLatin1Char('.'));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        RaiseError(err::PathFileAccess, QStringLiteral("%1 could not be written: %2.").arg(target, out.errorString()));
    bool readFailed = false;
    bool writeFailed = false;
    for (;;) {
        const QByteArray chunk = next(readFailed);
        if (readFailed || chunk.isEmpty())
            break;
        if (!WriteWhole(out, chunk)) {
            writeFailed = true;
            break;
        }
    }
    if (readFailed) {
        out.cancelWriting();
        return;
    }
    if (writeFailed || !out.commit()) {
        // A full disk is named as one (and asks Retry where the caller's
        // step does); the copy's temporary file goes with `out`.
        const bool full = WriteFailedForRoom(out);
        const QString why = WriteFailureReason(out);
        out.cancelWriting();
        RaiseError(full ? err::DiskFull : err::PathFileAccess,
                   QStringLiteral("%1 could not be written: %2.").arg(target, why));
    }
}

} // namespace

void CopyFileWhole(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        RaiseError(err::PathFileAccess, QStringLiteral("%1 could not be read: %2.").arg(source, in.errorString()));
    bool readFailed = false;
    WriteWholeFrom(target, [&](bool& failed) {
        const QByteArray chunk = in.atEnd() ? QByteArray() : in.read(1 << 20);
        failed = readFailed = chunk.isEmpty() && in.error() != QFileDevice::NoError;
        return chunk;
    });
    if (readFailed)
        RaiseError(err::PathFileAccess, QStringLiteral("%1 could not be read: %2.").arg(source, in.errorString()));
}

void WriteFileWhole(const QString& target, const QByteArray& data)
{
    bool given = false;
    WriteWholeFrom(target, [&](bool&) {
        const QByteArray chunk = given ? QByteArray() : data;
        given = true;
        return chunk;
    });
}
} // namespace ff
