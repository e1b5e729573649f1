#include "platform/page_network/host_lookup.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <netdb.h>
#include <sys/socket.h>

namespace ff {

namespace {

// A name found is kept about as long as the engine's own resolver keeps
// it; a name that found nothing only briefly, so that a page shown again
// once the network is back finds its parts.
constexpr qint64 kFoundKeptMs = 60 * 1000;
constexpr qint64 kNothingKeptMs = 3 * 1000;
// A name the resolver never answered is kept longer: asking it again costs
// the resolver's whole silence (some ten seconds), and a page's parts ask
// for their names one after another.
constexpr qint64 kNoAnswerKeptMs = 30 * 1000;
// Questions asked of the resolver at once, as a browser asks: a home
// router or an office resolver answers only so many at once (a few dozen
// to a hundred and fifty, each name being two questions, its IPv4 and IPv6
// addresses) and drops the rest. Names beyond them wait for a turn. The
// names a page's style sheets, fonts and scripts wait for have as many
// turns again of their own: its capture waits for them, never behind its
// pictures' names.
constexpr int kMostQuestionsAtOnce = 8;
// Of the pictures' turns, the most that a page's names looked up ahead of
// its parts take, so that a part's name never waits behind them.
constexpr int kMostAheadAtOnce = 6;
// A question still unanswered this long after it was asked, and four times
// the resolver's usual time to answer, gives its turn up: it was dropped,
// or the name's own servers are silent, and it loads the resolver no more
// (a resolver answers in tens of milliseconds, a slow one in a few
// hundred). Its name is asked again then, if the resolver has answered
// other questions meanwhile.
constexpr qint64 kFewestAskAgainMs = 500;
constexpr qint64 kFirstAskAgainMs = 1000; // before the resolver has shown its pace
constexpr qint64 kMostAskAgainMs = 5000;
// Questions a name is asked in all before it is taken to have no address.
// The system's resolver tries each question twice itself, seconds apart.
constexpr int kMostAsks = 3;
// Questions under way at once, those that gave their turn up included: a
// thread waiting on the resolver (until it gives up by itself, some ten
// seconds for a name that never answers) costs a socket and a little
// memory, no work.
constexpr int kMostLookupThreads = 128;
// Answered names are forgotten past this many (the oldest first); names
// under way never are.
constexpr int kMostNamesKept = 4096;

std::atomic<qint64> clockOffsetMs{0}; // tests move the clock on

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + clockOffsetMs;
}

// Who waits for a name, the most urgent first: its questions go before
// those of names that only less urgent askers wait for.
enum Rank { kRendering, kPart, kAhead, kRanks };

struct Lookup {
    QString host;       // the key: lower case
    QByteArray aceName; // as the resolver takes it
    HostResolver resolver; // a test's, when it was made (empty: the system's)
    Rank rank = kAhead;    // its most urgent asker's
    bool waiting = false;  // it waits in a queue for its next question
    int asks = 0;          // questions started
    int pending = 0;       // of them, those not back from the resolver yet
    qint64 firstAskedMs = -1; // -1: not asked yet
    qint64 answeredMs = -1;   // -1: no answer yet
    bool unanswered = false;  // none of its questions was answered
    QList<QHostAddress> addresses;
    QList<QObject*> waiters; // HostWaits to tell of news (under the lock)
};

// One question to the resolver, on a thread of its own; it holds a turn
// from its start until it is answered or has waited too long.
struct Question {
    std::shared_ptr<Lookup> lookup;
    qint64 askedMs = 0;
    int rank = 0; // whose turn it holds: its name's rank when asked
    bool holdsTurn = true;
};

struct Lookups {
    std::mutex mutex;
    std::condition_variable news; // wakes the dispatcher
    QHash<QString, std::shared_ptr<Lookup>> byName;
    // Names waiting for their next question, a queue for each rank. A
    // name may stand in several (looked up ahead, then asked for by a
    // part); the first of its places to come up takes it.
    std::deque<std::shared_ptr<Lookup>> queues[kRanks];
    std::list<std::shared_ptr<Question>> turns; // questions holding a turn, the oldest first
    int turnsHeld[kRanks] = {}; // by the rank they were given to
    int running = 0;           // questions under way, each on a thread
    bool dispatching = false;  // the dispatcher's thread runs
    qint64 typicalAnswerMs = 0; // the resolver's pace, from its answers (0: none yet)
    qint64 lastAnswerMs = -1;   // when it last answered a question (-1: not yet)
    // Names whose question gave its turn up while the resolver answered
    // nothing at all: asked again once it answers another.
    std::vector<std::shared_ptr<Lookup>> unheard;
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
// gone would write into. "Try again" (no answer in the resolver's time, a
// server failing) is no answer; a name the DNS says does not exist has no
// addresses.
HostAnswer SystemResolver(const QByteArray& aceName)
{
    QList<QHostAddress> addresses;
    if (aceName.isEmpty())
        return addresses;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    switch (getaddrinfo(aceName.constData(), nullptr, &hints, &found)) {
    case 0:
        break;
    case EAI_AGAIN:
    case EAI_MEMORY:
    case EAI_SYSTEM:
        return std::nullopt;
    default:
        return addresses;
    }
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
    const qint64 keptMs = !lookup.addresses.isEmpty() ? kFoundKeptMs : lookup.unanswered ? kNoAnswerKeptMs : kNothingKeptMs;
    return now - lookup.answeredMs < keptMs;
}

// How long a question waits for its answer before its name is asked again.
qint64 AskAgainAfterMs(const Lookups& state)
{
    if (state.typicalAnswerMs <= 0)
        return kFirstAskAgainMs;
    return std::clamp(4 * state.typicalAnswerMs, kFewestAskAgainMs, kMostAskAgainMs);
}

// Tells each waiter of the lookup, on its own thread, of news: it has
// answered, or its first question has gone out. Called with the lock held,
// which a waiter takes to leave the list as it is destroyed: no news is
// ever posted to an object that is gone.
void TellWaiters(const Lookups& state, const Lookup& lookup);

// The name's question has come back from the resolver. Called with the
// lock held.
void Answered(Lookups& state, const std::shared_ptr<Question>& question, HostAnswer answer);

// Wakes the dispatcher, or starts it. Called with the lock held.
void Dispatching(Lookups& state);

// Puts the name in line for its next question, at the end of its rank's
// queue: a name asked again comes after the first questions of those in
// line, so that names that never answer do not hold the turns three times
// over before the next name is asked at all. `first` puts it first (a
// question that found no thread to run on).
void Queue(Lookups& state, const std::shared_ptr<Lookup>& lookup, bool first = false)
{
    lookup->waiting = true;
    auto& queue = state.queues[lookup->rank];
    if (first)
        queue.push_front(lookup);
    else
        queue.push_back(lookup);
}

// Whether a name of the rank has a turn free.
bool TurnFree(const Lookups& state, int rank)
{
    if (rank == kRendering)
        return state.turnsHeld[kRendering] < kMostQuestionsAtOnce;
    return state.turnsHeld[kPart] + state.turnsHeld[kAhead] < kMostQuestionsAtOnce &&
           (rank != kAhead || state.turnsHeld[kAhead] < kMostAheadAtOnce);
}

bool NamesWait(const Lookups& state)
{
    return std::any_of(std::begin(state.queues), std::end(state.queues), [](const auto& queue) { return !queue.empty(); });
}

// The next name to ask, or null: the most urgent with a turn free first.
// Called with the lock held.
std::shared_ptr<Lookup> TakeNext(Lookups& state, int& rank)
{
    for (rank = 0; rank < kRanks; ++rank) {
        auto& queue = state.queues[rank];
        while (!queue.empty() && TurnFree(state, rank)) {
            auto next = std::move(queue.front());
            queue.pop_front();
            if (next->waiting && next->answeredMs < 0) {
                next->waiting = false;
                return next;
            }
        }
    }
    return nullptr;
}

// One question's life on its own thread: asked, then answered (or not).
void AskOnThread(std::shared_ptr<Question> question)
{
    const Lookup& lookup = *question->lookup;
    HostAnswer answer = lookup.resolver ? lookup.resolver(lookup.host) : SystemResolver(lookup.aceName);
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    Answered(state, question, std::move(answer));
}

// Starts a question for a name. Called with the lock held; false when no
// thread was to be had now.
bool Ask(Lookups& state, const std::shared_ptr<Lookup>& lookup, int rank, qint64 now)
{
    auto question = std::make_shared<Question>(Question{lookup, now, rank});
    try {
        std::thread(AskOnThread, question).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++state.running;
    ++lookup->asks;
    ++lookup->pending;
    state.turns.push_back(question);
    ++state.turnsHeld[rank];
    if (lookup->firstAskedMs < 0) {
        lookup->firstAskedMs = now;
        TellWaiters(state, *lookup);
    }
    return true;
}

void GiveTurnUp(Lookups& state, Question& question)
{
    if (!std::exchange(question.holdsTurn, false))
        return;
    --state.turnsHeld[question.rank];
    state.turns.remove_if([&](const auto& one) { return one.get() == &question; });
}

// Whether the name is asked once more: it has had no answer, fewer
// questions than the most, and none waits already.
bool AskAgain(const Lookup& lookup)
{
    return lookup.answeredMs < 0 && !lookup.waiting && lookup.asks < kMostAsks;
}

void Answered(Lookups& state, const std::shared_ptr<Question>& question, HostAnswer answer)
{
    --state.running;
    GiveTurnUp(state, *question);
    Lookup& lookup = *question->lookup;
    --lookup.pending;
    const qint64 now = NowMs();
    const qint64 took = now - question->askedMs;
    // Whether the resolver has spoken since the question went out: it
    // answered it or another, or said at once to try again. Only then is a
    // name that got no answer asked again.
    const bool spoke = answer || took < AskAgainAfterMs(state) || state.lastAnswerMs > question->askedMs;
    if (answer) {
        state.typicalAnswerMs =
            state.typicalAnswerMs <= 0 ? std::max<qint64>(took, 1) : (7 * state.typicalAnswerMs + took) / 8;
        state.lastAnswerMs = now;
        for (const std::shared_ptr<Lookup>& lost : std::exchange(state.unheard, {})) {
            if (AskAgain(*lost))
                Queue(state, lost);
        }
    }
    if (lookup.answeredMs < 0) {
        if (!answer && spoke && AskAgain(lookup)) {
            Queue(state, question->lookup);
        } else if (answer || (lookup.pending == 0 && !lookup.waiting)) {
            // Answered; or unanswered, with no question left to wait for.
            lookup.addresses = answer.value_or(QList<QHostAddress>{});
            lookup.unanswered = !answer;
            lookup.answeredMs = now;
            TellWaiters(state, lookup);
        }
    }
    if (state.dispatching || NamesWait(state))
        Dispatching(state);
}

// The dispatcher's thread, while names wait or questions hold turns: gives
// the turns out, takes them back from questions that waited too long and
// asks their names again.
void Dispatch()
{
    Lookups& state = State();
    std::unique_lock lock(state.mutex);
    for (;;) {
        const qint64 now = NowMs();
        const qint64 askAgainMs = AskAgainAfterMs(state);
        while (!state.turns.empty() && now - state.turns.front()->askedMs >= askAgainMs) {
            const std::shared_ptr<Question> late = state.turns.front();
            GiveTurnUp(state, *late);
            // Asked again only once the resolver has answered others since:
            // then this question was lost, not the resolver, whose silence
            // another question would only wait out again.
            if (AskAgain(*late->lookup)) {
                if (state.lastAnswerMs > late->askedMs)
                    Queue(state, late->lookup);
                else
                    state.unheard.push_back(late->lookup);
            }
        }
        bool noThread = false;
        while (state.running < kMostLookupThreads) {
            int rank = 0;
            const std::shared_ptr<Lookup> next = TakeNext(state, rank);
            if (!next)
                break;
            if (!Ask(state, next, rank, now)) {
                Queue(state, next, true);
                noThread = true;
                break;
            }
        }
        if (state.turns.empty() && !NamesWait(state)) {
            state.dispatching = false;
            return;
        }
        if (noThread)
            state.news.wait_for(lock, std::chrono::milliseconds(100));
        else if (state.turns.empty())
            state.news.wait(lock);
        else
            state.news.wait_for(lock, std::chrono::milliseconds(
                                          std::max<qint64>(1, state.turns.front()->askedMs + askAgainMs - now)));
    }
}

void Dispatching(Lookups& state)
{
    if (state.dispatching)
        return state.news.notify_one();
    try {
        std::thread(Dispatch).detach();
        state.dispatching = true;
    } catch (const std::system_error&) {
        // No thread to be had now: the next name asked tries again.
    }
}

void Enqueue(Lookups& state, const std::shared_ptr<Lookup>& lookup)
{
    Queue(state, lookup);
    Dispatching(state);
}

void ForgetOldNames(Lookups& state, qint64 now)
{
    if (state.byName.size() < kMostNamesKept)
        return;
    state.byName.removeIf([now](const auto& entry) { return !Kept(*entry.value(), now); });
    if (state.byName.size() >= kMostNamesKept)
        state.byName.removeIf([](const auto& entry) { return entry.value()->answeredMs >= 0; });
}

// The lookup of `host` under way or kept, else a new one, in line by its
// most urgent asker. Called with the lock held.
std::shared_ptr<Lookup> LookupOf(Lookups& state, const QString& host, Rank rank)
{
    const qint64 now = NowMs();
    if (const auto kept = state.byName.constFind(host); kept != state.byName.cend() && Kept(**kept, now)) {
        const std::shared_ptr<Lookup>& lookup = *kept;
        if (rank < lookup->rank) {
            lookup->rank = rank;
            if (lookup->waiting)
                Enqueue(state, lookup);
        }
        return lookup;
    }
    ForgetOldNames(state, now);
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->aceName = QUrl::toAce(host);
    lookup->resolver = state.resolver;
    lookup->rank = rank;
    state.byName.insert(host, lookup);
    Enqueue(state, lookup);
    return lookup;
}

QString KeyOf(const QString& host) { return host.toLower(); }

// One waiter for one name: answers once, from the news of its lookup or its
// own deadline, on the thread of the object it belongs to.
class HostWait final : public QObject {
public:
    HostWait(std::shared_ptr<Lookup> lookup, int waitMs, std::function<void(HostAnswer)> answered, QObject* context)
        : QObject(context), lookup_(std::move(lookup)), calledMs_(NowMs()), waitMs_(std::max(0, waitMs)),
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
        qint64 askedMs = -1;
        {
            std::lock_guard lock(State().mutex);
            if (lookup_->answeredMs >= 0)
                found = lookup_->addresses;
            askedMs = lookup_->firstAskedMs;
        }
        if (found)
            return answer(std::move(found));
        // The wait counts from the name's first question: its wait for a
        // turn is the program's, not the resolver's.
        if (askedMs < 0)
            return;
        const qint64 left = std::max(calledMs_, askedMs) + waitMs_ - NowMs();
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
    qint64 calledMs_;
    qint64 waitMs_;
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
        LookupOf(state, KeyOf(host), kAhead);
}

void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered,
                     bool blocksRendering)
{
    std::shared_ptr<Lookup> lookup;
    {
        Lookups& state = State();
        std::lock_guard lock(state.mutex);
        lookup = LookupOf(state, KeyOf(host), blocksRendering ? kRendering : kPart);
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
    state.typicalAnswerMs = 0;
    state.lastAnswerMs = -1;
    state.unheard.clear();
}

void PassHostLookupTimeForTests(qint64 ms) { clockOffsetMs += ms; }

HostLookupLoad CurrentHostLookupLoad()
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    HostLookupLoad load;
    load.running = state.running;
    load.asking = int(state.turns.size());
    QSet<const Lookup*> waiting;
    for (const auto& queue : state.queues) {
        for (const auto& one : queue) {
            if (one->waiting && one->answeredMs < 0)
                waiting.insert(one.get());
        }
    }
    load.queued = int(waiting.size());
    return load;
}

} // namespace ff
