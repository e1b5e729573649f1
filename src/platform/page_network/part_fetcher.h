#pragma once
// Fetches the remote parts of pages shown from a file on a thread of its
// own, so that no lookup, connection, answer or body of a shown page waits
// on the window's thread, or makes it wait: each part goes through the
// checked fetch (checked_fetch.h) and the program's cache
// (fetched_part_cache.h), and its body is handed to the engine as it comes
// (part_stream.h).
//
// Like a browser, it keeps a set of connections for each site by its name
// (not only by the address the name stands for, which many sites share),
// and sends a page's style sheets, fonts and scripts ahead of its pictures,
// of which it keeps only so many in flight as the link carries
// (picture_pace.h), at most six at a site, as a browser's loader does. A
// part that has brought nothing for a while (no head, no packet's worth of
// its body: a site that hangs, one that drips a byte now and then, a dead
// server) has stalled: it keeps its connection, the site may yet send the
// rest, but no longer holds a turn another site's pictures wait for. A part
// that is arriving, however slowly, is kept until it ends: it is given up
// only when the site has sent no packet's worth for kPartIdleMs once its
// request has gone out (the wait for its name, for a turn and for a
// connection does not count, nor a time in which the link brought other
// parts' bytes: link_activity.h), when its name has no address, or when it
// is a style sheet, font or script whose name has not answered by its
// page's capture bound (GiveUpRenderingPartsWaitingForNames). What keeps a
// page quick on a bad network is the capture's own rule (capture_moment.h),
// never dropping a part the network can still deliver. A fetch waits for
// its name before it takes one of the turns that bound the fetches out at
// once, so that names that never answer hold no turn.
//
// The thread and everything on it end with the application object: quitting
// in the middle of a page's load ends cleanly.

#include "platform/page_network/checked_fetch.h"
#include "platform/page_network/fetched_part_cache.h"
#include "platform/page_network/part_stream.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

namespace ff {

// One part: made on the window's thread, then moved to the fetch thread,
// where it runs and ends itself once it has told how it went.
class PartFetch final : public QObject {
    Q_OBJECT
public:
    // `kept`: what the program's cache said of the request
    // (ConsultFetchedParts), which has nothing fresh for it; `page`: the
    // address of the page shown from a file that wants it.
    PartFetch(const FetchedPartCache::Consulted& kept, CheckedFetch::Headers headers, bool blocksRendering,
              QUrl page, std::shared_ptr<PartBuffer> body);
    ~PartFetch() override;

    // Starts it on the fetch thread; its signals come to the asker's thread.
    void start();

    const QUrl& page() const { return page_; }
    // Gives the fetch up when its page is not painted without it and its
    // name has still not answered (fetch thread).
    void giveUpIfRenderingAndWaitingForName();

    // The fetch thread's turns: fetches at once are bounded (fetch thread).
    void turnGiven() { turn_ = true; }
    void fetchInTurn();
    bool blocksRendering() const { return blocksRendering_; }
    bool hasTurn() const { return turn_; }
    // Whether it has a turn but brings nothing, and so holds none of the
    // turns others wait for.
    bool stalled() const { return stalled_; }
    // The site whose connections it takes (by its name, or its address).
    const QString& turnSite() const { return turnSite_; }

signals:
    // Its content type: the body is coming into the buffer.
    void answered(const QByteArray& contentType);
    // The buffer has more, or has ended.
    void more();
    void refused(ff::FetchRefusal why);

private:
    void run();
    void askTurn();
    void fetch();
    void serveKept(const QByteArray& contentType, const QByteArray& body);
    void finish();
    void fail(FetchRefusal why);
    void stallNow();
    void comesOn();

    CheckedFetch::Headers headers_;
    bool blocksRendering_;
    QUrl page_;
    std::shared_ptr<PartBuffer> body_;
    QByteArray kept_; // what the cache keeps of the body as it comes
    bool keeping_ = false;
    bool registered_ = false;
    bool waitingForName_ = false; // for its name, before it asks for a turn
    bool over_ = false;           // it has told how it went
    bool asked_ = false; // has asked for a turn to fetch
    bool turn_ = false;  // has it
    bool stalled_ = false; // has it, and brought nothing for a while
    QTimer stall_{this};   // runs while it has it and brings bytes
    QString turnSite_;
    QUrl fetchFrom_;     // where it is fetched from (past the redirects kept)
    QString site_;       // whose connections it holds while it fetches
    CheckedFetch::Headers validators_; // what the cache keeps of it, to ask whether it still stands
    CheckedFetch* fetch_ = nullptr;
};

// How long a shown page's part may bring nothing at all once asked of the
// site, while nothing came over the link for any other part either, before
// it is given up. A web server or proxy closes a connection that has gone
// quiet for about a minute itself (the usual send and read time-outs), so
// a site silent that long on a quiet link has gone; the engine's own
// network would wait on the system's TCP time-outs instead, minutes,
// holding one of the site's six connections all the while. A part that
// brings only a byte now and then is no more alive than a silent one: it
// too is given up, so that the page's load ends (a picture that trickles in
// over a slow link brings packets). The capture does not wait for any of
// it.
inline constexpr int kPartIdleMs = 60000;

// What the program's cache holds for a request of `address`: a fresh answer
// (after the redirects it keeps), or where to fetch it from and what to ask
// with. Any thread: a page shown again takes its parts from here at once.
FetchedPartCache::Consulted ConsultFetchedParts(const QUrl& address, const CheckedFetch::Headers& headers);

// The capture of the page at `page` can wait no longer for its markup to
// be read: its style sheets, fonts and scripts that still wait for their
// names are given up, so that the markup is read without them (its pictures
// wait on). Any thread; returns at once.
void GiveUpRenderingPartsWaitingForNames(const QUrl& page);

// Tests: the cache is emptied.
void ForgetFetchedPartsForTests();

} // namespace ff
