// A program that loads a page from its file and captures it, for the
// benchmark of a file page's network (bench/page_network.cpp):
//   page_network_probe PAGE guarded|engine [LOADS] [LIMIT_MS] [NEXT_PAGE]
// "guarded" loads the page as the program does, under the guards a page
// shown from a file gets (page_settings.h); "engine" takes those guards off
// this probe's page again (the request filter, and with it the program's
// fetch of remote parts, and the WebRTC-removing script), so the engine's
// own network loads it. The page is loaded LOADS times in a row (1) over the
// same view, a load after the first finding what the first left in the
// caches; with NEXT_PAGE, the loads after the first show that page instead
// (a page of other names after one of known ones). Each load is captured
// when the program would capture it (PageLoader: loaded, or a file page's
// markup and style sheets in, capture_moment.h), and then left to end.
// Its view is hidden, unless FF_PROBE_VIEW=shown is in its environment: then
// it is shown (on no screen), as the user's window shows its page, and the
// engine asks for the page's pictures all together. With FF_PROBE_LEAVE=
// captured, a load before the last is left as soon as it is captured, as a
// user goes on to the next page (its figures are then those at the capture;
// load_ms 0 when its load had not ended).
// It compiles against older trees too (scripts/bench_baseline), where the
// loader captures a page at the end of its load. Each load prints one JSON
// line:
//   load_ms       navigation start to loadFinished (after the capture when
//                 the capture did not wait for it)
//   capture_ms    navigation start to the page's snapshot taken
//                 (PageLoader::snapshot(), the capture's read of the page)
//   ready_ms      navigation start to the loader's word that the page is
//                 ready to be captured (the snapshot starts then)
//   ui_cpu_ms     the processor time this (the window's) thread took from
//                 navigation start to the load's end, the snapshot's own
//                 reading included; cpu_ms that of the whole program (the
//                 engine's own threads in it, not the page's process): on
//                 a busy machine these say more than the times do
//   max_stall_ms  the largest lateness of a 5 ms timer on this (the
//                 window's) thread from navigation start to the load's end,
//                 the snapshot's own reading aside
//   captured_styled  1 when the captured document shows the remote style
//                 sheets' rules (the generated page's open-house note, a
//                 DIV of class c8, is 16px narrower than its DIV), 0 when
//                 not, -1 for a page without that note
//   missing       what the capture names as not come (its markup, style
//                 sheets still arriving at its outer bound; a tree whose
//                 capture names none gives 0)
// and, read from the page once its load has ended (not timed): its nodes,
// how many of its pictures loaded, whether its remote style sheets did
// (remote_styles), how many style sheets it links and how many of them
// loaded (sheets, sheets_loaded), and the page's own times from its
// navigation's start: to its markup read (dom_interactive_ms), to the end
// of the last linked style sheet that applies to it (sheets_ms), to DOMContentLoaded
// (dom_ready_ms) and to its load event, when the last of its parts had come
// (parts_ms); nav_start_ms tells how long after the probe's start (from
// which the probe's own figures count) the page's navigation started.
// A load that fails or does not finish within LIMIT_MS (90 s) prints
// {"load":N,"error":...} and the probe ends with a non-zero status; a
// watchdog thread ends it even while this thread hangs. It runs only where
// it sees the stand-in internet, or no network at all
// (bench/support/stand_in_internet.h).
#include "platform/browser/browser_environment.h"
#include "platform/browser/page_loader.h"
#include "support/stand_in_internet.h"
#if __has_include("platform/page_network/capture_moment.h")
#include "platform/page_network/capture_moment.h"
#define FF_PROBE_CAPTURE_MOMENT 1
#endif

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <sys/resource.h>
#include <time.h>

