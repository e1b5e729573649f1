/*
 * An in-memory HTTP cache that `store` and `storeRedirect` fill, keyed by the address without its
 * fragment and matched on the request headers named by Vary. `consult` follows fresh kept
 * redirects for a bounded number of hops. It stops at a fresh answer, or at a stale one whose
 * validators it returns, or at an address with nothing kept. `refresh` renews an entry after a
 * "not modified" answer. Lifetimes come from Cache-Control, then Expires, then a Last-Modified
 * heuristic, measured on a steady clock plus the tests' offset; QCache evicts by cost, the body
 * size.
 */
#include "platform/page_network/fetched_part_cache.h"

#include <QDateTime>
#include <QTimeZone>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <optional>

namespace ff {

namespace {

// A heuristic freshness is at most this long, however old the answer.
constexpr qint64 kMostHeuristicMs = 24LL * 60 * 60 * 1000;
// Redirects followed within the cache for one request, as the fetch does.
constexpr int kMostKeptRedirects = 10;

// The site never sees the fragment, so "a.css#x" and "a.css" share one entry.
QString KeyOf(const QUrl& address) { return address.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded); }

// The "Cache-Control" directive named, when the answer gives it: its value
// (empty for one without).
std::optional<QByteArray> Directive(const FetchedPartCache::AnswerHeader& header, const QByteArray& name)
{
    // Each comma part is matched by its name before any '=', without case, and the first match
    // wins. For example `max-age="60"` gives 60 without its quotes, and a bare `no-cache` gives an
    // empty value that still counts as present.
    for (const QByteArray& part : header("Cache-Control").split(',')) {
        const QByteArray directive = part.trimmed();
        const qsizetype equals = directive.indexOf('=');
        if ((equals < 0 ? directive : directive.left(equals)).trimmed().toLower() == name) {
            QByteArray value = equals < 0 ? QByteArray() : directive.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); invalid when it is none.
QDateTime HttpDate(const QByteArray& text)
{
    // Only the fixed-date form is read, with C-locale day and month names, and any other form
    // stays invalid. The zone is set to UTC afterwards because "GMT" is matched only as literal
    // text.
    QDateTime when = QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    when.setTimeZone(QTimeZone::utc());
    return when;
}

// The request's headers that the answer varies by; nullopt when it varies
// by everything ("*").
std::optional<FetchedPartCache::Headers> Varied(const FetchedPartCache::AnswerHeader& header,
                                                const FetchedPartCache::Headers& requestHeaders)
{
    FetchedPartCache::Headers varied;
    for (const QByteArray& part : header("Vary").split(',')) {
        const QByteArray name = part.trimmed().toLower();
        if (name == "*")
            return std::nullopt;
        if (name.isEmpty())
            continue;
        QByteArray value;
        // A header the request did not send is remembered as empty, so it later matches only a
        // request that also lacks it or sends it empty; with duplicates, the last value wins.
        for (const auto& [key, sent] : requestHeaders) {
            if (key.toLower() == name)
                value = sent;
        }
        varied.append({name, value});
    }
    return varied;
}

bool SameVaried(const FetchedPartCache::Headers& varied, const FetchedPartCache::Headers& requestHeaders)
{
    // An entry that varies by nothing matches every request.
    return std::all_of(varied.begin(), varied.end(), [&](const auto& kept) {
        QByteArray value;
        for (const auto& [key, sent] : requestHeaders) {
            if (key.toLower() == kept.first)
                value = sent;
        }
        return value == kept.second;
    });
}

} // namespace

FetchedPartCache::FetchedPartCache(qint64 mostBytes, qint64 mostEntryBytes)
    : entries_(mostBytes), mostEntryBytes_(mostEntryBytes)
{
}

qint64 FetchedPartCache::nowMs() const
{
    using namespace std::chrono;
    // A steady clock keeps freshness unaffected by changes to the wall clock.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + offsetMs_;
}

const FetchedPartCache::Entry* FetchedPartCache::find(const QUrl& address, const Headers& requestHeaders)
{
    // QCache's lookup also marks the entry most recently used, which delays its eviction.
    const Entry* entry = entries_.object(KeyOf(address));
    return entry && SameVaried(entry->varied, requestHeaders) ? entry : nullptr;
}

bool FetchedPartCache::isFresh(const Entry& entry) const { return nowMs() < entry.freshUntilMs; }

qint64 FetchedPartCache::lifetimeMs(const AnswerHeader& header, bool heuristic) const
{
    // With "no-cache" the entry is kept stale from the start, so every use revalidates it.
    if (Directive(header, "no-cache"))
        return 0;
    const qint64 age = header("Age").trimmed().toLongLong() * 1000;
    // max-age overrides Expires, less the time already spent in caches. For example, max-age=60
    // with Age: 20 gives 40000 ms, and a max-age that is not a number gives 0.
    if (const auto maxAge = Directive(header, "max-age")) {
        bool number = false;
        const qint64 seconds = maxAge->toLongLong(&number);
        return number ? std::max<qint64>(seconds * 1000 - age, 0) : 0;
    }
    const QDateTime sent = HttpDate(header("Date"));
    // For example, Date 12:00:00 with Expires 12:10:00 and Age 0 gives 600000 ms.
    const QDateTime date = sent.isValid() ? sent : QDateTime::currentDateTimeUtc();
    if (const QByteArray expires = header("Expires"); !expires.isEmpty()) {
        const QDateTime until = HttpDate(expires); // an invalid date means already expired
        return until.isValid() ? std::max<qint64>(date.msecsTo(until) - age, 0) : 0;
    }
    const QDateTime modified = HttpDate(header("Last-Modified"));
    if (heuristic && modified.isValid())
        return std::clamp<qint64>(modified.msecsTo(date) / 10 - age, 0, kMostHeuristicMs);
    return 0;
}

bool FetchedPartCache::storable(const AnswerHeader& header, qint64 bodySize) const
{
    // Request headers are irrelevant here, so empty ones only test for "Vary: *". A size of -1
    // passes the size check.
    if (bodySize > mostEntryBytes_ || Directive(header, "no-store") || !Varied(header, {}))
        return false;
    // An answer with no lifetime is kept only if it has a validator that makes revalidation
    // possible.
    return lifetimeMs(header) > 0 || !header("ETag").isEmpty() || !header("Last-Modified").isEmpty();
}

void FetchedPartCache::store(const QUrl& address, const Headers& requestHeaders, const QByteArray& contentType,
                             const AnswerHeader& header, const QByteArray& body)
{
    const std::optional<Headers> varied = Varied(header, requestHeaders);
    if (!varied || !storable(header, body.size()))
        return;
    auto* entry = new Entry{contentType, body, nowMs() + lifetimeMs(header), header("ETag"), header("Last-Modified"),
                            *varied};
    // The cost is at least 1, so an empty body still counts toward the bound. A new entry under
    // the same key replaces the old one.
    entries_.insert(KeyOf(address), entry, std::max<qint64>(body.size(), 1));
}

void FetchedPartCache::storeRedirect(const QUrl& address, const Headers& requestHeaders, int status,
                                     const AnswerHeader& header, const QUrl& target)
{
    // Only a permanent redirect may be kept by the heuristic rule; a
    // temporary one needs a lifetime of its own.
    const qint64 lifetime = lifetimeMs(header, status == 301 || status == 308);
    const std::optional<Headers> varied = Varied(header, requestHeaders);
    // Unlike an answer, a redirect carries no validators, so it is kept only with a positive
    // lifetime.
    if (!target.isValid() || lifetime <= 0 || !varied || Directive(header, "no-store"))
        return;
    auto* entry = new Entry{{}, {}, nowMs() + lifetime, {}, {}, *varied, target.adjusted(QUrl::RemoveFragment)};
    entries_.insert(KeyOf(address), entry, 1);
}

FetchedPartCache::Consulted FetchedPartCache::consult(const QUrl& address, const Headers& requestHeaders)
{
    Consulted consulted;
    consulted.fetchFrom = address.adjusted(QUrl::RemoveFragment);
    for (int hop = 0; hop <= kMostKeptRedirects; ++hop) {
        const Entry* entry = find(consulted.fetchFrom, requestHeaders);
        if (!entry)
            break;
        const bool fresh = isFresh(*entry);
        // The next lookup uses the redirect's target, so `fetchFrom` ends at the last address
        // reached by fresh redirects.
        if (entry->redirectTo.isValid()) {
            // A stale redirect is asked for again, as it stands.
            if (!fresh)
                break;
            consulted.fetchFrom = entry->redirectTo;
            continue;
        }
        if (fresh)
            consulted.fresh = *entry;
        else
            consulted.validators = validators(*entry);
        break;
    }
    return consulted;
}

void FetchedPartCache::refresh(const QUrl& address, const Headers& requestHeaders, const AnswerHeader& header)
{
    Entry* entry = entries_.object(KeyOf(address));
    // The entry is found by the address itself, with no redirects followed.
    if (!entry || !SameVaried(entry->varied, requestHeaders))
        return;
    if (Directive(header, "no-store")) {
        entries_.remove(KeyOf(address));
        return;
    }
    // Only the lifetime and the ETag come from the new answer; the kept Last-Modified and body
    // stay.
    entry->freshUntilMs = nowMs() + lifetimeMs(header);
    if (const QByteArray etag = header("ETag"); !etag.isEmpty())
        entry->etag = etag;
}

FetchedPartCache::Headers FetchedPartCache::validators(const Entry& entry)
{
    Headers headers;
    if (!entry.etag.isEmpty())
        headers.append({"If-None-Match", entry.etag});
    if (!entry.lastModified.isEmpty())
        headers.append({"If-Modified-Since", entry.lastModified});
    return headers;
}

} // namespace ff
