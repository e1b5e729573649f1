#include "platform/page_network/picture_pace.h"

#include <algorithm>

namespace ff {

namespace {

// What a head may take beyond twice the quickest before it counts as late:
// a site's own moment to answer, which the quickest need not show, and on a
// long link the spread of its round trips, half the quickest.
constexpr qint64 kSiteSlackMs = 100;
// Cuts come no closer than this, however short the round trip: a burst of
// late heads is one sign of a full queue, not several.
constexpr qint64 kFewestMsBetweenCuts = 250;
constexpr qint64 kFewestStallMs = 2000;
// Each timely head: the picture it brings, and two more.
constexpr int kGrowthPerHead = 3;

} // namespace

qint64 PicturePace::quickest() const
{
    const qint64 now = clock_.isValid() ? clock_.elapsed() / 60000 : 0;
    qint64 quick = -1;
    for (const Minute& minute : minutes_) {
        if (minute.number >= 0 && minute.number > now - kMinutesKept && (quick < 0 || minute.quickestMs < quick))
            quick = minute.quickestMs;
    }
    return quick;
}

qint64 PicturePace::stallMs() const
{
    return std::max(4 * quickest(), kFewestStallMs);
}

void PicturePace::headCame(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    if (!clock_.isValid())
        clock_.start();
    const qint64 number = clock_.elapsed() / 60000;
    Minute& minute = minutes_[number % kMinutesKept];
    if (minute.number != number)
        minute = Minute{number, ms};
    minute.quickestMs = std::min(minute.quickestMs, ms);
    const qint64 quick = quickest();
    if (ms <= 2 * quick + std::max(kSiteSlackMs, quick / 2)) {
        mostAtOnce_ = std::min(mostAtOnce_ + kGrowthPerHead, kMost);
        return;
    }
    if (lastCut_.isValid() && lastCut_.elapsed() < std::max(2 * quick, kFewestMsBetweenCuts))
        return;
    lastCut_.start();
    mostAtOnce_ = std::max(mostAtOnce_ * 3 / 4, kFewest);
}

} // namespace ff
