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

// How long a part of a page waits for its name's first answer, at most.
inline constexpr int kHostLookupWaitMs = 10000;

// Starts looking up each name that is neither kept nor under way; returns
// at once.
void LookUpHosts(const QStringList& hosts);

// What a lookup answered: the addresses (none when the name does not
// resolve), or nullopt when it has not answered in time.
using HostAnswer = std::optional<QList<QHostAddress>>;

// Calls `answered` once, on `context`'s thread and never inside this call:
// with the name's addresses once its lookup answers (at once when they are
// kept), or with nullopt when it has not answered within `waitMs` of its
// start or was given up (GiveUpSlowLookups). Nothing is called once
// `context` is gone.
void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered);

// The page that named the names has been read, and its capture should wait
// for no name that has not answered by now: the lookups that have run for
// `graceMs` or longer are given up (those waiting for them get nullopt, and
// so do later requests, until the name answers after all); younger ones are
// given up once they reach that age.
void GiveUpSlowLookups(int graceMs);

// Tests put a resolver of their own in its place (an empty one puts the
// system's back); what was kept is dropped either way.
using HostResolver = std::function<QList<QHostAddress>(const QString& host)>;
void SetHostResolver(HostResolver resolver);

} // namespace ff
