#pragma once
// Whether an address a page shown from a file asks for may reach this
// machine, where services trust whoever asks from here (a database server,
// another program's web interface). A name is judged by the addresses it
// resolves to: any name may stand for this machine (an alias in the hosts
// file, a DNS name that points here). What the program then fetches goes to
// the very addresses judged (checked_fetch.h), so a name that resolves
// elsewhere the next time reaches nothing here.

#include <QHostAddress>
#include <QList>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

namespace ff {

// Whether the address is this machine's: loopback, "any", an address of one
// of its network interfaces, also IPv4 written as IPv6.
bool IsOwnAddress(const QHostAddress& ip);

// Whether the address plainly reaches this machine, without looking its name
// up: "localhost" and its names, the machine's own name, or one of its own
// addresses written out. A name may end in the root's dot. False for a
// local file and for a server a test takes as a site's.
bool PlainlyThisMachine(const QUrl& address);

// Calls `judged` once, on `context`'s thread, with the addresses a request
// to `address` may go to (its name's, or the address itself) when none of
// them is this machine's; with nullopt when the request is to be kept off:
// an address of this machine among them, no address, or a name that did
// not answer within `waitMs` of its lookup's start (host_lookup.h). A
// server a test takes as a site's counts as outside.
void JudgeAddress(const QUrl& address, QObject* context, int waitMs,
                  std::function<void(std::optional<QList<QHostAddress>>)> judged);

// Tests stand a server on this machine in for a listing site: requests to
// that server (its scheme, host and port, as `siteServer` gives them) are
// taken for a site's from then on; false takes it back.
void TakeServerAsSite(const QUrl& siteServer, bool asSite = true);

} // namespace ff
