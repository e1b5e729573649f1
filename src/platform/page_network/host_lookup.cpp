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

#include <arpa/nameser.h>
#include <netdb.h>
#include <resolv.h>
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
// for their names one after another. One left unanswered by a resolver
// that answered nothing at all is forgotten as soon as it answers again.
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
// Questions a resolver that answered nothing at all left unanswered do not
// count: they never reached anyone who could answer.
constexpr int kMostAsks = 3;
// How often a resolver that answers nothing is asked whether it answers at
// all, while names wait for it: the system's resolver sends each question
// again only after some seconds, so a question asked once a second hears
// within a second that the resolver is back.
constexpr qint64 kProbeEveryMs = 1000;
// Questions under way at once, those that gave their turn up included: a
// thread waiting on the resolver (until it gives up by itself, some ten
// seconds for a name that never answers) costs a socket and a little
// memory, no work. Those for names dropped (a page left) do not count, up
// to a bound on them all.
constexpr int kMostLookupThreads = 128;
constexpr int kMostLookupThreadsInAll = 4 * kMostLookupThreads;
// Answered names are forgotten past this many (the oldest first); names
// under way never are.
constexpr int kMostNamesKept = 4096;
// The resolver's past silences remembered, for ResolverSilentMs.
constexpr int kSilencesKept = 16;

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
    quint64 era = 0;       // the resolver's (SetHostResolver): an older one's lookups change nothing
    Rank rank = kAhead;    // its most urgent asker's
    bool waiting = false;  // it waits in a queue for its next question
    bool unheard = false;  // it waits to hear whether the resolver answers at all
    bool dropped = false;  // no one wants it any more
    int asks = 0;          // questions started
    int pending = 0;       // of them, those not back from the resolver yet
    int aheadLists = 0;    // the pages' lists of names looked up ahead that hold it
    qint64 firstAskedMs = -1; // -1: not asked yet
    qint64 answeredMs = -1;   // -1: no answer yet
    bool unanswered = false;  // none of its questions was answered
    bool heardNothing = false; // unanswered by a resolver that answered nothing at all
    QList<QHostAddress> addresses;
    QList<QObject*> waiters; // HostWaits to tell of news (under the lock)
};

// One question to the resolver, on a thread of its own; it holds a turn
// from its start until it is answered or has waited too long. A probe asks
// whether the resolver answers at all: it holds no turn and no name.
struct Question {
    std::shared_ptr<Lookup> lookup; // null for a probe
    qint64 askedMs = 0;
    int rank = 0; // whose turn it holds: its name's rank when asked
    bool holdsTurn = true;
    quint64 era = 0;
    HostResolver probeResolver; // a probe's: a test's (empty: the system's)
};

// A time the resolver answered nothing at all.
struct Silence {
    qint64 fromMs = 0;
    qint64 toMs = 0;
};

