#pragma once
// The addresses a host name stands for, as the system's resolver gives them
// (the hosts file, then DNS). Nothing here waits: names are looked up on
// threads of the module's own, and whoever needs an answer is called back
// on its own thread once the resolver has given it. A part waits for the
// resolver's own answer, however slow, as the engine's own network would: a
// resolver that answers in 300 ms is waited for. What keeps a page's
// capture quick on such a network is a bound on the capture
// (capture_moment.h), never one on the name.
//
// The resolver is asked as a browser asks it: a few questions at a time,
// and again when a question gets no answer. Home routers and office
// resolvers answer only so many questions at once and drop the rest, so a
// page naming a thousand hosts asked all at once would lose hundreds of its
// names; here its names wait their turn, those that parts wait for first.
// A question unanswered well past the resolver's usual pace (it was
// dropped, or the name's own servers are silent) gives its turn up to the
// next name, and its name is asked again if the resolver answered other
// questions meanwhile; so is a name whose resolver said to try again. A few
// questions at most: a name none of whose questions were answered while the
// resolver answered others has no address. A name the resolver says does
// not exist is not asked again.
//
// A resolver that answers nothing at all (a network just joined, whose
// resolver drops every question for a while; one that has gone) is not
// asked the same names again: it is asked, once a second, whether it
// answers at all (the root's name servers, which any working resolver
// knows), and the names it left unanswered wait, their parts with them,
// until it does; then they are asked again. A resolver silent for
// kMostResolverSilenceMs is taken to have gone: its names have no address
// then, at once, and are kept so a while, until it answers again.
//
// A name found is kept a minute, a name that found nothing a few seconds
// (the network may be back). A page's names are looked up ahead as soon as
// it is taken, before the browser asks for its parts one by one, behind
// the names a part is waiting for; once the page is left, those of its
// names that no part waits for any more are dropped from the line, and the
// questions under way for them hold no turn.
//
// Quitting at any moment is safe: the lookups' threads touch nothing of Qt
// once the application object is gone (they may still be waiting on the
// resolver when the program ends).

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace ff {

// How long a request waits for its name at the most once the name is asked
// (its wait for a turn does not count): longer than the system's resolver
// takes to give up on a name (its tries, seconds apart, to each name
// server), asked a few times.
inline constexpr int kHostLookupWaitMs = 60000;

// How long a resolver that answers nothing at all is waited for, from the
// first question it left unanswered: a hotel's or a train's network just
// joined answers after some seconds (up to twenty), one that has gone
// never.
inline constexpr int kMostResolverSilenceMs = 25000;

// Starts looking up each name that is neither kept nor under way, behind
// the names that parts wait for, for the page `asker` (any pointer that
// tells it apart: its browser page) is about to show; returns at once.
// Any thread. The names the same asker looked up ahead for an earlier
// showing (a lower `showing`) are dropped from the line unless a part still
// waits for them or the new list names them too; a list for an earlier
// showing than one already given (the lists of one asker may come from
// several threads) is dropped at once. An empty list says the asker shows
// none of those pages any more.
void LookUpHosts(const QStringList& hosts, const void* asker = nullptr, quint64 showing = 0);

// What a lookup answered: the addresses (none when the name does not
// resolve), or nullopt when it has not answered in time or was given up.
using HostAnswer = std::optional<QList<QHostAddress>>;

// Calls `answered` once, on `context`'s thread (which must be the caller's)
// and never inside this call: with the name's addresses once its lookup
// answers (at once when they are kept), or with nullopt when it has not
// answered within `waitMs` of this call, or of its first question when the
// name waited for a turn. Nothing is called once `context`
// is gone, and nothing is called under the module's lock: `answered` may
// ask again. A name that a part its page is not painted without waits for
// (`blocksRendering`: a style sheet, font or script) is asked before those
// that pictures wait for. Once no one waits for a name that has not
// answered (its askers are gone) and no page looks it up ahead, it is
// dropped: its turn goes to the next name.
void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered,
                     bool blocksRendering = false);

// Tests put a resolver of their own in its place (an empty one puts the
// system's back); what was kept is dropped either way. It answers one
// question: the name's addresses (none: the name does not exist), or
// nullopt when no answer came (the question was dropped, or the resolver
// said to try again), after which the name may be asked again. Asked for
// kResolverProbe, it tells whether it answers at all: any answer does.
inline constexpr char kResolverProbe[] = ".";
using HostResolver = std::function<HostAnswer(const QString& host)>;
void SetHostResolver(HostResolver resolver);

// How long of the last `spanMs` milliseconds the resolver answered nothing
// at all (until it was taken to have gone): the time a page's names could
// not be answered, which a bound on a page's wait for its names does not
// count. Any thread.
qint64 ResolverSilentMs(qint64 spanMs);

// Tests: the module's clock moves on (what is kept ages).
void PassHostLookupTimeForTests(qint64 ms);

// Tests: how many questions are under way (each on a thread of its own;
// the resolver's now, not those for names dropped), how many of them hold
// a turn (asked lately, not answered yet), how many names wait for a turn,
// how many wait to hear whether the resolver answers at all, and how many
// threads the questions under way take of those the lookups may take.
struct HostLookupLoad {
    int running = 0;
    int asking = 0;
    int queued = 0;
    int unheard = 0;
    int threads = 0;
};
HostLookupLoad CurrentHostLookupLoad();

} // namespace ff
