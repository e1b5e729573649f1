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
// and sends a page's style sheets, fonts and scripts ahead of its pictures.

#include "platform/page_network/checked_fetch.h"
#include "platform/page_network/part_stream.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <memory>

namespace ff {

// One part: made on the window's thread, then moved to the fetch thread,
// where it runs and ends itself once it has told how it went.
class PartFetch final : public QObject {
    Q_OBJECT
public:
    PartFetch(QUrl address, CheckedFetch::Headers headers, bool blocksRendering, std::shared_ptr<PartBuffer> body);

    // Starts it on the fetch thread; its signals come to the asker's thread.
    void start();

signals:
    // Its content type: the body is coming into the buffer.
    void answered(const QByteArray& contentType);
    // The buffer has more, or has ended.
    void more();
    void refused(ff::FetchRefusal why);

private:
    void run();
    void serveKept(const QByteArray& contentType, const QByteArray& body);
    void finish();

    QUrl address_;
    CheckedFetch::Headers headers_;
    bool blocksRendering_;
    std::shared_ptr<PartBuffer> body_;
    QByteArray kept_; // what the cache keeps of the body as it comes
    bool keeping_ = false;
    CheckedFetch* fetch_ = nullptr;
};

// How long a shown page's part may bring nothing before it is given up:
// the page's load, and so its capture, waits no longer for it.
inline constexpr int kPartIdleMs = 4000;

} // namespace ff