// The names a page's asker looked up ahead for its latest showing.
struct AheadList {
    quint64 showing = 0;
    std::vector<std::shared_ptr<Lookup>> names;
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
    int abandoned = 0;         // of them, those for names dropped
    int runningNow = 0;        // of them, this resolver's not for names dropped
    bool dispatching = false;  // the dispatcher's thread runs
    qint64 typicalAnswerMs = 0; // the resolver's pace, from its answers (0: none yet)
    qint64 lastAnswerMs = -1;   // when it last answered a question (-1: not yet)
    // Names whose question went unanswered while the resolver answered
    // nothing at all: asked again once it answers (may hold names no
    // longer unheard: their flag tells).
    std::vector<std::shared_ptr<Lookup>> unheard;
    // Since the resolver last answered: when the first question it left
    // unanswered was asked, and when it was first asked whether it answers
    // at all (-1: not yet).
    qint64 unheardSinceMs = -1;
    qint64 probedSinceMs = -1;
    qint64 lastProbeMs = -1;  // the last probe's start
    bool probeWanted = false; // a name kept as never answered was asked for
    std::deque<Silence> silences; // past ones, the latest last
    // Names kept as never answered by a resolver that answered nothing at
    // all: forgotten once it answers.
    std::vector<std::weak_ptr<Lookup>> heardNothing;
    QHash<const void*, AheadList> ahead;
    HostResolver resolver;
    quint64 era = 0;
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

// Whether the system's resolver answers at all: asked for the root's name
// servers, which every working resolver knows (and keeps), through the
// same configuration its lookups use. Any answer, even a refusal, is one;
// none in the resolver's time (or a server failing) is none.
HostAnswer SystemResolverAnswers()
{
    struct __res_state resolver{};
    if (res_ninit(&resolver) != 0)
        return std::nullopt;
    resolver.options |= RES_IGNTC; // a truncated answer is an answer
    unsigned char answer[NS_PACKETSZ];
    const int length = res_nquery(&resolver, kResolverProbe, ns_c_in, ns_t_ns, answer, sizeof answer);
    const int error = resolver.res_h_errno;
    res_nclose(&resolver);
    if (length >= 0 || error == HOST_NOT_FOUND || error == NO_DATA || error == NO_RECOVERY)
        return QList<QHostAddress>{};
    return std::nullopt;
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

// Whether the resolver is known to answer nothing at all: it was asked
// whether it answers, and has not, well past its pace.
bool KnownSilent(const Lookups& state, qint64 now)
{
    return state.probedSinceMs >= 0 && now - state.probedSinceMs >= AskAgainAfterMs(state);
}

// Since when it has answered nothing: the first question it left unanswered.
qint64 SilentSinceMs(const Lookups& state)
{
    return state.unheardSinceMs >= 0 ? std::min(state.unheardSinceMs, state.probedSinceMs) : state.probedSinceMs;
}

// Whether it has answered nothing so long that it is taken to have gone.
bool Gone(const Lookups& state, qint64 now)
{
    return KnownSilent(state, now) && now - SilentSinceMs(state) >= kMostResolverSilenceMs;
}

// Tells each waiter of the lookup, on its own thread, of news: it has
// answered, or its first question has gone out. Called with the lock held,
// which a waiter takes to leave the list as it is destroyed: no news is
// ever posted to an object that is gone.
void TellWaiters(const Lookups& state, const Lookup& lookup);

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
    lookup->unheard = false;
    auto& queue = state.queues[lookup->rank];
    if (first)
        queue.push_front(lookup);
    else
        queue.push_back(lookup);
}

// The name's questions are over: it has its addresses, or none. Called with
// the lock held.
void Conclude(Lookups& state, const std::shared_ptr<Lookup>& lookup, HostAnswer answer, qint64 now,
              bool heardNothing = false)
{
    lookup->unheard = false;
    lookup->addresses = answer.value_or(QList<QHostAddress>{});
    lookup->unanswered = !answer;
    lookup->answeredMs = now;
    if (!answer && heardNothing) {
        lookup->heardNothing = true;
        state.heardNothing.push_back(lookup);
    }
    TellWaiters(state, *lookup);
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

// Whether the dispatcher has anything to do: names to ask, turns to take
// back, a resolver to ask whether it answers.
bool DispatcherWanted(const Lookups& state)
{
    return NamesWait(state) || !state.turns.empty() || !state.unheard.empty() || state.probeWanted;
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

// The resolver answered a question (a name's or a probe): names it left
// unanswered while it answered nothing are asked again, the questions it
// left unanswered then not counted, and names kept as never answered by it
// are forgotten. `took`: the question's time, for its pace (a probe's
// answer, which it may keep, says nothing of it). Called with the lock held.
void Heard(Lookups& state, qint64 now, std::optional<qint64> took)
{
    if (took)
        state.typicalAnswerMs =
            state.typicalAnswerMs <= 0 ? std::max<qint64>(*took, 1) : (7 * state.typicalAnswerMs + *took) / 8;
    const bool wasSilent = KnownSilent(state, now);
    if (wasSilent) {
        const qint64 from = SilentSinceMs(state);
        state.silences.push_back({from, std::min(now, from + kMostResolverSilenceMs)});
        if (state.silences.size() > kSilencesKept)
            state.silences.pop_front();
    }
    state.lastAnswerMs = now;
    state.unheardSinceMs = -1;
    state.probedSinceMs = -1;
    for (const std::shared_ptr<Lookup>& lost : std::exchange(state.unheard, {})) {
        if (!std::exchange(lost->unheard, false) || lost->dropped || lost->answeredMs >= 0 || lost->waiting)
            continue;
        if (wasSilent)
            lost->asks = 0;
        if (lost->asks < kMostAsks)
            Queue(state, lost);
        else if (lost->pending == 0)
            Conclude(state, lost, std::nullopt, now);
    }
    for (const std::weak_ptr<Lookup>& kept : std::exchange(state.heardNothing, {})) {
        const std::shared_ptr<Lookup> forgiven = kept.lock();
        if (!forgiven)
            continue;
        const auto named = state.byName.constFind(forgiven->host);
        if (named != state.byName.cend() && *named == forgiven)
            state.byName.erase(named);
    }
}

// The name's question went unanswered while the resolver answered nothing
// since it was asked: the name waits to hear whether the resolver answers
// at all, unless it is taken to have gone (then the question's end tells
// the name it has no address). Called with the lock held.
void Unheard(Lookups& state, const std::shared_ptr<Lookup>& lookup, qint64 askedMs, qint64 now)
{
    if (Gone(state, now))
        return;
    state.unheardSinceMs = state.unheardSinceMs < 0 ? askedMs : std::min(state.unheardSinceMs, askedMs);
    if (!lookup->unheard && !lookup->waiting) {
        lookup->unheard = true;
        state.unheard.push_back(lookup);
    }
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
    return lookup.answeredMs < 0 && !lookup.waiting && !lookup.dropped && lookup.asks < kMostAsks;
}

// The question has come back from the resolver. Called with the lock held.
void Answered(Lookups& state, const std::shared_ptr<Question>& question, HostAnswer answer)
{
    --state.running;
    GiveTurnUp(state, *question);
    const qint64 now = NowMs();
    const qint64 took = now - question->askedMs;
    const std::shared_ptr<Lookup>& lookup = question->lookup;
    if (lookup) {
        --lookup->pending;
        if (lookup->dropped)
            --state.abandoned;
    }
    // Another resolver's question answers its name's waiters, and tells
    // nothing of this resolver.
    const bool ours = question->era == state.era;
    if (ours && !(lookup && lookup->dropped))
        --state.runningNow;
    const bool live = lookup && !lookup->dropped && lookup->answeredMs < 0;
    if (answer) {
        if (live)
            Conclude(state, lookup, answer, now);
        if (ours)
            Heard(state, now, lookup ? std::optional(took) : std::nullopt);
    } else if (live && !ours) {
        if (lookup->pending == 0 && !lookup->waiting)
            Conclude(state, lookup, std::nullopt, now);
    } else if (live) {
        // Whether the resolver has spoken since the question went out: it
        // answered another, or said at once to try again. Only then is a
        // name that got no answer asked again; else it waits to hear
        // whether the resolver answers at all.
        const bool spoke = took < AskAgainAfterMs(state) || state.lastAnswerMs > question->askedMs;
        if (spoke && AskAgain(*lookup))
            Queue(state, lookup);
        else if (!spoke && !Gone(state, now))
            Unheard(state, lookup, question->askedMs, now);
        else if (lookup->pending == 0 && !lookup->waiting && !lookup->unheard)
            Conclude(state, lookup, std::nullopt, now, !spoke);
    }
    if (state.dispatching || DispatcherWanted(state))
        Dispatching(state);
}

// One question's life on its own thread: asked, then answered (or not).
void AskOnThread(std::shared_ptr<Question> question)
{
    HostAnswer answer;
    if (const Lookup* lookup = question->lookup.get())
        answer = lookup->resolver ? lookup->resolver(lookup->host) : SystemResolver(lookup->aceName);
    else
        answer = question->probeResolver ? question->probeResolver(QLatin1String(kResolverProbe))
                                         : SystemResolverAnswers();
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    Answered(state, question, std::move(answer));
}

bool StartThread(const std::shared_ptr<Question>& question)
{
    try {
        std::thread(AskOnThread, question).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Starts a question for a name. Called with the lock held; false when no
// thread was to be had now.
bool Ask(Lookups& state, const std::shared_ptr<Lookup>& lookup, int rank, qint64 now)
{
    auto question = std::make_shared<Question>(Question{lookup, now, rank, true, lookup->era, {}});
    if (!StartThread(question))
        return false;
    ++state.running;
    if (question->era == state.era)
        ++state.runningNow;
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

// Asks the resolver whether it answers at all, when names wait to hear
// it and it was not asked lately. Called with the lock held.
void Probe(Lookups& state, qint64 now)
{
    const bool wanted = (!state.unheard.empty() && !Gone(state, now)) || state.probeWanted;
    const bool due = state.lastProbeMs <= state.lastAnswerMs || now - state.lastProbeMs >= kProbeEveryMs;
    if (!wanted || !due || state.running >= kMostLookupThreadsInAll)
        return;
    auto probe = std::make_shared<Question>(Question{nullptr, now, 0, false, state.era, state.resolver});
    if (!StartThread(probe))
        return;
    ++state.running;
    ++state.runningNow;
    state.lastProbeMs = now;
    state.probeWanted = false;
    if (state.probedSinceMs < 0)
        state.probedSinceMs = now;
}

// The name is no longer wanted: out of the line, its questions' turns given
// up and their threads not counted. Called with the lock held.
void Drop(Lookups& state, const std::shared_ptr<Lookup>& lookup)
{
    lookup->dropped = true;
    lookup->waiting = false;
    lookup->unheard = false;
    const auto named = state.byName.constFind(lookup->host);
    if (named != state.byName.cend() && *named == lookup)
        state.byName.erase(named);
    state.abandoned += lookup->pending;
    if (lookup->era == state.era)
        state.runningNow -= lookup->pending;
    for (auto turn = state.turns.begin(); turn != state.turns.end();) {
        if ((*turn)->lookup == lookup) {
            (*turn)->holdsTurn = false;
            --state.turnsHeld[(*turn)->rank];
            turn = state.turns.erase(turn);
        } else {
            ++turn;
        }
    }
    if (state.dispatching || DispatcherWanted(state))
        Dispatching(state);
}

// Drops the name if no one wants it any more: no asker waits for it, no
// page's list looks it up ahead, and it has not answered. Called with the
// lock held.
void DropIfUnwanted(Lookups& state, const std::shared_ptr<Lookup>& lookup)
{
    if (!lookup->dropped && lookup->answeredMs < 0 && lookup->waiters.isEmpty() && lookup->aheadLists == 0)
        Drop(state, lookup);
}

// The dispatcher's thread, while names wait, questions hold turns or names
// wait to hear from the resolver: gives the turns out, takes them back from
// questions that waited too long and asks their names again, and asks a
// silent resolver whether it answers.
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
            const std::shared_ptr<Lookup>& lookup = late->lookup;
            if (lookup->answeredMs >= 0 || lookup->dropped || late->era != state.era)
                continue;
            // Asked again at once only if the resolver has answered others
            // since: then this question was lost, not the resolver, whose
            // silence another question would only wait out again.
            if (state.lastAnswerMs > late->askedMs) {
                if (AskAgain(*lookup))
                    Queue(state, lookup);
            } else {
                Unheard(state, lookup, late->askedMs, now);
            }
        }
        std::erase_if(state.unheard, [](const auto& lookup) { return !lookup->unheard; });
        if (!state.unheard.empty() && Gone(state, now)) {
            // Silent too long: its names have no address, at once.
            for (const std::shared_ptr<Lookup>& lost : std::exchange(state.unheard, {})) {
                if (std::exchange(lost->unheard, false) && !lost->dropped && lost->answeredMs < 0 && !lost->waiting)
                    Conclude(state, lost, std::nullopt, now, true);
            }
        }
        Probe(state, now);
        bool noThread = false;
        while (state.running - state.abandoned < kMostLookupThreads && state.running < kMostLookupThreadsInAll) {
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
        if (!DispatcherWanted(state)) {
            state.dispatching = false;
            return;
        }
        qint64 waitMs = std::numeric_limits<int>::max();
        if (noThread)
            waitMs = 100;
        if (!state.turns.empty())
            waitMs = std::min(waitMs, state.turns.front()->askedMs + askAgainMs - now);
        if (!state.unheard.empty() || state.probeWanted)
            waitMs = std::min(waitMs, kProbeEveryMs);
        if (waitMs >= std::numeric_limits<int>::max())
            state.news.wait(lock);
        else
            state.news.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(1, waitMs)));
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
        if (lookup->heardNothing && !state.probeWanted) {
            // Answered at once that it has no address; whether the
            // resolver answers again is asked meanwhile.
            state.probeWanted = true;
            Dispatching(state);
        }
        return lookup;
    }
    ForgetOldNames(state, now);
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->aceName = QUrl::toAce(host);
    lookup->resolver = state.resolver;
    lookup->era = state.era;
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
    HostWait(int waitMs, std::function<void(HostAnswer)> answered, QObject* context)
        : QObject(context), calledMs_(NowMs()), waitMs_(std::max(0, waitMs)), answered_(std::move(answered))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &HostWait::look);
        // Never inside the caller's own call.
        QTimer::singleShot(0, this, &HostWait::look);
    }
    ~HostWait() override { leave(); }

