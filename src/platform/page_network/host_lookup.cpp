#include "platform/page_network/host_lookup.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <netdb.h>
#include <sys/socket.h>

namespace ff {

namespace {

// A name found is kept about as long as the engine's own resolver keeps
// it; a name that found nothing only briefly, so that a page shown again
// once the network is back finds its parts.
constexpr qint64 kFoundKeptMs = 60 * 1000;
constexpr qint64 kNothingKeptMs = 3 * 1000;
// Threads that look names up at once. A name a part waits for (a page's
// style sheet, its pictures) gets one at once, however many names that
// never answer hold theirs until the resolver gives up on them (some ten
// seconds): a thread waiting on the resolver costs a socket and a little
// memory, no work. Past this many (a page naming a thousand hosts that
// never answer), further names wait for a thread, those a part waits for
// first.
constexpr int kMostLookupThreads = 1024;
// Of them, the most that look a page's names up ahead of its parts, so
// that a page naming thousands of hosts, or hosts that never answer, leaves
// threads for the names its parts wait for.
constexpr int kMostAheadThreads = 32;
// Answered names are forgotten past this many (the oldest first); names
// under way never are.
constexpr int kMostNamesKept = 4096;

std::atomic<qint64> clockOffsetMs{0}; // tests move the clock on

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + clockOffsetMs;
}

struct Lookup {
    QString host;       // the key: lower case
    QByteArray aceName; // as the resolver takes it
    bool asked = false;   // a part waits for it: looked up before the page's other names
    bool started = false; // a thread has taken it
    qint64 answeredMs = -1; // -1: no answer yet
    QList<QHostAddress> addresses;
    QList<QObject*> waiters; // HostWaits to tell of the answer (under the lock)
};

struct Lookups {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<Lookup>> byName;
    std::deque<std::shared_ptr<Lookup>> askedQueue;
    std::deque<std::shared_ptr<Lookup>> aheadQueue;
    int running = 0;      // threads looking names up
    int runningAhead = 0; // of them, those on a name no part waits for yet
    HostResolver resolver;
    // False once the application object is gone: from then on a lookup's
    // thread tells no one and touches nothing of Qt.
    bool applicationAlive = true;
};

void ApplicationGone();

// Never destroyed: a lookup's thread may still be waiting on the resolver
// when the program ends.
Lookups& State()
{
    static Lookups* lookups = [] {
        qAddPostRoutine(ApplicationGone);
        return new Lookups;
    }();
    return *lookups;
}

void ApplicationGone()
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    state.applicationAlive = false;
}

