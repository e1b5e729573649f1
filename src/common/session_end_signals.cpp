#include "common/session_end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ff {

namespace {

// The pipe the handler writes into: [0] read by the notifier, [1] written
// by the handler. Plain ints, as the handler may touch nothing else.
int gPipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGHUP};

extern "C" void NoteEndSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request to end: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &number, 1);
    errno = saved;
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts (a read, a wait) go on as if not.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

SessionEndSignals::SessionEndSignals(QObject* parent) : QObject(parent)
{
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEndSignals::readPipe);
    for (const int signal : kSignals)
        SetHandler(signal, NoteEndSignal);
}

SessionEndSignals::~SessionEndSignals()
{
    if (!notifier_)
        return;
    for (const int signal : kSignals)
        SetHandler(signal, SIG_DFL);
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void SessionEndSignals::readPipe()
{
    unsigned char numbers[16];
    const ssize_t n = ::read(gPipe[0], numbers, sizeof numbers);
    // Several signals in a row ask one thing: the program ends once.
    if (n > 0)
        emit endRequested(numbers[0]);
}

} // namespace ff
