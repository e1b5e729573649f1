// What a snapshot of a freshly loaded page costs at the least: the engine's
// price of the reads the snapshot script cannot do without, each alone,
// beside the whole script, on a page loaded anew every round (a capture
// follows a page's arrival, so it is the first script to touch the page's
// nodes: the script world makes a wrapper for every node it reaches).
//
// probe 0 "visit": every element, text and comment once (tag name or text)
// probe 1 "boxes": every DIV/TD/TH/BODY's box and offsetParent (with the
//                  wrappers of those elements), as the snapshot reads them
// probe 2 "snapshot": the whole snapshot script
// world 1: the program's own script world, where the snapshot runs; world 0:
// the page's, which a page's own scripts can reach (shown to weigh that
// choice, not used by the program).
//
// The time is the script's own (performance.now() inside the page);
// load_ms is the page's load with its layout, and of_load the probe's share
// of it. The probes' sum over the snapshot's time shows how little of the
// script is the script's own work.
#include "support/listing_layout.h"

#include "platform/browser/page_loader.h"
#include "platform/browser/page_snapshot_script.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <benchmark/benchmark.h>

namespace {

// Each probe answers its own time in ms.
QString Probe(int probe)
{
    static const QString visit = QStringLiteral(R"JS((function () {
  var t0 = performance.now(), c = 0;
  var w = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_ELEMENT |
                                    NodeFilter.SHOW_TEXT | NodeFilter.SHOW_COMMENT);
  for (var n = w.currentNode; n; n = w.nextNode())
    c += n.nodeType === 1 ? n.tagName.length : n.data.length;
  return performance.now() - t0 + (c < 0 ? 1 : 0);
})())JS");
    static const QString boxes = QStringLiteral(R"JS((function () {
  var t0 = performance.now(), c = 0, l = document.querySelectorAll('div,td,th,body');
  for (var i = 0; i < l.length; i++) {
    var e = l[i], r = e.getBoundingClientRect(), op = e.offsetParent;
    c += r.left + r.top + r.width + r.height + (op ? 1 : 0);
  }
  return performance.now() - t0 + (c < 0 ? 1 : 0);
})())JS");
    switch (probe) {
    case 0: return visit;
    case 1: return boxes;
    default: return ff::PageSnapshotScript(1);
    }
}

void BM_PageScriptFloor(benchmark::State& state)
{
    const int cells = int(state.range(0)), probe = int(state.range(1));
    const quint32 world = state.range(2) ? quint32(QWebEngineScript::ApplicationWorld)
                                         : quint32(QWebEngineScript::MainWorld);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.htm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ff::bench::ListingHtml(cells).toUtf8()) < 0) {
        state.SkipWithError("page not written");
        return;
    }
    file.close();
    ff::PageLoader loader(QSize(1024, 768));
    const QString script = Probe(probe);
    double loadMs = 0, probeMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A view never shown lays its page out only when asked: asked here,
        // as a shown page is laid out by the time anyone captures it.
        if (!loader.loadFile(path) ||
            !loader.runScript(QStringLiteral("document.body.getBoundingClientRect().width"), world).isValid()) {
            state.SkipWithError("page did not load");
            return;
        }
        loadMs += double(t.nsecsElapsed()) / 1e6;
        const QVariant answer = loader.runScript(script, world);
        double ms = answer.toDouble();
        if (probe == 2) // the snapshot tells its own time
            ms = QJsonDocument::fromJson(answer.toString().toUtf8()).object().value(QLatin1String("ms")).toDouble(-1);
        if (!answer.isValid() || ms < 0) {
            state.SkipWithError("the probe gave no time");
            return;
        }
        probeMs += ms;
        state.SetIterationTime(ms / 1e3);
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = loadMs / n;
    state.counters["of_load"] = probeMs / loadMs;
}
BENCHMARK(BM_PageScriptFloor)
    ->ArgNames({"cells", "probe", "world"})
    ->ArgsProduct({{10000}, {0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);

} // namespace
