// How many pictures are kept in flight follows the link: it grows while
// answers come as soon as the link's round trip allows (a long link that
// is not full, a good one), and falls back to the few a slow link carries
// once they come late behind other answers' bytes; a part counts as
// stalled after a few of the link's round trips, two seconds at least.
#include "platform/page_network/picture_pace.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(PicturePace, GrowsWhileHeadsComeAsSoonAsTheLinkAllowsUpToItsMost)
{
    struct Link {
        const char* what;
        qint64 keptMs;  // a head over a kept connection
        qint64 freshMs; // over a new one: a round trip more, the site's moment, the link's spread
    };
    for (const Link& link : {Link{"good network", 40, 95}, Link{"satellite", 600, 1450}}) {
        PicturePace pace;
        EXPECT_EQ(pace.mostAtOnce(), PicturePace::kFewest) << link.what;
        pace.headCame(link.keptMs);
        for (int i = 1; i <= 20; ++i)
            pace.headCame(link.freshMs);
        EXPECT_EQ(pace.mostAtOnce(), PicturePace::kFewest + 3 * 21) << link.what << ": fourfold each round trip";
        for (int i = 0; i < 200; ++i)
            pace.headCame(i % 2 ? link.keptMs : link.freshMs);
        EXPECT_EQ(pace.mostAtOnce(), PicturePace::kMost) << link.what;
    }
}

TEST(PicturePace, HeadsThatComeLateBehindAFullQueueCutItOnceARoundTripNeverBelowTheFew)
{
    // A hotel's link: heads over a kept connection in 40 ms while it is
    // quiet, then 400 ms behind the bytes queued for it.
    PicturePace pace;
    for (int i = 0; i < 10; ++i)
        pace.headCame(40);
    ASSERT_EQ(pace.mostAtOnce(), PicturePace::kFewest + 30);
    pace.headCame(450);
    EXPECT_EQ(pace.mostAtOnce(), (PicturePace::kFewest + 30) * 3 / 4);
    // The same burst of late heads: one sign of a full queue. Nor does a
    // link that stays full make late heads its own pace.
    for (int i = 0; i < 100; ++i)
        pace.headCame(450);
    EXPECT_EQ(pace.mostAtOnce(), (PicturePace::kFewest + 30) * 3 / 4);

    PicturePace full;
    full.headCame(40);
    full.headCame(400);
    EXPECT_EQ(full.mostAtOnce(), PicturePace::kFewest) << "cut, but never below the few";
}

TEST(PicturePace, APartStallsAfterFourOfTheLinksQuickestHeadsTwoSecondsAtLeast)
{
    PicturePace pace;
    EXPECT_EQ(pace.stallMs(), 2000) << "before any head";
    pace.headCame(40);
    EXPECT_EQ(pace.stallMs(), 2000);
    PicturePace satellite;
    satellite.headCame(1250);
    satellite.headCame(650);
    EXPECT_EQ(satellite.stallMs(), 2600);
}

} // namespace
} // namespace ff
