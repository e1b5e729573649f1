#include "common/own_file.h"

#include "common/drive_root.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

namespace {

// What the file described is when it is no plain file of its own; a plain
// file that has other names too counts only for writing, which would change
// the file under its other names as well.
QString KindOf(const struct stat& info, bool writing)
{
    switch (info.st_mode & S_IFMT) {
    case S_IFREG:
        return writing && info.st_nlink > 1 ? QStringLiteral("a file with another name too (a hard link)") : QString();
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    case S_IFIFO:
        return QStringLiteral("a FIFO");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("a device");
    }
}

// What the thing described is where a folder belongs; "" for a folder.
QString FolderKindOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return {};
    return S_ISREG(info.st_mode) ? QStringLiteral("a file") : KindOf(info, false);
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A folder below the drive root, found by the folder itself: the drive
// root as the path spells it (through a link, or by its real path, as the
// settings may name it otherwise than $FFERRY_ROOT does) and the names of
// the folders below it on the way (none for the drive root itself).
struct BelowDriveRoot {
    QString root;
    QStringList names;
};

// Whether the two paths lead to one folder (links followed): the same
// device and inode.
bool SameFolder(const struct stat& folder, const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_dev == folder.st_dev && info.st_ino == folder.st_ino;
}

// Where `folder` meets the drive root; nullopt when it does not lie under
// it. The path is taken as written, cleaned of "." and ".." by its letters:
// the walk then opens what was looked at. The drive root is the first
// folder on the path, from "/" down, that is the drive root's own folder,
// however the two spell it; the names below it are then walked without
// following a link, so a link below the drive root is found whichever way
// the path reaches the drive root.
std::optional<BelowDriveRoot> WayBelowDriveRoot(const QString& root, const QString& folder)
{
    if (root.isEmpty() || !QDir::isAbsolutePath(root) || !QDir::isAbsolutePath(folder))
        return std::nullopt;
    const QString base = QDir::cleanPath(root);
    const QString wanted = QDir::cleanPath(folder);
    if (wanted == base)
        return BelowDriveRoot{base, {}};
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (wanted.startsWith(prefix))
        return BelowDriveRoot{base, wanted.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)};
    struct stat rootFolder {};
    if (::stat(QFile::encodeName(base).constData(), &rootFolder) != 0 || !S_ISDIR(rootFolder.st_mode))
        return std::nullopt;
    const QStringList names = wanted.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (SameFolder(rootFolder, at))
            return BelowDriveRoot{at, names.mid(i)};
        if (i < names.size())
            at += (i > 0 ? QStringLiteral("/") : QString()) + names[i];
    }
    return std::nullopt;
}

// What went wrong on the way to a folder.
struct WayProblem {
    bool missing = false; // a folder on the way is not there
    QString wrongKind;    // something else than a real folder stands on the way
    QString path;         // where
    QString error;        // the system's reason otherwise
};

