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
// - it loads local files (pictures, style sheets, scripts, frames) only from
//   its own saved parts: the folder NAME_files beside NAME.htm, as a browser
//   saves a page "complete". Not a file beside it or above it: a page
//   handed over lies in the user folder, with the record pages of every
//   import and the copies of earlier pages, and the engine lets a local
//   page's scripts read whatever local file it loads (a frame's text, a
//   picture's pixels), and then send it out as a picture's address. Only
//   plain files there are parts: a FIFO, a socket or a device is refused
//   unopened (an open FIFO would hold the engine, and the program's end),
//   and so is a file larger than any real page's part (kMostOwnPartBytes),
//   or one that would take one showing's own parts past what
//   no real page's parts weigh together (kMostOwnPartsBytes): the engine
//   would read it whole into the page's process. The program, not the
//   engine, opens every such part but a frame, as it was judged, without
//   waiting, and serves it (own_part_scheme.h) or lets the engine open it
//   through a link to the file it opened (judged_part_links.h): a FIFO
//   renamed over a part once it was judged is refused as well. A part that
//   grows after it
//   was judged reaches the engine cut to what was judged. Only a video or a
//   sound, which the engine reads by ranges as it plays, may be larger: a
//   part asked for as media counts as one by its name and first bytes (the
//   engine asks for a track's captions as media too, and reads them whole),
//   and reaches the engine only by ranges (streamed_media.h);
// - its remote pictures, style sheets, fonts, media and scripts still load:
//   the program fetches them (fetched_part_scheme.h), from the very
//   addresses it looked up and found outside this machine, following each
//   redirect itself, so nothing reaches this machine's own services, which
//   trust whoever asks from here;
// - it opens nothing on the network as a document of its own: no remote
//   frame (the engine would look such an address up again itself, and a
//   name may answer otherwise the second time; a saved page needs no live
//   frame to be captured), and no navigation of its own, wherever it goes,
//   takes its place (file_page_navigation.h); the address box still opens
//   any site;
// - it has no WebRTC, whose sockets the request filter never sees.
// A document the page makes for itself (a blob: page) is held to the same
// rules (file_page_document.h), and so are its frames, whatever their
// address.
// The engine's own switch for local files would block the page's own
// pictures too, and its switch for remote addresses the remote pictures,
// so the rules above are kept by a request filter on the page, which
// decides every request at once: nothing it does waits on the network.
// What the filter lets a page load, its scripts may read: only its own
// parts, which are the page's as much as its markup is.
//
// As a file page's navigation starts, its file is read once, off the
// window's thread: the hosts it names are looked up together, and its
// WebRTC guard learns whether the markup can make frames. Its parts wait
// for their names as long as the resolver takes; the page is captured
// without waiting for them past a bound (capture_moment.h).

#include "common/saved_page_parts.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>

class QWebEnginePage;

namespace ff {

// Puts the page under the rules above.
void KeepLocalFilesPrivate(QWebEnginePage* page);

// Whether a request of the given kind, made for a page whose top address is
// `page` (a page shown from a file or a document one made, as
// file_page_document.h tells; for a navigation of the top frame, the
// document that started it is `initiator`), breaks those rules (what the
// filter decides).
bool BlockedForLocalPage(const QUrl& page, const QUrl& request,
                         QWebEngineUrlRequestInfo::ResourceType kind, const QUrl& initiator = {});

// Where a request that the filter lets through is sent instead: for a
// page shown from a file, its remote pictures, style sheets, fonts, media
// and scripts go to the program's fetcher (fetched_part_scheme.h); empty
// when the engine fetches the request itself.
QUrl FetchedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind);

// Where a page's own video or sound is sent instead: the program's address
// that streams it (streamed_media.h); empty for any other request.
QUrl StreamedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind);

} // namespace ff