// The system's resolver, called directly rather than through Qt's, whose
// process-wide cache a lookup answering after the application object is
// gone would write into.
QList<QHostAddress> SystemResolver(const QByteArray& aceName)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    QList<QHostAddress> addresses;
    if (aceName.isEmpty() || getaddrinfo(aceName.constData(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* one = found; one; one = one->ai_next) {
        const QHostAddress address(one->ai_addr);
        if (!address.isNull() && !addresses.contains(address))
            addresses << address;
    }
    freeaddrinfo(found);
    return addresses;
}

bool Kept(const Lookup& lookup, qint64 now)
{
    if (lookup.answeredMs < 0)
        return true;
    return now - lookup.answeredMs < (lookup.addresses.isEmpty() ? kNothingKeptMs : kFoundKeptMs);
}

// The next name for a thread that is free, or null; `ahead` tells it was
// one no part waits for yet, counted among those. Called with the lock
// held.
std::shared_ptr<Lookup> TakeNext(Lookups& state, bool& ahead)
{
    while (!state.askedQueue.empty()) {
        auto next = std::move(state.askedQueue.front());
        state.askedQueue.pop_front();
        if (!next->started) {
            next->started = true;
            ahead = false;
            return next;
        }
    }
    while (!state.aheadQueue.empty() && state.runningAhead < kMostAheadThreads) {
        auto next = std::move(state.aheadQueue.front());
        state.aheadQueue.pop_front();
        if (!next->started) {
            next->started = true;
            ahead = true;
            ++state.runningAhead;
            return next;
        }
    }
    return nullptr;
}

// Tells each waiter of the lookup, on its own thread, that it has answered.
// Called with the lock held, which a waiter takes to leave the list as it
// is destroyed: no news is ever posted to an object that is gone.
void TellWaiters(const Lookups& state, const Lookup& lookup);

// A lookup thread's life: names, one after another, while any wait.
void LookUpWhileAnyWait()
{
    Lookups& state = State();
    std::unique_lock lock(state.mutex);
    bool ahead = false;
    while (std::shared_ptr<Lookup> next = TakeNext(state, ahead)) {
        const HostResolver resolve = state.resolver;
        lock.unlock();
        QList<QHostAddress> addresses = resolve ? resolve(next->host) : SystemResolver(next->aceName);
        lock.lock();
        if (ahead)
            --state.runningAhead;
        next->addresses = std::move(addresses);
        next->answeredMs = NowMs();
        TellWaiters(state, *next);
    }
    --state.running;
}

// Starts a thread for a waiting name when one may start. Called with the
// lock held.
void StartThreadIfRoom(Lookups& state, bool forAsked)
{
    if (state.running >= kMostLookupThreads || (!forAsked && state.runningAhead >= kMostAheadThreads))
        return;
    try {
        std::thread(LookUpWhileAnyWait).detach();
        ++state.running;
    } catch (const std::system_error&) {
        // No thread to be had now: the name waits for a running one.
    }
}

void Enqueue(Lookups& state, const std::shared_ptr<Lookup>& lookup, bool asked)
{
    if (asked) {
        lookup->asked = true;
        state.askedQueue.push_back(lookup);
    } else {
        state.aheadQueue.push_back(lookup);
    }
    StartThreadIfRoom(state, asked);
}

void ForgetOldNames(Lookups& state, qint64 now)
{
    if (state.byName.size() < kMostNamesKept)
        return;
    state.byName.removeIf([now](const auto& entry) { return !Kept(*entry.value(), now); });
    if (state.byName.size() >= kMostNamesKept)
        state.byName.removeIf([](const auto& entry) { return entry.value()->answeredMs >= 0; });
}

// The lookup of `host` under way or kept, else a new one. A name a part
// asks for goes ahead of the names looked up for the page. Called with the
// lock held.
std::shared_ptr<Lookup> LookupOf(Lookups& state, const QString& host, bool asked)
{
    const qint64 now = NowMs();
    if (const auto kept = state.byName.constFind(host); kept != state.byName.cend() && Kept(**kept, now)) {
        const std::shared_ptr<Lookup>& lookup = *kept;
        if (asked && !lookup->asked && !lookup->started)
            Enqueue(state, lookup, true);
        return lookup;
    }
    ForgetOldNames(state, now);
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->aceName = QUrl::toAce(host);
    state.byName.insert(host, lookup);
    Enqueue(state, lookup, asked);
    return lookup;
}

QString KeyOf(const QString& host) { return host.toLower(); }

// One waiter for one name: answers once, from the news of its lookup or its
// own deadline, on the thread of the object it belongs to.
class HostWait final : public QObject {
public:
    HostWait(std::shared_ptr<Lookup> lookup, int waitMs, std::function<void(HostAnswer)> answered, QObject* context)
        : QObject(context), lookup_(std::move(lookup)), deadlineMs_(NowMs() + std::max(0, waitMs)),
          answered_(std::move(answered))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &HostWait::look);
        {
            std::lock_guard lock(State().mutex);
            lookup_->waiters.append(this);
        }
        // Never inside the caller's own call.
        QTimer::singleShot(0, this, &HostWait::look);
    }
    ~HostWait() override { leave(); }

    void look()
    {
        if (!answered_)
            return;
        HostAnswer found;
        {
            std::lock_guard lock(State().mutex);
            if (lookup_->answeredMs >= 0)
                found = lookup_->addresses;
        }
        if (found)
            return answer(std::move(found));
        const qint64 left = deadlineMs_ - NowMs();
        if (left <= 0)
            return answer(std::nullopt);
        timer_.start(static_cast<int>(std::min<qint64>(left, std::numeric_limits<int>::max())));
    }

private:
    void leave()
    {
        std::lock_guard lock(State().mutex);
        lookup_->waiters.removeOne(this);
    }
    void answer(HostAnswer found)
    {
        leave();
        timer_.stop();
        const auto answered = std::exchange(answered_, nullptr);
        deleteLater();
        answered(std::move(found));
    }

    std::shared_ptr<Lookup> lookup_;
    qint64 deadlineMs_;
    std::function<void(HostAnswer)> answered_;
    QTimer timer_;
};

void TellWaiters(const Lookups& state, const Lookup& lookup)
{
    if (!state.applicationAlive)
        return;
    for (QObject* waiter : lookup.waiters)
        QMetaObject::invokeMethod(waiter, [waiter] { static_cast<HostWait*>(waiter)->look(); }, Qt::QueuedConnection);
}

} // namespace

void LookUpHosts(const QStringList& hosts)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    for (const QString& host : hosts)
        LookupOf(state, KeyOf(host), false);
}

void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered)
{
    std::shared_ptr<Lookup> lookup;
    {
        Lookups& state = State();
        std::lock_guard lock(state.mutex);
        lookup = LookupOf(state, KeyOf(host), true);
    }
    new HostWait(std::move(lookup), waitMs, std::move(answered), context);
}

void SetHostResolver(HostResolver resolver)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    state.resolver = std::move(resolver);
    // Lookups under way still answer their waiters; no one new finds them.
    state.byName.clear();
}

void PassHostLookupTimeForTests(qint64 ms) { clockOffsetMs += ms; }

HostLookupLoad CurrentHostLookupLoad()
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    HostLookupLoad load;
    load.running = state.running;
    for (const auto* queue : {&state.askedQueue, &state.aheadQueue})
        load.queued += int(std::count_if(queue->begin(), queue->end(), [](const auto& one) { return !one->started; }));
    return load;
}

} // namespace ff
