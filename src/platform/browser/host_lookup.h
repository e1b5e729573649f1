#pragma once
// The addresses a host name stands for, as the system's resolver gives them
// (the hosts file, then DNS). The request filter must decide at once, on the
// thread that shows the pages, so a name is looked up on a thread of its own
// and waited for only a bounded time; what was found is kept a while, so the
// next requests to that name wait for nothing.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace ff {

// How long a request waits for its name's first lookup. A name not answered
// by then counts as not known (the filter then keeps the request off).
inline constexpr int kHostLookupWaitMs = 3000;

// The addresses `host` resolves to (none when it does not resolve), or
// nullopt when the lookup has not answered within `waitMs` of its start.
std::optional<QList<QHostAddress>> AddressesOfHost(const QString& host, int waitMs = kHostLookupWaitMs);

// Tests put a resolver of their own in its place (an empty one puts the
// system's back); what was kept is dropped either way.
using HostResolver = std::function<QList<QHostAddress>(const QString& host)>;
void SetHostResolver(HostResolver resolver);

} // namespace ff
