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
// An answer that came after redirects is kept under the address it came
// from; a redirect itself is kept only for as long as its own headers say
// (or, for a permanent one, its heuristic freshness), so that an address
// that sends the browser elsewhere is asked again once that has passed.
// The cache is bounded in bytes; the least recently used entries go first.
// One thread at a time: the fetcher guards it.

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
        QUrl redirectTo; // a kept redirect: where it sends the request (no body)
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
    // Keeps a redirect (status 301, 302, 303, 307 or 308) from `address` to
    // `target`, when its headers let it be kept.
    void storeRedirect(const QUrl& address, const Headers& requestHeaders, int status, const AnswerHeader& header,
                       const QUrl& target);
    // What the cache holds for a request: the fresh answer, after any fresh
    // redirects it keeps, or where to ask the site and the validators of a
    // stale answer kept for that address.
    struct Consulted {
        std::optional<Entry> fresh;
        QUrl fetchFrom;
        Headers validators;
    };
    Consulted consult(const QUrl& address, const Headers& requestHeaders);
    // A "not modified" answer to the entry's validators: fresh again.
    void refresh(const QUrl& address, const Headers& requestHeaders, const AnswerHeader& header);

    // The headers that ask the site whether the entry is still its version.
    static Headers validators(const Entry& entry);

    void clear() { entries_.clear(); }

    // Tests move the cache's clock on.
    void passTimeForTests(qint64 ms) { offsetMs_ += ms; }

private:
    qint64 nowMs() const;
    // How long an answer stays fresh, from its headers; without a lifetime
    // of their own, a tenth of its age since last modified where the answer
    // may be kept by that rule.
    qint64 lifetimeMs(const AnswerHeader& header, bool heuristic = true) const;

    QCache<QString, Entry> entries_;
    qint64 mostEntryBytes_;
    qint64 offsetMs_ = 0;
};

} // namespace ff
