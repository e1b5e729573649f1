#pragma once
// A page's own parts that the engine opens itself, by a way that leads to
// the file judged and to nothing else.
//
// A part the engine opens at its own path may be another file by then: a
// FIFO renamed over it once it was judged holds the engine's open, and the
// program's end (own_part_scheme.h). The program serving every part itself
// costs a page of many pictures dearly, though: each is a job of the
// engine's on the window's thread, so a save of a thousand pictures took a
// third longer to load, and its sheets waited behind the pictures' jobs. So
// a picture, a font or a track's captions is opened by the program as
// judged, without waiting, and the engine is sent to a link of the
// program's own to this process's name for that open file
// ("/proc/self/fd/N"): whatever lies at the file's path afterwards, the
// link leads only to the file judged. The engine then reads it as it read
// the page's local files, on its own threads. The link lies in a folder only
// this user may enter and keeps the part's extension, by which the engine
// tells an SVG picture's type.
//
// What this still costs against the engine opening the page's files itself
// is the redirect: the page's process takes each part's redirect on its main
// thread before the engine opens the link, so a part comes one trip through
// that busy thread later. A save of 40 to 1,000 pictures ends its load a
// twentieth to a fifth later than the engine reading the files at their own
// addresses, and so does one of 200 or more shown again. A font of the
// page's own style element is worse off: when the page's sheets restyle it
// while its redirect waits, the engine drops that request (a redirect the
// program gives may not be reused) and asks again. Nothing but another
// address in the page avoids the redirect (the engine takes no handler of
// the program's for file addresses), and the address is the page's: a page
// loaded from a folder of such links would be known by that folder's.
//
// A link stays while the engine may still open it: through the showing it
// was made for and the next one. When it goes, the link is removed before
// its file is closed, so that a late open finds nothing rather than another
// file that took the number. A page holds at most so many at once (a
// quarter of the files this process may have open, at most 4,096); past
// that, its parts are served by the program as before.

#include "platform/page_network/streamed_media.h"

#include <QByteArray>
#include <QUrl>
#include <deque>

namespace ff {

class JudgedPartLinks {
public:
    // At most `most` links at once; by default a quarter of the files this
    // process may have open, at most 4,096.
    explicit JudgedPartLinks(int most = DefaultMost());
    ~JudgedPartLinks();
    JudgedPartLinks(const JudgedPartLinks&) = delete;
    JudgedPartLinks& operator=(const JudgedPartLinks&) = delete;

    // The local address the engine may open for the judged file, whose own
    // name is `name` (its extension is kept): a link to it as it is open
    // now. Empty when it is no longer the file judged, when the links'
    // folder cannot be had, or when this page holds as many as it may.
    QUrl open(const JudgedPartFile& file, const QString& name);

    // Another showing of the page begins: the links made before the last
    // showing go.
    void nextShowing();

    int held() const { return int(held_.size()); }

    static int DefaultMost();

private:
    struct Held {
        int descriptor;
        QByteArray link;
        quint64 showing;
    };
    static void Release(const Held& held);

    const int most_;
    quint64 showing_ = 0;
    std::deque<Held> held_;
};

} // namespace ff
