#pragma once
// The addresses a host name stands for, as the system's resolver gives them
// (the hosts file, then DNS). Nothing here waits: each name is looked up on
// a thread of its own, and whoever needs the answer is called back on its
// own thread once it comes, or once it is no longer worth waiting for. What
// was found is kept a while, so the next requests to that name wait for
// nothing; a page's names are looked up together as soon as it is taken,
// before the browser asks for its parts one by one.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace ff {

// How long a request waits for its name's first answer, at most.
inline constexpr int kHostLookupWaitMs = 10000;
// How long a page's part waits for it at the least: a resolver that answers
// at all answers within this, as a rule.
inline constexpr int kLeastLookupPatienceMs = 150;

// Starts looking up each name that is neither kept nor under way; returns
// at once.
void LookUpHosts(const QStringList& hosts);

// What a lookup answered: the addresses (none when the name does not
// resolve), or nullopt when it has not answered in time.
using HostAnswer = std::optional<QList<QHostAddress>>;

// Calls `answered` once, on `context`'s thread and never inside this call:
// with the name's addresses once its lookup answers (at once when they are
// kept), or with nullopt when it has not answered within `waitMs` of its
// start. Nothing is called once `context` is gone.
void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered);

// How long a page's part waits for its name's first answer: a few times as
// long as the resolver's recent answers took, kLeastLookupPatienceMs at the
// least, kHostLookupWaitMs at the most. A resolver that answers slowly
// makes a page's parts wait longer from its next answers on; one that does not
// answer at all (a hotel's or an office's broken network) holds a page and
// its capture no longer than that.
int LookupPatienceMs();

// Tests put a resolver of their own in its place (an empty one puts the
// system's back); what was kept is dropped either way.
using HostResolver = std::function<QList<QHostAddress>(const QString& host)>;
void SetHostResolver(HostResolver resolver);

} // namespace ff
