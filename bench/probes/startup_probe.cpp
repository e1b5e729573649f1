// A program that starts and ends at its first painted window, for the
// start-up benchmark (bench/startup.cpp): "fferry" starts Fferry's main
// window as main() does, any question box answered at once (No); "bare"
// shows a bare window holding a browser. It prints the monotonic clock at
// the window's first paint, in nanoseconds, and ends.
#include "common/program_instance.h"
#include "fferry/compose_fferry.h"
#include "main_window/frm_main.h"
#include "platform/browser/browser_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any part of the main window painted (a browser filling the whole
        // window leaves none of the window's own area to paint).
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window())) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            std::_Exit(0); // nothing after the first paint is timed or needed
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const bool bare = argc > 1 && qstrcmp(argv[1], "bare") == 0;
    ff::PrepareBrowserEnvironment(/*offscreen=*/false);
    QApplication app(argc, argv);
    FirstPaint paint;
    app.installEventFilter(&paint);
    // A window that never paints ends the probe (and so the benchmark's
    // wait) with an error, after a bound far above any start on a busy
    // machine.
    QTimer::singleShot(120000, [] { std::_Exit(3); });
    if (bare) {
        QMainWindow window;
        window.setCentralWidget(new QWebEngineView(&window));
        window.resize(1024, 768);
        window.show();
        return app.exec();
    }
    QApplication::setApplicationName(QStringLiteral("Fferry"));
    // A question box is answered No as soon as it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        }
    });
    answer.start(1);
    if (ff::PreviousInstance())
        return 2;
    const std::unique_ptr<ff::frmMain> window = ff::ComposeFferry();
    if (!window)
        return 1;
    return app.exec();
}
