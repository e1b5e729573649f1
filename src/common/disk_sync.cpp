/*
 * Both functions open a descriptor only to hand it to a POSIX sync call, then close it.
 */
#include "common/disk_sync.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace ff {

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool SyncFileSystemOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    // close may change errno, so the syncfs error is saved and put back for the caller.
    const int why = errno;
    ::close(fd);
    errno = why;
    return synced;
}

} // namespace ff
