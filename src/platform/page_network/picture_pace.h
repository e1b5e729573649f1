#pragma once
// How many pictures a shown page's fetches keep in flight at once, as the
// link shows it can carry them.
//
// A few pictures at a time is what a hotel's or a phone's link carries: a
// hundred fetched together overrun its queue, and some of them then get no
// byte through for a minute. A long link (a satellite's 600 ms round trip)
// or a good one carries many more: there a few at a time leaves it idle
// while each picture waits out its round trips. So the number starts at the
// few a slow link carries and grows by three with each answer whose head
// came about as soon as the link's round trip allows, fourfold each round
// trip (a satellite's round trips are long: doubling would take seconds to
// fill it); once heads come late, waiting behind other answers' bytes in a
// full queue, the link carries all it can, and the number falls back by a
// quarter (once a round trip at most), never below the few.
//
// How soon is soon: the quickest heads of the last minutes are the round
// trip (and a site's own time to answer) over a kept connection on a quiet
// link; a new connection costs a round trip more, and a site a moment of
// its own, so a head may take twice the quickest, and a tenth of a second
// more (on a long link half the quickest more), before it counts as late. The quickest is kept for minutes, not
// for the last few heads: on a link that stays full every head comes late,
// and the last few would make lateness look like the link's own pace.
//
// The fetches' thread only.

#include <QElapsedTimer>
#include <QtGlobal>
#include <array>

namespace ff {

class PicturePace {
public:
    // The few pictures at once that a slow link carries; never fewer.
    static constexpr int kFewest = 10;
    // The most, however good the link: of the fetches at once
    // (part_fetcher.cpp), a page's style sheets, fonts and scripts keep a
    // few turns beside them.
    static constexpr int kMost = 112;

    // How many pictures may be in flight now (those that have stalled
    // aside: part_fetcher.h).
    int mostAtOnce() const { return mostAtOnce_; }
    // A part's answer began to come `ms` after its request went out.
    void headCame(qint64 ms);
    // How long a part with a turn may bring nothing (no head, no packet's
    // worth of its body) before it counts as stalled: four of the link's
    // quickest heads, as a new connection and a site's moment to answer
    // may take two, and two seconds at least.
    qint64 stallMs() const;

private:
    qint64 quickest() const;

    // The quickest head of each of the last minutes, by the minute.
    static constexpr int kMinutesKept = 10;
    struct Minute {
        qint64 number = -1;
        qint64 quickestMs = 0;
    };
    std::array<Minute, kMinutesKept> minutes_{};
    QElapsedTimer clock_;
    int mostAtOnce_ = kFewest;
    QElapsedTimer lastCut_;
};

} // namespace ff
