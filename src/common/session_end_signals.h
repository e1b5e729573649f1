#pragma once
// The signals by which the system ends a program: SIGTERM (a logout, a
// shut-down, `kill`) and SIGHUP (the terminal or the session it ran in is
// gone). Left to their default, they end the process at once, without the
// program's own shut-down. Here they reach the program's thread as a Qt
// signal instead: the handler only writes the signal's number into a pipe
// (nothing else is safe inside a handler), and a socket notifier on the
// pipe's other end tells the owner.

#include <QObject>

class QSocketNotifier;

namespace ff {

class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP for the process; one object at a time.
    explicit SessionEndSignals(QObject* parent = nullptr);
    // The signals get their default back.
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

    // Whether the signals are caught (the pipe and the handlers could be
    // set up).
    bool catching() const { return notifier_ != nullptr; }

signals:
    // The system asks the program to end (`signal` is SIGTERM or SIGHUP).
    void endRequested(int signal);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace ff
