// Who holds a record lock on a file, read from the kernel's list of the
// locks of this computer: the locks of other processes over the bytes asked
// about, writers first; this process's own, those only waited for, other
// kinds of lock and other files left out. (A real process's lock, with its
// program and user, is found in the Databook's tests of another program's
// hold.)
#include "common/lock_holders.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

using namespace ff;

namespace {

const quint64 kDevice = makedev(0xfe, 0x00);

QList<qint64> PidsIn(const char* locks, qint64 from, qint64 to, quint64 device = kDevice)
{
    QList<qint64> pids;
    for (const FileLockHolder& h : PosixLockHoldersIn(QByteArray(locks), device, 4242, from, to, 100))
        pids << h.pid;
    return pids;
}

TEST(LockHolders, ReadsTheKernelsListOfLocks)
{
    struct Case {
        const char* what;
        const char* locks;
        QList<qint64> pids;
    };
    const Case cases[] = {
        {"a writer over the bytes",
         "1: POSIX  ADVISORY  WRITE 6549 fe:00:4242 1073741824 1073742335\n", {6549}},
        {"a reader and a writer: the writer first",
         "1: POSIX  ADVISORY  READ 7000 fe:00:4242 1073741826 1073742335\n"
         "2: POSIX  ADVISORY  WRITE 7001 fe:00:4242 1073741825 1073741825\n",
         {7001, 7000}},
        {"a lock to the end of the file",
         "1: POSIX  ADVISORY  WRITE 6549 fe:00:4242 0 EOF\n", {6549}},
        {"only waited for", "1: -> POSIX  ADVISORY  WRITE 6549 fe:00:4242 1073741824 1073742335\n", {}},
        {"this process's own", "1: POSIX  ADVISORY  WRITE 100 fe:00:4242 1073741824 1073742335\n", {}},
        {"another file", "1: POSIX  ADVISORY  WRITE 6549 fe:00:4243 1073741824 1073742335\n", {}},
        {"other bytes", "1: POSIX  ADVISORY  WRITE 6549 fe:00:4242 0 100\n", {}},
        {"another kind of lock", "1: FLOCK  ADVISORY  WRITE 6549 fe:00:4242 0 EOF\n", {}},
        {"two locks of one process, once",
         "1: POSIX  ADVISORY  READ 6549 fe:00:4242 1073741826 1073742335\n"
         "2: POSIX  ADVISORY  WRITE 6549 fe:00:4242 1073741824 1073741824\n",
         {6549}},
        {"a line cut short", "1: POSIX  ADVISORY  WRITE 6549\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PidsIn(c.locks, 1073741824, 1073742335), c.pids);
    }
    // A device the list numbers apart from stat (a subvolume, an overlay):
    // found by its inode where no lock on the device is.
    EXPECT_EQ(PidsIn("1: POSIX  ADVISORY  WRITE 6549 00:2a:4242 1073741824 1073742335\n", 1073741824, 1073742335),
              QList<qint64>{6549});
    EXPECT_EQ(PidsIn("1: POSIX  ADVISORY  WRITE 6549 00:2a:4242 1073741824 1073742335\n"
                     "2: POSIX  ADVISORY  WRITE 6550 fe:00:4242 1073741824 1073742335\n",
                     1073741824, 1073742335),
              QList<qint64>{6550});
}

} // namespace