namespace {

void Print(const QJsonObject& line)
{
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

[[noreturn]] void Fail(int load, const QString& error, int status)
{
    Print({{QStringLiteral("load"), load}, {QStringLiteral("error"), error}});
    std::_Exit(status);
}

double MsOf(qint64 ns) { return double(ns) / 1e6; }

// Processor time taken so far by this thread, and by the whole program.
double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double ProgramCpuMs()
{
    rusage used {};
    getrusage(RUSAGE_SELF, &used);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(used.ru_utime) + ms(used.ru_stime);
}

// The largest lateness of a timer that should fire every 5 ms on this
// thread: how long the thread stood still at a time.
class StallWatch final : public QObject {
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kPeriodMs);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    // The largest lateness since start(), in milliseconds.
    double stop()
    {
        tick();
        timer_.stop();
        return std::max(0.0, MsOf(longest_) - kPeriodMs);
    }
    // What runs between the two is the capture's own work on this thread,
    // not the page's load: it does not count.
    void pause() { tick(); }
    void resume() { last_ = clock_.nsecsElapsed(); }

private:
    static constexpr int kPeriodMs = 5;
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// Takes the guards of a page shown from a file off this page again, so that
// the engine's own network loads it: the request filter (which also sends
// remote parts to the program's fetcher), the page settings' look at each
// navigation (which looks the page's names up and puts the WebRTC guard
// back), and their page scripts (the WebRTC guard, the page-parsed news).
void UseEngineNetwork(QWebEnginePage* page)
{
    page->setUrlRequestInterceptor(nullptr);
    QObject::disconnect(page, &QWebEnginePage::navigationRequested, nullptr, nullptr);
    for (const QWebEngineScript& script : page->scripts().toList()) {
        if (script.name().startsWith(QLatin1String("fieldferry-")))
            page->scripts().remove(script);
    }
}

// What the page shows of its network, read after the capture: how many of
// its pictures loaded, whether the remote style sheets' rules are in effect
// (the stand-in's sheet gives class "c7" a 7px margin; a sheet that did not
// load leaves the element unstyled), how many of its linked style sheets
// loaded, and the page's own time from its
// navigation to its markup read, its style sheets in and DOMContentLoaded.
// (A view never shown paints nothing, so the page has no first-paint time
// to tell.)
const char kPageFigures[] = R"JS((() => {
  const images = Array.from(document.images);
  const styled = document.createElement('div');
  styled.className = 'c7';
  document.body.appendChild(styled);
  const remoteStyles = getComputedStyle(styled).marginTop === '7px';
  styled.remove();
  const sheets = Array.from(document.querySelectorAll('link[rel~="stylesheet" i]'));
  const t = performance.timing;
  return JSON.stringify({
    images: images.length,
    images_loaded: images.filter(i => i.complete && i.naturalWidth > 0).length,
    remote_styles: remoteStyles ? 1 : 0,
    sheets: sheets.length,
    sheets_loaded: sheets.filter(link => window.probeSheetsLoaded && window.probeSheetsLoaded.has(link)).length,
    dom_interactive_ms: t.domInteractive - t.navigationStart,
    sheets_ms: Math.round(window.probeSheetsEnded || 0),
    dom_ready_ms: t.domContentLoadedEventEnd - t.navigationStart,
    time_origin: performance.timeOrigin,
    parts_ms: t.loadEventStart - t.navigationStart
  });
})())JS";

// Notes which of the page's linked style sheets loaded (a sheet that failed
// still has an empty one), and when the last of those that apply to it
// ended, loaded or failed, on the page's clock: the engine's resource
// timings leave out what the program serves.
const char kSheetTimesSource[] = R"JS((() => {
  window.probeSheetsLoaded = new WeakSet();
  const ended = event => {
    const node = event.target;
    if (!node || node.localName !== 'link' || !/(^|\s)stylesheet(\s|$)/i.test(node.rel))
      return;
    if (event.type === 'load')
      window.probeSheetsLoaded.add(node);
    if (!node.media || matchMedia(node.media).matches)
      window.probeSheetsEnded = Math.max(window.probeSheetsEnded || 0, performance.now());
  };
  document.addEventListener('load', ended, true);
  document.addEventListener('error', ended, true);
})())JS";

void NoteSheetTimes(QWebEnginePage* page)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("probe-sheet-times"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QLatin1String(kSheetTimesSource));
    page->scripts().insert(script);
}

// Whether the captured document shows the remote style sheets' rules: the
// generated page's note of class c8 (8px of margin from the stand-in's
// sheets) is then 16px narrower than the DIV it stands in; -1 for a page
// without such a note.
int CapturedStyled(const ff::PageDocument& doc)
{
    for (const ff::PageNode* element : doc.all()) {
        const ff::PageNode* parent = element->parentElement();
        if (element->tagName() != QLatin1String("DIV") || !parent || parent->tagName() != QLatin1String("DIV") ||
            !element->getAttribute(QStringLiteral("class")).split(u' ').contains(QLatin1String("c8")))
            continue;
        return parent->offsetWidth() - element->offsetWidth() == 16 ? 1 : 0;
    }
    return -1;
}

// What the capture named as not come, where the loader's capture names it.
QJsonArray Missing([[maybe_unused]] QWebEnginePage* page)
{
#ifdef FF_PROBE_CAPTURE_MOMENT
    return QJsonArray::fromStringList(ff::CaptureMoment::of(page)->missing());
#else
    return {};
#endif
}

