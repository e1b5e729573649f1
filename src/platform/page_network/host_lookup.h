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
// questions meanwhile (a resolver that answers nothing is not asked the
// same again); so is a name whose resolver said to try again. A few
// questions at most: a name none of whose questions were answered has no
// address. A name the resolver says does not exist is not asked again.
//
// A name found is kept a minute, a name that found nothing a few seconds
// (the network may be back). A page's names are looked up ahead as soon as
// it is taken, before the browser asks for its parts one by one, behind
// the names a part is waiting for.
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

// Starts looking up each name that is neither kept nor under way, behind
// the names that parts wait for; returns at once.
void LookUpHosts(const QStringList& hosts);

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
// that pictures wait for.
void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered,
                     bool blocksRendering = false);

// Tests put a resolver of their own in its place (an empty one puts the
// system's back); what was kept is dropped either way. It answers one
// question: the name's addresses (none: the name does not exist), or
// nullopt when no answer came (the question was dropped, or the resolver
// said to try again), after which the name may be asked again.
using HostResolver = std::function<HostAnswer(const QString& host)>;
void SetHostResolver(HostResolver resolver);

// Tests: the module's clock moves on (what is kept ages).
void PassHostLookupTimeForTests(qint64 ms);

// Tests: how many questions are under way (each on a thread of its own),
// how many of them hold a turn (asked lately, not answered yet), and how
// many names wait for a turn.
struct HostLookupLoad {
    int running = 0;
    int asking = 0;
    int queued = 0;
};
HostLookupLoad CurrentHostLookupLoad();

} // namespace ff