    // Waits for the lookup from now on. Called with the lock held, in the
    // same hold that found the lookup: no one drops it in between.
    void attach(std::shared_ptr<Lookup> lookup)
    {
        lookup_ = std::move(lookup);
        lookup_->waiters.append(this);
    }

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
    // No longer waits: a name no one else wants is dropped.
    void leave()
    {
        Lookups& state = State();
        std::lock_guard lock(state.mutex);
        if (lookup_->waiters.removeOne(this))
            DropIfUnwanted(state, lookup_);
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

void LookUpHosts(const QStringList& hosts, const void* asker, quint64 showing)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    AheadList& list = state.ahead[asker];
    if (showing < list.showing)
        return; // an earlier page's, come late
    std::vector<std::shared_ptr<Lookup>> left;
    if (showing > list.showing) {
        left = std::exchange(list.names, {});
        list.showing = showing;
    }
    for (const QString& host : hosts) {
        std::shared_ptr<Lookup> lookup = LookupOf(state, KeyOf(host), kAhead);
        ++lookup->aheadLists;
        list.names.push_back(std::move(lookup));
    }
    // After the new list took its names: those both pages name stay.
    for (const std::shared_ptr<Lookup>& lookup : left) {
        --lookup->aheadLists;
        DropIfUnwanted(state, lookup);
    }
}

void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered,
                     bool blocksRendering)
{
    auto* wait = new HostWait(waitMs, std::move(answered), context);
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    wait->attach(LookupOf(state, KeyOf(host), blocksRendering ? kRendering : kPart));
}