// Waits, at most `ms`, for the view's load under way to end.
bool LoadEnds(QWebEngineView& view, int ms)
{
    QEventLoop loop;
    bool ended = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return ended;
}

} // namespace

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const QString mode = args.value(1);
    const int loads = args.value(2, QStringLiteral("1")).toInt();
    const int limitMs = args.value(3, QStringLiteral("90000")).toInt();
    if (args.size() < 2 || (mode != QLatin1String("guarded") && mode != QLatin1String("engine")) || loads < 1 ||
        limitMs < 1000)
        Fail(0, QStringLiteral("usage: page_network_probe PAGE guarded|engine [LOADS] [LIMIT_MS]"), 2);
    const QString firstPage = QFileInfo(args[0]).absoluteFilePath();
    const QString nextPage = args.size() > 4 ? QFileInfo(args[4]).absoluteFilePath() : firstPage;
    QString why;
    if (!ff::bench::SeesNoNetwork() && !ff::bench::SeesStandInInternet(&why))
        Fail(0, why, 2);

    // Every load and capture is bounded by the loader; this ends the probe
    // even where this thread stands still past all of them.
    std::thread([total = qint64(limitMs) * (2 * loads + 1)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(total));
        Fail(-1, QStringLiteral("the probe did not end within %1 s").arg(total / 1000), 3);
    }).detach();

    ff::PageLoader loader;
    loader.setTimeoutMs(limitMs);
    if (mode == QLatin1String("engine"))
        UseEngineNetwork(loader.view()->page());
    // The user's window shows its page, and the engine asks for a shown
    // page's pictures all together (a hidden one's a few at a time).
    if (qEnvironmentVariable("FF_PROBE_VIEW") == QLatin1String("shown"))
        loader.view()->show();
    NoteSheetTimes(loader.view()->page());
    StallWatch stalls;
    for (int load = 1; load <= loads; ++load) {
        QElapsedTimer since;
        qint64 startedMs = 0;
        qint64 loadedNs = -1;
        const auto finished = QObject::connect(loader.view(), &QWebEngineView::loadFinished, [&] {
            if (loadedNs < 0)
                loadedNs = since.nsecsElapsed();
        });
        stalls.start();
        const double uiCpuFrom = ThreadCpuMs(), cpuFrom = ProgramCpuMs();
        since.start();
        startedMs = QDateTime::currentMSecsSinceEpoch();
        const bool loaded = loader.loadFile(load == 1 ? firstPage : nextPage);
        const qint64 readyNs = since.nsecsElapsed();
        if (!loaded)
            Fail(load, loader.lastError(), 1);
        stalls.pause();
        const std::shared_ptr<ff::PageDocument> doc = loader.snapshot();
        const qint64 capturedNs = since.nsecsElapsed();
        stalls.resume();
        if (!doc)
            Fail(load, loader.lastError(), 1);
        const QJsonArray missing = Missing(loader.view()->page());
        // What the page loads in the end is what it is measured by, unless
        // the user goes on from it at once.
        const bool leftAtCapture =
            load < loads && qEnvironmentVariable("FF_PROBE_LEAVE") == QLatin1String("captured");
        if (loadedNs < 0 && !leftAtCapture && !LoadEnds(*loader.view(), limitMs))
            Fail(load,
                 QStringLiteral("the page's load did not end within %1 s of its capture (captured after %2 ms)")
                     .arg(limitMs / 1000)
                     .arg(qRound64(MsOf(capturedNs))),
                 1);
        QObject::disconnect(finished);
        const double stallMs = stalls.stop();
        const double uiCpuMs = ThreadCpuMs() - uiCpuFrom, cpuMs = ProgramCpuMs() - cpuFrom;

        QJsonObject line = QJsonDocument::fromJson(loader.runScript(QLatin1String(kPageFigures)).toString().toUtf8()).object();
        line.insert(QStringLiteral("load"), load);
        line.insert(QStringLiteral("mode"), mode);
        line.insert(QStringLiteral("load_ms"), MsOf(loadedNs));
        line.insert(QStringLiteral("capture_ms"), MsOf(capturedNs));
        line.insert(QStringLiteral("ready_ms"), MsOf(readyNs));
        line.insert(QStringLiteral("nav_start_ms"), line.take(QStringLiteral("time_origin")).toDouble() - double(startedMs));
        line.insert(QStringLiteral("max_stall_ms"), stallMs);
        line.insert(QStringLiteral("ui_cpu_ms"), uiCpuMs);
        line.insert(QStringLiteral("cpu_ms"), cpuMs);
        line.insert(QStringLiteral("nodes"), doc->nodeCount());
        line.insert(QStringLiteral("captured_styled"), CapturedStyled(*doc));
        line.insert(QStringLiteral("missing"), missing.size());
        if (!missing.isEmpty())
            line.insert(QStringLiteral("missing_parts"), missing);
        line.insert(QStringLiteral("off_the_record"), loader.view()->page()->profile()->isOffTheRecord());
        Print(line);
    }
    // Nothing after the last capture is timed or needed.
    std::_Exit(0);
}
