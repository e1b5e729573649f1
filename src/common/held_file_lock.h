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
// its name to another file): its content is rewritten in place. It is the
// program's own file (own_file.h): a FIFO, a link or a folder at its name is
// never waited on, followed or taken.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace ff {

class HeldFileLock {
public:
    enum class Outcome {
        Taken,         // this object holds the lock
        HeldElsewhere, // another process, or another object of this one, holds it
        Unsupported,   // the file system takes no locks
        CannotOpen,    // the file can be neither opened nor made, or is of the wrong kind (errorString)
    };

    // The file is made (mode `permissions`, less the umask) when missing, on
    // the first tryTake.
    explicit HeldFileLock(const QString& path, mode_t permissions = 0600);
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
    // What stood at the name instead of a plain file ("a FIFO"...; own_file.h);
    // "" unless that is why it could not be opened.
    const QString& wrongKind() const { return wrongKind_; }

    // The holder's note to the others (what they need to reach it), written
    // over the file's content; false when it could not be (not held, or the
    // write failed).
    bool writeNote(const QByteArray& note);
    // What tells the held file from any other, a copy of it included (its
    // device and number on it, "<dev>:<ino>"); "" before the file is open.
    QByteArray fileIdentity() const;

    // The note as it stands in the file at `path` (read without the lock),
    // and that file's identity; nothing from a file of the wrong kind.
    static QByteArray readNote(const QString& path, QByteArray* identity = nullptr);
    // The note of the file at `path` while another process (or another
    // object of this one) holds its lock; nothing when no file is there or
    // none holds it (one a process left as it ended). Looks without waiting
    // and takes nothing: a reader of the file may ask (it needs no right to
    // write it).
    static std::optional<QByteArray> noteWhileHeld(const QString& path);

private:
    QString path_;
    mode_t permissions_ = 0600;
    QString error_;
    QString wrongKind_;
    int fd_ = -1;
    bool held_ = false;
};

} // namespace ff