void SetHostResolver(HostResolver resolver)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    state.resolver = std::move(resolver);
    ++state.era;
    state.runningNow = 0;
    // Lookups under way still answer their waiters; no one new finds them.
    state.byName.clear();
    state.typicalAnswerMs = 0;
    state.lastAnswerMs = -1;
    for (const std::shared_ptr<Lookup>& lookup : std::exchange(state.unheard, {}))
        lookup->unheard = false;
    state.unheardSinceMs = -1;
    state.probedSinceMs = -1;
    state.lastProbeMs = -1;
    state.probeWanted = false;
    state.silences.clear();
    state.heardNothing.clear();
    state.ahead.clear();
}

qint64 ResolverSilentMs(qint64 spanMs)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    const qint64 now = NowMs();
    const qint64 from = now - spanMs;
    qint64 silent = 0;
    const auto count = [&](qint64 begin, qint64 end) {
        begin = std::max(begin, from);
        end = std::min(end, now);
        if (end > begin)
            silent += end - begin;
    };
    for (const Silence& past : state.silences)
        count(past.fromMs, past.toMs);
    if (KnownSilent(state, now)) {
        const qint64 since = SilentSinceMs(state);
        count(since, since + kMostResolverSilenceMs);
    }
    return silent;
}

void PassHostLookupTimeForTests(qint64 ms)
{
    clockOffsetMs += ms;
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    if (state.dispatching)
        state.news.notify_one();
}

HostLookupLoad CurrentHostLookupLoad()
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    HostLookupLoad load;
    load.running = state.runningNow;
    load.threads = state.running - state.abandoned;
    load.asking = int(state.turns.size());
    QSet<const Lookup*> waiting;
    for (const auto& queue : state.queues) {
        for (const auto& one : queue) {
            if (one->waiting && one->answeredMs < 0)
                waiting.insert(one.get());
        }
    }
    load.queued = int(waiting.size());
    QSet<const Lookup*> unheard;
    for (const auto& one : state.unheard) {
        if (one->unheard)
            unheard.insert(one.get());
    }
    load.unheard = int(unheard.size());
    return load;
}

} // namespace ff
