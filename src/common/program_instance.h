#pragma once
// One running Fferry per user and drive root. The first copy listens on a
// local server named after the drive root, in the user's private socket
// folder (local_socket_trust.h); a later copy finds it, asks it to come
// forward, and ends before reading or writing anything. pagelift uses the
// same server to wake a running Fferry. Both ends check the other's user:
// another user's listener is not a running copy, and another user's wake-up
// is dropped.

#include <QObject>
#include <QString>

class QLocalServer;

namespace ff {

class ProgramInstance : public QObject {
    Q_OBJECT
public:
    explicit ProgramInstance(const QString& program = QStringLiteral("Fferry"), QObject* parent = nullptr);
    ~ProgramInstance() override;

    // The server's socket path for the program under the current user and
    // drive root; "" when the user has no private socket folder.
    static QString serverName(const QString& program);

    // True when another copy already runs; that copy has been asked to come
    // forward. Otherwise this object becomes the running copy and listens,
    // unless it cannot (unguarded()).
    bool anotherIsRunning();

    // Whether anotherIsRunning() could neither look for another copy nor
    // listen for later ones: no private socket folder could be had, or the
    // server could not start. Such a copy must not run.
    bool unguarded() const { return unguarded_; }

signals:
    // A later copy (or pagelift) asked the running copy to come forward.
    void wakeRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
    bool unguarded_ = false;
};

// Asks the running copy of `program` to come forward; false when none runs.
bool WakeRunningInstance(const QString& program = QStringLiteral("Fferry"));

// The start-up step: true when this copy must end at once, writing nothing:
// another copy runs (it has been woken), or this one cannot make sure that
// none does (the user is told why: UnguardedStartText). Never two copies. The object that keeps the server of
// the first copy lives as long as the application.
bool PreviousInstance();
QString UnguardedStartText();

// The running copy's instance made by PreviousInstance (the main window
// connects to its wakeRequested); nullptr before.
ProgramInstance* CurrentProgramInstance();

} // namespace ff
