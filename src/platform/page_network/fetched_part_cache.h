#pragma once
// The program's cache of the remote parts it fetches for pages shown from a
// file, kept in memory as a browser's memory cache is: a page shown again
// (the next record page, a capture after an edit) takes its pictures and
// style sheets from here, as long as their site's cache headers let it.
//
// It keeps what a private browser cache may keep (RFC 9111): an answer the
// site does not forbid storing ("no-store", "Vary: *") is fresh for its
// "max-age", else until its "Expires", else for a tenth of the time since it
// was last modified; a stale one that names its version ("ETag",
// "Last-Modified") is asked for again with it, and a "not modified" answer
// makes it fresh again. Entries are found by the site's address (never the
// number a request went to) and the request headers the answer varies by.
// The cache is bounded in bytes; the least recently used entries go first.

#include <QByteArray>
#include <QCache>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace ff {

class FetchedPartCache {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // The answer's header named (without case); empty when it has none.
    using AnswerHeader = std::function<QByteArray(const QByteArray& name)>;

    struct Entry {
        QByteArray contentType;
        QByteArray body;
        qint64 freshUntilMs = 0; // on the cache's clock
        QByteArray etag;
        QByteArray lastModified;
        Headers varied; // the request's headers the answer varies by, as they were
    };

    explicit FetchedPartCache(qint64 mostBytes = 64 * 1024 * 1024, qint64 mostEntryBytes = 8 * 1024 * 1024);

    // The entry for a request of `address` with `requestHeaders`, fresh or
    // not; null when there is none.
    const Entry* find(const QUrl& address, const Headers& requestHeaders);
    bool isFresh(const Entry& entry) const;

    // Whether an answer of `bodySize` bytes (-1: not known yet) may be kept.
    bool storable(const AnswerHeader& header, qint64 bodySize) const;
    // Keeps a success answer (when storable).
    void store(const QUrl& address, const Headers& requestHeaders, const QByteArray& contentType,
               const AnswerHeader& header, const QByteArray& body);
    // A "not modified" answer to the entry's validators: fresh again.
    void refresh(const QUrl& address, const Headers& requestHeaders, const AnswerHeader& header);

    // The headers that ask the site whether the entry is still its version.
    static Headers validators(const Entry& entry);

    // Tests move the cache's clock on.
    void passTimeForTests(qint64 ms) { offsetMs_ += ms; }

private:
    qint64 nowMs() const;
    // How long an answer stays fresh, from its headers.
    qint64 lifetimeMs(const AnswerHeader& header) const;

    QCache<QString, Entry> entries_;
    qint64 mostEntryBytes_;
    qint64 offsetMs_ = 0;
};

} // namespace ff
