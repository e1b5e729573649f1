#pragma once
// Waits, letting events run, until `done` holds or `ms` have passed; true
// when it holds. For what no signal announces (a file another process
// writes, a key another process clears): it looks every 20 ms.

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace ff::test {

inline bool WaitFor(const std::function<bool()>& done, int ms = 30000)
{
    QEventLoop loop;
    QTimer poll;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(20);
    limit.start(ms);
    if (!done())
        loop.exec();
    return done();
}

} // namespace ff::test