int OpenAt(int folder, const QByteArray& name, int flags, mode_t permissions = 0)
{
    int fd;
    do
        fd = ::openat(folder, name.constData(), flags, permissions);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// What stands at `name` in the open folder when it is no plain file of its
// own (KindOf); "" when nothing stands there.
QString KindAt(int folder, const QByteArray& name, bool writing)
{
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return KindOf(info, writing);
}

// Opens the folder at the end of the way below the drive root, each one in
// the one before and never through a link; makes the missing ones when
// `make`. The descriptor, or -1 with `problem` told why.
int OpenFolderWay(const BelowDriveRoot& way, bool make, WayProblem& problem)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = OpenAt(AT_FDCWD, QFile::encodeName(way.root), flags);
    QString at = way.root;
    if (fd < 0) {
        problem.missing = errno == ENOENT;
        problem.error = SystemReason(errno);
        problem.path = at;
        return -1;
    }
    for (const QString& name : way.names) {
        at += (at.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        const QByteArray bytes = QFile::encodeName(name);
        int next = OpenAt(fd, bytes, flags | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT && make) {
            if (::mkdirat(fd, bytes.constData(), 0777) == 0 || errno == EEXIST)
                next = OpenAt(fd, bytes, flags | O_NOFOLLOW);
        }
        if (next < 0) {
            const int error = errno;
            struct stat info {};
            if (::fstatat(fd, bytes.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
                problem.wrongKind = FolderKindOf(info);
            else if (error == ENOENT)
                problem.missing = true;
            else
                problem.error = SystemReason(error);
            problem.path = at;
            ::close(fd);
            return -1;
        }
        ::close(fd);
        fd = next;
    }
    return fd;
}

// The folder of `path` and its last name.
std::pair<QString, QString> FolderAndName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace

QString OwnFolderWayProblem(const QString& folder)
{
    const std::optional<BelowDriveRoot> way = WayBelowDriveRoot(DriveRoot(), folder);
    if (!way) {
        // A folder the user chose elsewhere may be reached through a link;
        // something that is no folder at all is still in the way.
        struct stat info {};
        if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || S_ISDIR(info.st_mode))
            return {};
        return WrongKindText(QDir::cleanPath(folder), FolderKindOf(info));
    }
    WayProblem problem;
    const int fd = OpenFolderWay(*way, false, problem);
    if (fd >= 0)
        ::close(fd);
    return problem.wrongKind.isEmpty() ? QString() : WrongKindText(problem.path, problem.wrongKind);
}

QString OwnFileWayProblem(const QString& path)
{
    const auto [folder, name] = FolderAndName(path);
    const std::optional<BelowDriveRoot> way = WayBelowDriveRoot(DriveRoot(), folder);
    if (way && !name.isEmpty()) {
        WayProblem problem;
        const int fd = OpenFolderWay(*way, false, problem);
        if (fd < 0)
            return problem.wrongKind.isEmpty() ? QString() : WrongKindText(problem.path, problem.wrongKind);
        const QString kind = KindAt(fd, QFile::encodeName(name), false);
        ::close(fd);
        return kind.isEmpty() ? QString() : WrongKindText(path, kind);
    }
    const QString kind = WrongKindOfOwnFile(path);
    return kind.isEmpty() ? QString() : WrongKindText(path, kind);
}

QString MakeOwnFolder(const QString& folder)
{
    const std::optional<BelowDriveRoot> way = WayBelowDriveRoot(DriveRoot(), folder);
    if (!way) {
        if (QDir().mkpath(folder))
            return {};
        return QStringLiteral("%1 could not be made").arg(folder);
    }
    WayProblem problem;
    const int fd = OpenFolderWay(*way, true, problem);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (!problem.wrongKind.isEmpty())
        return WrongKindText(problem.path, problem.wrongKind);
    return QStringLiteral("%1 could not be made: %2").arg(problem.path, problem.error);
}

int OpenOwnFolder(const QString& folder, QString* problem)
{
    const auto tell = [problem](const QString& text) {
        if (problem)
            *problem = text;
        return -1;
    };
    const std::optional<BelowDriveRoot> way = WayBelowDriveRoot(DriveRoot(), folder);
    if (!way) {
        const int fd = OpenAt(AT_FDCWD, QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        const int error = errno;
        if (error == ENOENT)
            return tell({});
        const QString kind = OwnFolderWayProblem(folder);
        return tell(kind.isEmpty() ? QStringLiteral("%1 could not be opened: %2").arg(folder, SystemReason(error)) : kind);
    }
    WayProblem found;
    const int fd = OpenFolderWay(*way, false, found);
    if (fd >= 0)
        return fd;
    if (!found.wrongKind.isEmpty())
        return tell(WrongKindText(found.path, found.wrongKind));
    if (found.missing)
        return tell({});
    return tell(QStringLiteral("%1 could not be opened: %2").arg(found.path, found.error));
}

QString WrongKindOfOwnFile(const QString& path)
{
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return KindOf(info, false);
}

QString WrongKindReason(const QString& kind)
{
    return QStringLiteral("it is %1 that Fieldferry did not make").arg(kind);
}

QString WrongKindText(const QString& path, const QString& kind)
{
    return QStringLiteral("%1 is %2 that Fieldferry did not make, so it is not used.  Fieldferry leaves it as it is; "
                          "remove it")
        .arg(path, kind);
}

QString OwnFileOpening::reason() const
{
    if (!wrongKind.isEmpty())
        return WrongKindReason(wrongKind);
    return error;
}

QString OwnFileOpening::wrongKindText() const
{
    return wrongKind.isEmpty() ? QString() : WrongKindText(wrongPath, wrongKind);
}

OwnFileOpening OpenOwnFile(const QString& path, OwnFileAccess access, mode_t permissions)
{
    OwnFileOpening opening;
    // Never waiting on the open (a FIFO, a device), never following a link
    // at the name, never handing the descriptor to a program started later.
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    switch (access) {
    case OwnFileAccess::Read:
        flags |= O_RDONLY;
        break;
    case OwnFileAccess::Update:
        flags |= O_RDWR | O_CREAT;
        break;
    case OwnFileAccess::Rewrite:
        flags |= O_WRONLY | O_CREAT;
        break;
    }
    // Below the drive root the file is opened in its folder, found from the
    // drive root down; elsewhere (a folder the user chose) by its name.
    int folder = AT_FDCWD;
    QByteArray name = QFile::encodeName(path);
    const auto [folderPath, fileName] = FolderAndName(path);
    if (const std::optional<BelowDriveRoot> way = WayBelowDriveRoot(DriveRoot(), folderPath);
        way && !fileName.isEmpty()) {
        WayProblem problem;
        folder = OpenFolderWay(*way, false, problem);
        if (folder < 0) {
            opening.missing = problem.missing && access == OwnFileAccess::Read;
            opening.wrongKind = problem.wrongKind;
            opening.wrongPath = problem.path;
            if (!opening.missing && opening.wrongKind.isEmpty())
                opening.error = problem.missing ? SystemReason(ENOENT) : problem.error;
            return opening;
        }
        name = QFile::encodeName(fileName);
    }
    const int fd = OpenAt(folder, name, flags, permissions);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && access == OwnFileAccess::Read) {
            opening.missing = true;
        } else {
            // A link (ELOOP), a folder (EISDIR), a FIFO no one reads (ENXIO)...
            opening.wrongKind = KindAt(folder, name, false);
            opening.wrongPath = path;
            if (opening.wrongKind.isEmpty())
                opening.error = SystemReason(error);
        }
        if (folder != AT_FDCWD)
            ::close(folder);
        return opening;
    }
    if (folder != AT_FDCWD)
        ::close(folder);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        opening.error = SystemReason(errno);
        ::close(fd);
        return opening;
    }
    opening.wrongKind = KindOf(info, access != OwnFileAccess::Read);
    if (!opening.wrongKind.isEmpty()) {
        opening.wrongPath = path;
        ::close(fd);
        return opening;
    }
    // A plain file of its own: from here on it is read and written as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1 ||
        (access == OwnFileAccess::Rewrite && ::ftruncate(fd, 0) != 0)) {
        opening.error = SystemReason(errno);
        ::close(fd);
        return opening;
    }
    opening.fd = fd;
    return opening;
}

bool OpenOwnFile(QFile& file, const QString& path, OwnFileAccess access, OwnFileOpening* opening)
{
    OwnFileOpening local = OpenOwnFile(path, access);
    if (local.opened()) {
        const QIODevice::OpenMode mode = access == OwnFileAccess::Read     ? QIODevice::ReadOnly
                                         : access == OwnFileAccess::Update ? QIODevice::ReadWrite | QIODevice::Unbuffered
                                                                           : QIODevice::WriteOnly | QIODevice::Unbuffered;
        if (!file.open(local.fd, mode, QFileDevice::AutoCloseHandle)) {
            local.error = file.errorString();
            ::close(local.fd);
            local.fd = -1;
        }
    }
    if (opening)
        *opening = local;
    return local.opened();
}

} // namespace ff
