/*
 * Keeps an exclusive, non-blocking flock on a file that the program owns. tryTake opens the file
 * once through OpenOwnFile, creating it if needed, and keeps that descriptor for later attempts.
 * writeNote puts the holder's note into the locked file in place. The static readNote and
 * noteWhileHeld open the file separately for reading, so they work without the lock and without
 * any right to write.
 */
#include "common/held_file_lock.h"

#include "common/own_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

namespace {
// A note is a line or two; more is not ours.
constexpr qint64 kMostNoteBytes = 4096;

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray IdentityOf(int fd)
{
    // A failed fstat or a descriptor that is not open gives "". Otherwise the result is device and
    // inode in decimal: device 2049 and inode 131 give "2049:131".
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}
} // namespace

HeldFileLock::HeldFileLock(const QString& path, mode_t permissions) : path_(path), permissions_(permissions) {}

HeldFileLock::~HeldFileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

HeldFileLock::Outcome HeldFileLock::tryTake()
{
    if (held_)
        return Outcome::Taken;
    // The descriptor outlives a refused lock, so a later tryTake asks flock again on the same open
    // file instead of opening it anew.
    if (fd_ < 0) {
        const OwnFileOpening opening = OpenOwnFile(path_, OwnFileAccess::Update, permissions_);
        if (!opening.opened()) {
            error_ = opening.reason();
            wrongKind_ = opening.wrongKind;
            return Outcome::CannotOpen;
        }
        fd_ = opening.fd;
    }
    int result;
    // A signal that interrupts the call makes it fail with EINTR, which says nothing about the
    // lock, so the call is simply made again.
    do
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        held_ = true;
        return Outcome::Taken;
    }
    // errno is saved before Reason's string work runs, because that work could change errno before
    // the tests below read it.
    const int error = errno;
    error_ = Reason(error);
    if (error == EWOULDBLOCK)
        return Outcome::HeldElsewhere;
    // These errors mean the kernel or the file system refuses locks at all, which is not the same
    // as the lock being busy. Any other error is reported as CannotOpen, with its text in
    // errorString.
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ? Outcome::Unsupported
                                                                                     : Outcome::CannotOpen;
}

bool HeldFileLock::writeNote(const QByteArray& note)
{
    if (!held_)
        return false;
    // Written over the old note, then cut to its length: a reader sees the
    // old note, the new one, or a mix that names no socket, and looks again.
    qint64 at = 0;
    while (at < note.size()) {
        // The write goes to an explicit offset, so the descriptor's file position never matters.
        // The loop finishes short writes. A return of 0 counts as a failure so that the loop
        // cannot spin forever.
        const ssize_t n = ::pwrite(fd_, note.constData() + at, size_t(note.size() - at), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = Reason(errno);
            return false;
        }
        at += n;
    }
    // Without the cut, a shorter note would keep the old note's tail. A 20-byte note over a
    // 30-byte one would leave bytes 20 to 29 of the old note in the file.
    if (::ftruncate(fd_, off_t(note.size())) != 0) {
        error_ = Reason(errno);
        return false;
    }
    return true;
}

QByteArray HeldFileLock::fileIdentity() const { return IdentityOf(fd_); }

QByteArray HeldFileLock::readNote(const QString& path, QByteArray* identity)
{
    QFile file;
    if (!OpenOwnFile(file, path, OwnFileAccess::Read))
        return {};
    if (identity)
        *identity = IdentityOf(file.handle());
    return file.read(kMostNoteBytes);
}

std::optional<QByteArray> HeldFileLock::noteWhileHeld(const QString& path)
{
    QFile file;
    if (!OpenOwnFile(file, path, OwnFileAccess::Read))
        return std::nullopt;
    int result;
    do
        result = ::flock(file.handle(), LOCK_SH | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        // Nobody holds it: a file left behind.
        ::flock(file.handle(), LOCK_UN);
        return std::nullopt;
    }
    // Any failure other than "busy", such as locks being unsupported, is not taken as proof that a
    // holder exists.
    if (errno != EWOULDBLOCK)
        return std::nullopt;
    return file.read(kMostNoteBytes);
}

} // namespace ff
