#pragma once
// One running Fferry per user and drive root, whatever each start's
// environment. The running copy holds a kernel lock on a file inside the
// drive root (<root>/fferry.running, held_file_lock.h) for its whole life,
// and listens on a local server named after the drive root in the user's
// private socket folder (local_socket_trust.h); the lock file's note names
// that socket and the lock file itself, so that a note copied from another
// drive root never leads to that root's copy. A later copy that cannot take
// the lock wakes the running one (asks it to come forward) through the
// socket its own environment names or through the noted one, and ends
// before reading or writing anything; when neither answers, it says so and
// ends too. So two starts whose XDG_RUNTIME_DIR, TMPDIR or HOME differ (a
// desktop launcher and a terminal, an ssh session), and which therefore
// settle in different socket folders, still meet at the one lock. pagelift
// wakes a running Fferry the same two ways. Both ends check the other's
// user: another user's listener is not a running copy, and another user's
// wake-up is dropped.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace ff {

class HeldFileLock;

class ProgramInstance : public QObject {
    Q_OBJECT
public:
    explicit ProgramInstance(const QString& program = QStringLiteral("Fferry"), QObject* parent = nullptr);
    ~ProgramInstance() override;

    // The server's socket path for the program under the current user and
    // drive root; "" when the user has no private socket folder.
    static QString serverName(const QString& program);
    // The file inside the drive root that the running copy keeps locked.
    static QString lockPath(const QString& program);

    // True when another copy already runs for this user and drive root: it
    // has been asked to come forward, or, when it did not answer (its socket
    // is gone), this copy must end all the same (refusalText() says why).
    // Otherwise this object becomes the running copy (it holds the drive
    // root's lock and listens), unless it cannot (unguarded()).
    bool anotherIsRunning();

    // Whether anotherIsRunning() could neither look for another copy nor
    // keep later ones out: no private socket folder could be had, the drive
    // root's lock file could not be opened, or the server could not start.
    // Such a copy must not run.
    bool unguarded() const { return unguarded_; }

    // What the user is told when this copy must end without having brought
    // the running one forward; "" when it need not be told anything.
    QString refusalText() const;

signals:
    // A later copy (or pagelift) asked the running copy to come forward.
    void wakeRequested();

private:
    bool listen();
    // The guard of a drive root whose file system takes no locks: the
    // socket folder of this environment alone decides.
    bool guardBySocketAlone();

    QString program_;
    QString name_;
    QLocalServer* server_ = nullptr;
    std::unique_ptr<HeldFileLock> lock_;
    QString lockProblem_;  // why the lock file could not be opened
    QString lockWrongKind_; // what stands at the lock file's name instead of a file
    QString runningPid_;   // the running copy that did not answer, as its note names it
    bool unguarded_ = false;
    bool unanswered_ = false; // another copy runs and did not answer
};

// Asks the running copy of `program` to come forward, through the socket
// this environment names or the one the drive root's lock file notes; false
// when none answers.
bool WakeRunningInstance(const QString& program = QStringLiteral("Fferry"));

// The start-up step: true when this copy must end at once, writing nothing:
// another copy runs (it has been woken, or the user is told that it does
// not answer: UnansweredStartText), or this one cannot make sure that none
// does (the user is told why: UnguardedStartText, LockFileStartText). Never
// two copies. The object that keeps the lock and the server of the first
// copy lives as long as the application.
bool PreviousInstance();
QString UnguardedStartText();
QString LockFileStartText(const QString& lockFile, const QString& why);
// The lock file's name is taken by something else than a file of the
// program's (a FIFO, a link, a folder: own_file.h), which is left as it is.
QString LockFileWrongKindStartText(const QString& lockFile, const QString& kind);
QString UnansweredStartText(const QString& driveRoot, const QString& pid);

// The running copy's instance made by PreviousInstance (the main window
// connects to its wakeRequested); nullptr before.
ProgramInstance* CurrentProgramInstance();

} // namespace ff
