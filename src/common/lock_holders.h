#pragma once
// Who holds a record lock on a file, as the kernel lists the locks of this
// computer (/proc/locks): the process, its program's name and its user. A
// program kept out of a file by another's lock can then say whose it is.
// Only this computer's locks are listed: a process on another computer that
// holds a lock on a file of a network share is not among them.

#include <QList>
#include <QString>

namespace ff {

struct FileLockHolder {
    qint64 pid = 0;
    bool write = false;  // a write lock (else a read lock)
    QString program;     // the process's name ("sqlite3"); "" when it cannot be read
    QString user;        // its user's name; "" when it cannot be read
};

// The POSIX record locks other processes hold on the file of `device` and
// `inode` (as stat gives them) over any of the bytes `from` to `to`, write
// locks first; those this process holds and those only waited for are left
// out. Empty where the kernel does not list them.
QList<FileLockHolder> PosixLockHolders(quint64 device, quint64 inode, qint64 from, qint64 to);

// The same, read from the text of a locks list (the kernel's format), for
// `self` as this process's id; the program and user are read from /proc.
QList<FileLockHolder> PosixLockHoldersIn(const QByteArray& locks, quint64 device, quint64 inode, qint64 from,
                                         qint64 to, qint64 self);

} // namespace ff
