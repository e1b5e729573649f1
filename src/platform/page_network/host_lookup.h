#pragma once
// The addresses a host name stands for, as the system's resolver gives them
// (the hosts file, then DNS). Nothing here waits: names are looked up on
// threads of the module's own, and whoever needs an answer is called back
// on its own thread once the resolver has given it. A part waits for the
// resolver's own answer, however slow, as the engine's own network would: a
// resolver that answers in 300 ms is waited for, one that never answers
// gives up by itself (the system's resolver tries a few times, seconds
// apart). What keeps a page's capture quick on such a network is a bound on
// the capture (capture_moment.h), never one on the name.
//
// A name found is kept a minute, a name that found nothing a few seconds
// (the network may be back). A page's names are looked up together as soon
// as it is taken, before the browser asks for its parts one by one; those
// lookups run a bounded number at a time, behind the names a part is
// waiting for, so that a page naming thousands of hosts costs bounded work.
// A name a part waits for is looked up at once, whatever number of names
// that never answer are pending (up to a bound of a thousand running).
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

// How long a request waits for its name at the most: longer than the
// system's resolver takes to give up on a name (its tries, seconds apart,
// to each name server).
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
// answered within `waitMs` of this call. Nothing is called once `context`
// is gone, and nothing is called under the module's lock: `answered` may
// ask again.
void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered);

// Tests put a resolver of their own in its place (an empty one puts the
// system's back); what was kept is dropped either way.
using HostResolver = std::function<QList<QHostAddress>(const QString& host)>;
void SetHostResolver(HostResolver resolver);

// Tests: the module's clock moves on (what is kept ages).
void PassHostLookupTimeForTests(qint64 ms);

// Tests: how many lookups are running on a thread, and how many wait for
// one.
struct HostLookupLoad {
    int running = 0;
    int queued = 0;
};
HostLookupLoad CurrentHostLookupLoad();

} // namespace ff
