#pragma once
// What the fetches of one thread have brought of late, all together: the
// link's activity as the program sees it.
//
// A fetch whose site sends nothing is given up only once the link has been
// quiet as long too (checked_fetch.h): while other fetches' bytes come, the
// silence may be theirs. A slow link shared by many fetches starves some of
// them for long stretches (their packets dropped at a full queue, their
// resends spaced ever wider), with the site answering all along. Only
// whole packets' worth count as activity, so that a picture dripping a byte
// now and then keeps no fetch whose site has stopped answering alive.
//
// The fetches' thread only.

#include <QElapsedTimer>
#include <QtGlobal>
#include <limits>

namespace ff {

class LinkActivity {
public:
    // What counts as bytes coming, for the link and for one fetch: a
    // whole packet's worth, not a byte now and then.
    static constexpr qint64 kPacketBytes = 1460;

    // Bytes of some fetch have come.
    void brought(qint64 bytes)
    {
        sinceMark_ += bytes;
        if (sinceMark_ < kPacketBytes)
            return;
        sinceMark_ = 0;
        lastPacket_.start();
    }
    // How long since the link last brought a packet's worth.
    qint64 quietMs() const
    {
        return lastPacket_.isValid() ? lastPacket_.elapsed() : std::numeric_limits<qint64>::max();
    }

private:
    QElapsedTimer lastPacket_;
    qint64 sinceMark_ = 0;
};

} // namespace ff
