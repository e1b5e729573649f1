#pragma once
// How every browser view of the program runs its pages.
//
// The pages the program shows come from outside (a listing site's page
// handed over by pagelift, converted records, imports) and are shown from
// local files. Left at the engine's defaults, a script of such a page can
// read any other local file (the settings file, the user's documents) and
// hand its text to a remote address. So, for a page shown from a local file:
// - its scripts make no requests of their own (XMLHttpRequest, fetch,
//   workers, pings, beacons), to local files or remote addresses alike;
// - it loads local files (pictures, style sheets, frames) only from its own
//   folder and the folders below it (a page saved with its resource folder);
// - its pictures, style sheets and fonts at remote addresses still load;
// - nothing it asks for (a picture, a frame, a link it follows) goes to this
//   machine's own addresses, where services trust whoever asks from here:
//   a name is judged by the addresses it resolves to, and every redirect
//   is judged again as a request of its own (a frame's or the page's before
//   it is followed); its remote pictures, style sheets, fonts and media are
//   fetched by the program, which follows their redirects itself and
//   connects only to the addresses it judged (fetched_part_scheme.h);
// - it has no WebRTC, whose sockets the request filter never sees.
// The engine's own switch for local files would block the page's own
// pictures too, and its switch for remote addresses the remote pictures,
// so the rules above are kept by a request filter on the page.

#include <QHostAddress>
#include <QList>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <optional>

class QWebEnginePage;

namespace ff {

// Puts the page under the rules above.
void KeepLocalFilesPrivate(QWebEnginePage* page);

// Whether a request of the given kind, made for a page whose top address is
// `page` (for a navigation of the top frame, the document that started it is
// `initiator`), breaks those rules (what the filter decides).
bool BlockedForLocalPage(const QUrl& page, const QUrl& request,
                         QWebEngineUrlRequestInfo::ResourceType kind, const QUrl& initiator = {});

// Where a request that the filter lets through is sent instead: for a
// page shown from a file, its remote pictures, style sheets, fonts, media
// and scripts go to the program's fetcher (fetched_part_scheme.h); empty
// when the engine fetches the request itself.
QUrl FetchedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind);

// Whether a frame's or the page's navigation, sent on by a redirect to
// `target`, is kept from going there while the page shows `shown`.
bool RedirectBlockedForLocalPage(const QUrl& shown, const QUrl& target);

// Tests stand a server on this machine in for a listing site: requests to
// that server (its scheme, host and port, as `siteServer` gives them) are
// taken for a site's from then on; false takes it back.
void TakeServerAsSite(const QUrl& siteServer, bool asSite = true);

// The addresses a request to `address` may go to: those its name resolves
// to (a literal address itself), when none of them is this machine's as
// IsThisMachine judges it; nullopt when the request is to be kept off. A
// server a test takes as a site's counts as outside.
std::optional<QList<QHostAddress>> OutsideAddressesOf(const QUrl& address);

// Whether a request to the address may reach this machine: "localhost" and
// its names, the loopback and "any" addresses, the machine's own name and
// the addresses of its network interfaces (IPv4 also written as IPv6), and
// any other name that resolves to one of them or that the resolver does not
// answer for in time (host_lookup.h). A name may end in the root's dot.
bool IsThisMachine(const QUrl& address);

} // namespace ff
