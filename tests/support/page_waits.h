#pragma once
// Waits on a browser view, letting events run, each within a bound: for a
// page to load, and for a script's value.

#include "support/wait_for.h"

#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <utility>

namespace ff::test {

// Runs `start` and waits until the view has finished loading a page or `ms`
// have passed; whether it finished.
inline bool LoadedAfter(QWebEngineView& view, const std::function<void()>& start, int ms = 60000)
{
    QEventLoop loop;
    bool finished = false;
    const auto done = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    start();
    if (!finished)
        loop.exec();
    QObject::disconnect(done);
    return finished;
}

// The value of the script in the page shown; none when it gives none (null,
// undefined) or has not answered within `ms`.
inline QVariant Evaluated(QWebEnginePage& page, const QString& script, int ms = 60000)
{
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    page.runJavaScript(script, [answer](const QVariant& result) { *answer = {true, result}; });
    WaitFor([&] { return answer->first; }, ms);
    return answer->second;
}

} // namespace ff::test
