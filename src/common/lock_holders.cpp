/*
 * Lists the processes holding POSIX record locks on one file by parsing the kernel's lock table.
 * PosixLockHolders reads /proc/locks and passes its text to PosixLockHoldersIn. That function
 * keeps the lines for the inode whose byte range meets the query, and names each holder through
 * /proc. Matches on stat's device are kept apart from matches on the inode alone, and the
 * inode-only matches are returned only when there are no device matches.
 */
#include "common/lock_holders.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ff {

namespace {

QString ProgramOf(qint64 pid)
{
    // The kernel's short name for the process, with its trailing line feed trimmed; "" when the
    // process has gone or cannot be read.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

QString UserOf(qint64 pid)
{
    // The owner of /proc/<pid> is the process's user; "" when that entry cannot be stat'ed.
    struct stat st {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &st) != 0)
        return {};
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    // A user id that has no entry in the password database, or whose entry does not fit the
    // buffer, is given as its number.
    if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return QString::number(st.st_uid);
    return QString::fromLocal8Bit(found->pw_name);
}

// "fe:00:10952861": the device's major and minor number (hexadecimal) and
// the inode.
bool ReadFileField(const QByteArray& field, quint64& major, quint64& minor, quint64& inode)
{
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 3)
        return false;
    bool a = false, b = false, c = false;
    major = parts[0].toULongLong(&a, 16);
    minor = parts[1].toULongLong(&b, 16);
    inode = parts[2].toULongLong(&c, 10);
    return a && b && c;
}

} // namespace

QList<FileLockHolder> PosixLockHoldersIn(const QByteArray& locks, quint64 device, quint64 inode, qint64 from,
                                         qint64 to, qint64 self)
{
    // A file system that numbers its devices apart from what stat says (a
    // subvolume, an overlay) lists the lock under another device: the inode
    // alone finds it then.
    QList<FileLockHolder> onDevice, onInode;
    for (const QByteArray& raw : locks.split('\n')) {
        // simplified() collapses runs of blanks, so the fields sit at fixed places: the kind at 3,
        // the pid at 4, the file at 5 and the byte range at 6 and 7.
        const QList<QByteArray> f = raw.simplified().split(' ');
        // "1: POSIX ADVISORY WRITE 6549 fe:00:10952861 1073741824 1073742335";
        // a lock only waited for reads "1: -> POSIX ...".
        if (f.size() < 8 || f[1] != "POSIX")
            continue;
        quint64 major = 0, minor = 0, ino = 0;
        if (!ReadFileField(f[5], major, minor, ino) || ino != inode)
            continue;
        bool ok = false;
        const qint64 pid = f[4].toLongLong(&ok);
        if (!ok || pid <= 0 || pid == self)
            continue;
        const qint64 start = f[6].toLongLong();
        const qint64 end = f[7] == "EOF" ? std::numeric_limits<qint64>::max() : f[7].toLongLong();
        // Both ranges include their ends: a lock over 0 to 99 is skipped for a query from 100,
        // since 99 < 100; an "EOF" lock meets any query from its start on.
        if (end < from || start > to)
            continue;
        FileLockHolder holder{pid, f[3] == "WRITE", ProgramOf(pid), UserOf(pid)};
        const bool sameDevice = ::makedev(major, minor) == device;
        QList<FileLockHolder>& list = sameDevice ? onDevice : onInode;
        // One process may list several locks on the file; it is kept once and marked as a writer
        // when any of its locks writes.
        if (std::any_of(list.begin(), list.end(), [&](const FileLockHolder& h) { return h.pid == pid; })) {
            for (FileLockHolder& h : list)
                h.write = h.write || (h.pid == pid && holder.write);
            continue;
        }
        list << holder;
    }
    QList<FileLockHolder> holders = onDevice.isEmpty() ? onInode : onDevice;
    // A stable sort puts writers ahead and keeps the table's order within each group.
    std::stable_sort(holders.begin(), holders.end(),
                     [](const FileLockHolder& a, const FileLockHolder& b) { return a.write && !b.write; });
    return holders;
}

QList<FileLockHolder> PosixLockHolders(quint64 device, quint64 inode, qint64 from, qint64 to)
{
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return PosixLockHoldersIn(list.readAll(), device, inode, from, to, ::getpid());
}

} // namespace ff
