#pragma once
// A page's own parts that the engine reads whole (its pictures, style
// sheets, scripts, fonts, captions), opened by the program and handed to the
// engine.
//
// The page's request filter judges a part by its kind and size without
// opening it (page_settings.h); were the engine then to open the file at
// that path itself, whatever lay there by then would be opened: a FIFO
// renamed over the file in between holds the engine's open on a thread the
// engine joins as the program ends, and the program never ends. So the
// filter sends each such part on to an address of ours
// ("fferry-part:///.../NAME_files/site.css" for the file's address), and the
// program opens the very file judged without waiting and without following
// a link (OpenJudgedPartFile), and gives the engine no more of it than was
// judged: a file that grew since reaches the engine cut to its last judged
// bytes. The address keeps the file's path, so that addresses relative to a
// style sheet (its pictures, fonts and imports) come to the program the same
// way, and are judged as the page's own parts are.
//
// A frame stays the file's own address: its document is the page's, which
// the page's scripts and the capture reach as their own. A picture, a font
// or a track's captions asked for at the file's own address the engine
// opens itself, through a link of the program's to the file the filter
// opened as judged (judged_part_links.h): quicker than a job of the
// program's each, and the engine takes captions only from a local file's
// address. What a style sheet served here names is served here too: the
// engine follows no redirect from this address to a local file.

#include "platform/page_network/streamed_media.h"

#include <QUrl>

class QWebEngineProfile;

namespace ff {

// The program's address for a page's own part at the local address `file`,
// and back; empty for any other address.
QUrl OwnPartAddress(const QUrl& file);
QUrl FileOfOwnPart(const QUrl& address);
bool IsOwnPartAddress(const QUrl& address);
// The address with the scheme `to` for `from` (the file's scheme, or one of
// the program's for a page's own parts); empty for another scheme.
QUrl PartAddressSwapped(const QUrl& address, const char* from, const char* to);

// A page's own part its request filter judged: the file, and how many of
// its bytes the engine may read whole, or kByRanges for a video or a sound
// (streamed_media.h).
struct JudgedPart {
    static constexpr qint64 kByRanges = -1;
    JudgedPartFile file;
    qint64 bytes = kByRanges;
};

// The page's request filter found the file at `address` (the program's
// address for it, of this scheme or the streamed media's) to be the page's
// own part: the program then hands it to the engine as `part` says. The
// window's thread only, as the filter and the program's handlers run there.
void ServeJudgedPart(const QUrl& address, const JudgedPart& part);
// What the filter said of the address; none when it said nothing.
const JudgedPart* FindJudgedPart(const QUrl& address);

// Makes the engine know one of the program's schemes for a page's own parts
// (this one, the streamed media's): addresses with a path, the file's; a
// font, or a part the page asks for with "crossorigin", is fetched in CORS
// mode; and a security policy the page sets names the page's own addresses,
// not the program's. Runs as the application object is made, before the
// engine starts.
void RegisterPagePartScheme(const char* name);

// Makes the profile's pages get the program's addresses for their own parts
// from the program (once per profile).
void ServeOwnParts(QWebEngineProfile* profile);

} // namespace ff
