#include "common/own_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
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

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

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
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), flags, permissions);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && access == OwnFileAccess::Read) {
            opening.missing = true;
            return opening;
        }
        // A link (ELOOP), a folder (EISDIR), a FIFO no one reads (ENXIO)...
        opening.wrongKind = WrongKindOfOwnFile(path);
        if (opening.wrongKind.isEmpty())
            opening.error = SystemReason(error);
        return opening;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        opening.error = SystemReason(errno);
        ::close(fd);
        return opening;
    }
    opening.wrongKind = KindOf(info, access != OwnFileAccess::Read);
    if (!opening.wrongKind.isEmpty()) {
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
