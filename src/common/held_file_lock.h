#pragma once
// A lock the kernel keeps on a file for as long as this process holds it
// open (flock on an open descriptor). The kernel lets it go when the process
// ends, however it ends, so a copy that crashed or was killed never leaves
// it behind, and nothing has to guess whether a lock is stale (as with a
// lock file that records a process id). The descriptor is closed on exec:
// a program started from ours (a browser, a reader) never holds it on.
//
// The lock is on the file itself, not on its name: two paths that lead to
// one file (a home reached through a link, a path spelt with "//" or "..")
// meet at the same lock. The file is never replaced (a rename would give
// its name to another file): its content is rewritten in place.

#include <QByteArray>
#include <QString>

namespace ff {

class HeldFileLock {
public:
    enum class Outcome {
        Taken,         // this object holds the lock
        HeldElsewhere, // another process, or another object of this one, holds it
        Unsupported,   // the file system takes no locks
        CannotOpen,    // the file can be neither opened nor made (errorString)
    };

    // The file is made (mode 0600) when missing, on the first tryTake.
    explicit HeldFileLock(const QString& path);
    // Lets the lock go.
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    const QString& path() const { return path_; }
    // Takes the lock without waiting.
    Outcome tryTake();
    bool held() const { return held_; }
    // Why the file could not be opened or locked.
    const QString& errorString() const { return error_; }

    // The holder's note to the others (what they need to reach it), written
    // over the file's content; false when it could not be (not held, or the
    // write failed).
    bool writeNote(const QByteArray& note);
    // The note as it stands in the file at `path` (read without the lock).
    static QByteArray readNote(const QString& path);

private:
    QString path_;
    QString error_;
    int fd_ = -1;
    bool held_ = false;
};

} // namespace ff
