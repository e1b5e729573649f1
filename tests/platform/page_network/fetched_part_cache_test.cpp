// The program's cache of a file page's remote parts keeps what a private
// browser cache may keep, for as long as the site's headers say.
#include "platform/page_network/fetched_part_cache.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace ff {
namespace {

using Headers = FetchedPartCache::Headers;

// An answer's headers, looked up without case.
FetchedPartCache::AnswerHeader Answer(QHash<QByteArray, QByteArray> headers)
{
    // The lambda owns its copy of the headers and scans them all, so a name matches in any letter
    // case; if two keys differ only in case, whichever the hash iterates first wins.
    return [headers = std::move(headers)](const QByteArray& name) {
        for (auto header = headers.cbegin(); header != headers.cend(); ++header) {
            if (header.key().compare(name, Qt::CaseInsensitive) == 0)
                return header.value();
        }
        // A header that is absent reads as an empty array, the same as one sent with an empty
        // value.
        return QByteArray();
    };
}

// The C locale keeps the day and month names in English whatever the machine's locale is, and the
// conversion to UTC makes the literal 'GMT' true.
QByteArray HttpDate(const QDateTime& when)
{
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

const QUrl photo(QStringLiteral("https://img1.photos-example.com/12/front.jpg"));

TEST(FetchedPartCache, AnAnswerIsKeptAsLongAsItsHeadersSay)
{
    // The Expires, Date and Last-Modified values are all built from this one moment, so the gaps
    // between them are exact.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct {
        const char* what;
        QHash<QByteArray, QByteArray> headers;
        bool kept;
        // Worked values: max-age 3600 less Age 600 leaves 3000 s, and a Last-Modified 10000 s
        // before Date gives a tenth of that, 1000 s.
        qint64 freshMs; // how long it is fresh for, about
    } cases[] = {
        {"max-age", {{"Cache-Control", "public, max-age=3600"}}, true, 3600 * 1000},
        {"max-age less its age", {{"Cache-Control", "max-age=3600"}, {"Age", "600"}}, true, 3000 * 1000},
        {"Expires", {{"Expires", HttpDate(now.addSecs(600))}, {"Date", HttpDate(now)}}, true, 600 * 1000},
        {"max-age over Expires", {{"Cache-Control", "max-age=60"}, {"Expires", HttpDate(now.addDays(1))}}, true,
         60 * 1000},
        {"a tenth of its age", {{"Last-Modified", HttpDate(now.addSecs(-10000))}, {"Date", HttpDate(now)}}, true,
         1000 * 1000},
        {"no-cache: asked again each time", {{"Cache-Control", "no-cache"}, {"ETag", "\"v1\""}}, true, 0},
        {"no-store", {{"Cache-Control", "no-store, max-age=3600"}}, false, 0},
        {"varies by everything", {{"Cache-Control", "max-age=3600"}, {"Vary", "*"}}, false, 0},
        {"nothing to go by", {}, false, 0},
        {"already expired, no version", {{"Expires", "0"}}, false, 0},
    };
    // Each case gets a new cache, so no entry or passed time carries over from the case before.
    for (const auto& c : cases) {
        FetchedPartCache cache;
        cache.store(photo, {}, "image/jpeg", Answer(c.headers), "jpeg bytes");
        const FetchedPartCache::Entry* entry = cache.find(photo, {});
        // An ASSERT inside the loop returns from the whole test, so a wrong keep decision skips
        // every later case.
        ASSERT_EQ(entry != nullptr, c.kept) << c.what;
        if (!entry)
            continue;
        EXPECT_EQ(entry->body, QByteArray("jpeg bytes"));
        EXPECT_EQ(entry->contentType, QByteArray("image/jpeg"));
        // Zero marks an entry that is kept but stale from the start, so it must be asked for again
        // before it is used.
        if (c.freshMs == 0) {
            EXPECT_FALSE(cache.isFresh(*entry)) << c.what;
            continue;
        }
        // The check runs 5 s before the lifetime ends and then 5 s after it, because the second
        // call adds to the first. For max-age 3600 that is fresh at 3595 s and stale at 3605 s.
        cache.passTimeForTests(c.freshMs - 5000);
        EXPECT_TRUE(cache.isFresh(*cache.find(photo, {}))) << c.what;
        cache.passTimeForTests(10000);
        EXPECT_FALSE(cache.isFresh(*cache.find(photo, {}))) << c.what;
    }
}

TEST(FetchedPartCache, AStaleEntryIsAskedForByItsVersionAndMadeFreshByNotModified)
{
    FetchedPartCache cache;
    cache.store(photo, {}, "image/jpeg",
                Answer({{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""},
                        {"Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT"}}),
                "jpeg bytes");
    // 61 s passes the 60 s max-age by one second.
    cache.passTimeForTests(61 * 1000);
    const FetchedPartCache::Entry* stale = cache.find(photo, {});
    ASSERT_TRUE(stale);
    EXPECT_FALSE(cache.isFresh(*stale));
    // Stale entries give back their stored ETag and Last-Modified as the headers of a conditional
    // request.
    EXPECT_EQ(FetchedPartCache::validators(*stale),
              (Headers{{"If-None-Match", "\"v1\""}, {"If-Modified-Since", "Mon, 01 Jan 2024 00:00:00 GMT"}}));
    // This stands for a Not Modified answer: the new headers start a new lifetime, and the stored
    // body stays.
    cache.refresh(photo, {}, Answer({{"Cache-Control", "max-age=60"}}));
    EXPECT_TRUE(cache.isFresh(*cache.find(photo, {})));
    EXPECT_EQ(cache.find(photo, {})->body, QByteArray("jpeg bytes"));
    // A site that now forbids keeping it: gone.
    cache.refresh(photo, {}, Answer({{"Cache-Control", "no-store"}}));
    EXPECT_EQ(cache.find(photo, {}), nullptr);
}

TEST(FetchedPartCache, EntriesAreFoundByAddressAndTheHeadersTheyVaryByWithinABound)
{
    // With these bounds, two 40-byte bodies fit in 80 of the 100 bytes; a third one would make
    // 120.
    FetchedPartCache cache(/*mostBytes=*/100, /*mostEntryBytes=*/60);
    const auto keep = Answer({{"Cache-Control", "max-age=3600"}, {"Vary", "Accept-Language"}});
    const Headers english{{"Accept-Language", "en-US"}};
    cache.store(photo, english, "text/css", keep, QByteArray(40, 'e'));
    EXPECT_TRUE(cache.find(photo, english));
    // The fragment is left out of the key, so the address with #gallery finds the same entry.
    EXPECT_TRUE(cache.find(QUrl(photo.toString() + QStringLiteral("#gallery")), english)) << "the fragment aside";
    // Because of Vary: Accept-Language, the stored request's value for that header must also
    // match.
    EXPECT_FALSE(cache.find(photo, {{"Accept-Language", "it-IT"}}));
    EXPECT_FALSE(cache.find(QUrl(QStringLiteral("https://img1.photos-example.com/12/back.jpg")), english));
    // Too large for one entry: not kept.
    EXPECT_FALSE(cache.storable(keep, 61));
    const QUrl other(QStringLiteral("https://img2.photos-example.com/a.jpg"));
    cache.store(other, english, "image/jpeg", keep, QByteArray(61, 'x'));
    EXPECT_FALSE(cache.find(other, english));
    // Past the bound, the least recently used goes first.
    const QUrl second(QStringLiteral("https://img2.photos-example.com/b.jpg"));
    const QUrl third(QStringLiteral("https://img2.photos-example.com/c.jpg"));
    cache.store(second, english, "image/jpeg", keep, QByteArray(40, 's'));
    // A find counts as a use, so the photo becomes more recent than the second entry.
    EXPECT_TRUE(cache.find(photo, english)); // used: kept over the second
    // The third body brings the total to 120 bytes, over 100, so the least recently used entry,
    // the second one, is dropped.
    cache.store(third, english, "image/jpeg", keep, QByteArray(40, 't'));
    EXPECT_TRUE(cache.find(photo, english));
    EXPECT_FALSE(cache.find(second, english));
    EXPECT_TRUE(cache.find(third, english));
}

TEST(FetchedPartCache, ARedirectIsKeptOnlyAsItsOwnHeadersAllowAndLeadsToItsTarget)
{
    const QUrl moved(QStringLiteral("https://img1.photos-example.com/12/v2/front.jpg"));
    // The page was last modified 30 days ago, so a tenth of that age is 3 days of freshness under
    // the heuristic rule.
    const QByteArray lastModified = HttpDate(QDateTime::currentDateTimeUtc().addDays(-30));
    const struct {
        const char* what;
        int status;
        QHash<QByteArray, QByteArray> headers;
        bool kept;
    } cases[] = {
        {"a temporary one that says nothing", 302, {}, false},
        {"a temporary one, even with a date", 302, {{"Last-Modified", lastModified}}, false},
        {"a temporary one with a lifetime", 302, {{"Cache-Control", "max-age=600"}}, true},
        {"a permanent one by the heuristic rule", 301, {{"Last-Modified", lastModified}}, true},
        {"a permanent one with nothing to go by", 308, {}, false},
        {"one that may not be kept", 301, {{"Cache-Control", "no-store, max-age=600"}}, false},
    };
    for (const auto& c : cases) {
        FetchedPartCache cache;
        // The target is fresh for an hour, so only whether the redirect is kept decides each case.
        cache.store(moved, {}, "image/jpeg", Answer({{"Cache-Control", "max-age=3600"}}), "jpeg bytes");
        cache.storeRedirect(photo, {}, c.status, Answer(c.headers), moved);
        // Consulting follows a kept redirect to its target's entry. If the redirect is not kept,
        // fetchFrom stays at the first address.
        const FetchedPartCache::Consulted consulted = cache.consult(photo, {});
        if (c.kept) {
            ASSERT_TRUE(consulted.fresh) << c.what;
            EXPECT_EQ(consulted.fresh->body, QByteArray("jpeg bytes")) << c.what;
        } else {
            EXPECT_FALSE(consulted.fresh) << c.what;
            EXPECT_EQ(consulted.fetchFrom, photo) << c.what << ": the site is asked where it leads now";
        }
    }
}

TEST(FetchedPartCache, AStaleAnswerBehindAKeptRedirectIsAskedForAtItsOwnAddress)
{
    const QUrl moved(QStringLiteral("https://img1.photos-example.com/12/v2/front.jpg"));
    FetchedPartCache cache;
    cache.store(moved, {}, "image/jpeg", Answer({{"Cache-Control", "max-age=60"}, {"ETag", "\"v2\""}}), "jpeg bytes");
    // The redirect lives 3600 s and the target only 60 s, so the target goes stale first.
    cache.storeRedirect(photo, {}, 302, Answer({{"Cache-Control", "max-age=3600"}}), moved);
    cache.passTimeForTests(61 * 1000);
    const FetchedPartCache::Consulted consulted = cache.consult(photo, {});
    EXPECT_FALSE(consulted.fresh);
    // The redirect is still fresh, so the stale target is asked for at its own address, with its
    // own ETag.
    EXPECT_EQ(consulted.fetchFrom, moved);
    EXPECT_EQ(consulted.validators, (Headers{{"If-None-Match", "\"v2\""}}));
    // Once the redirect is stale too, the first address is asked again.
    cache.passTimeForTests(3600 * 1000);
    EXPECT_EQ(cache.consult(photo, {}).fetchFrom, photo);
}

} // namespace
} // namespace ff
