// What a snapshot of a freshly loaded page costs at the least: the engine's
// price of the reads the snapshot script cannot do without, each alone,
// beside the whole script and beside the page's markup taken in one call.
// A capture follows a page's arrival, so it is the first script to touch the
// page's nodes (the script world makes a wrapper for every node it reaches):
// every probe runs on a page loaded afresh for it.
//
// The probes are interleaved: each round loads the page once for every
// probe, in one order on even rounds and the reverse on odd ones, so a
// machine whose speed drifts weighs on all of them alike. Each probe's share
// is taken against the load just before it (paired), and the counters are
// medians over the rounds.
//
// probe "visit":    every element, text and comment once (tag name or text)
// probe "boxes":    every DIV/TD/TH/BODY's box and offsetParent (with the
//                   wrappers of those elements), as the snapshot reads them
// probes "box_rects", "box_parents", "box_list": the boxes probe split up,
//                   each alone: every container's getBoundingClientRect(),
//                   every container's offsetParent (the list made before
//                   the time starts in both), and the list with a wrapper
//                   for each container
// probe "snapshot": the whole snapshot script (its own time), and with the
//                   hand-over of its text to this process ("snapshot_rt")
// probe "markup":   the root element's outerHTML, the page serialised in one
//                   native call (its own time), and with the hand-over of
//                   the text ("markup_rt")
// probe "form6":    the markup snapshot's two scripts (the markup, then the
//                   boxes), one after the other in one call: the page's
//                   whole work (their time; "form6_rt" with the hand-over
//                   of both texts, which the program takes one by one)
// probes "texts", "comments", "foreign", "tags", "all_list": the markup
//                   snapshot's counts each alone (XPath counts of texts,
//                   comments and elements outside the HTML namespace below
//                   the root, getElementsByTagName('*').length, the static
//                   querySelectorAll('*') list); "foreign_native" what
//                   the snapshot's count of foreign elements costs now (all
//                   elements, which its list tells, less the HTML ones:
//                   the native count of those; "foreign" is the XPath
//                   count it took before); "texts_axis",
//                   "comments_axis" the same counts as one descendant step,
//                   "xpath_list" the elements as an XPath snapshot
// probe "bind":     what the bind record costs the page after a markup
//                   snapshot: every listed element's number set ("bind_rt"
//                   with its round trip)
// FF_PROBES (names, comma-separated) runs the named probes alone.
// world 1: the program's own script world, where the snapshot runs; world 0:
// the page's, which a page's own scripts can reach (shown to weigh that
// choice, not used by the program).
//
// Counters: load_ms (the page's load with its layout, median), and for each
// probe <probe> (its time inside the page as a share of the paired load) and
// <probe>_ms; snapshot_rt and markup_rt are the round trips' shares.
//
// Measured in world 1, interleaved, 8 rounds (medians):
//   10k cells, load average 6-9, load 2.1 s: visit 0.09, boxes 0.12,
//   snapshot 0.29 (0.31 with the hand-over), markup 0.020 (0.040 with it);
//   100k cells, load average 4-5, load 12.1 s: visit 0.08, boxes 0.10,
//   snapshot 0.21 (0.23), markup 0.015 (0.031).
// The markup snapshot, world 1, interleaved (medians; the load average
// 2-9 moved single probes 3-5x between runs):
//   10k cells, 8 rounds, 5 runs: form6 0.16-0.23 (140-303 ms) against the
//   snapshot's 0.21-0.33 in the same rounds; boxes 0.07-0.17, texts
//   0.01-0.05, all_list 0.004-0.05, foreign 0.005-0.013, tags 0.005-0.008,
//   comments < 0.001, markup 0.016-0.02, bind 0.04 (30 ms).
//   100k cells, 4 rounds, load 10.0 s, load average 3-5: form6 0.151 (0.183
//   with the hand-over), snapshot 0.197 (0.205), boxes 0.114, texts 0.013,
//   foreign 0.008, all_list 0.010, tags 0.007, comments < 0.001, markup
//   0.012 (0.026), bind 0.030 (360 ms).
// The boxes are two thirds of the markup snapshot (its phases timed on a
// quiet 10k round: list 4 ms, counts 18, boxes 100, styles 1, markup 14).
// The boxes split up, 10k cells, 8 rounds, load 0.89 s, load average 2-2.5:
//   boxes 0.121 (104 ms); alone, box_rects 0.110, box_parents 0.049,
//   box_list 0.020 (each alone also pays for the page's first read of its
//   layout); texts 0.015, markup 0.020 (0.037 with the hand-over),
//   all_list 0.004, foreign_native 0.005. What a capture cannot leave out
//   (every container's box: the neighbour search measures from every
//   cell's centre, which the offsets up the offsetParents give; the counts
//   that prove the markup faithful; the markup) comes to about 0.16 of the
//   load before the program does anything with it.
// Earlier runs at 10k on busier machines: visit 0.09-0.15, boxes 0.10-0.13,
// snapshot 0.21-0.29. At 100k a page's load is dearer partly because the
// engine disposes of the page it replaces (a 100k page: seconds), and the
// shares fall. The snapshot's price is the script's walk, which makes a
// wrapper object for every node it reaches, and the box of every container
// (about 45% and 40% of the script at 100k; the script's own bookkeeping
// the rest): the page's markup costs a tenth of it, but a snapshot read
// from it would still pay the boxes unless they were read only on demand.
#include "support/listing_layout.h"

#include "platform/browser/page_loader.h"
#include "platform/browser/page_snapshot_script.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

enum Probe {
    Visit, Boxes, Snapshot, Markup, MarkupSnapshot, Texts, Comments, Foreign, Tags, AllList,
    TextsAxis, CommentsAxis, XPathList, Bind, ForeignNative, BoxRects, BoxParents, BoxList, kProbes
};
constexpr std::array<const char*, kProbes> kNames = {
    "visit", "boxes", "snapshot", "markup", "form6", "texts", "comments", "foreign", "tags", "all_list",
    "texts_axis", "comments_axis", "xpath_list", "bind", "foreign_native", "box_rects", "box_parents", "box_list"};

// A probe that answers its own time in ms for `expression` (a number it
// adds to its answer only to keep the engine from skipping the work).
QString TimedScript(const char* expression)
{
    return QStringLiteral("(function () {\n  var t0 = performance.now(), c = %1;\n"
                          "  return performance.now() - t0 + (c < 0 ? 1 : 0);\n})()")
        .arg(QLatin1String(expression));
}

// Each probe but the snapshots answers its own time in ms.
QString ProbeScript(int probe)
{
    // The markup snapshot's counts, each alone.
    static const QString texts = TimedScript(
        "document.evaluate('count(.//text())', document.documentElement, null, XPathResult.NUMBER_TYPE, "
        "null).numberValue");
    static const QString comments = TimedScript(
        "document.evaluate('count(.//comment())', document.documentElement, null, XPathResult.NUMBER_TYPE, "
        "null).numberValue");
    static const QString foreign = TimedScript(
        "document.evaluate(\"count(descendant-or-self::*[namespace-uri()!='http://www.w3.org/1999/xhtml'])\", "
        "document.documentElement, null, XPathResult.NUMBER_TYPE, null).numberValue");
    // The same counts as one step along the descendant axis ("//" is a
    // step to every node and then to its children).
    static const QString textsAxis = TimedScript(
        "document.evaluate('count(descendant::text())', document.documentElement, null, "
        "XPathResult.NUMBER_TYPE, null).numberValue");
    static const QString commentsAxis = TimedScript(
        "document.evaluate('count(descendant::comment())', document.documentElement, null, "
        "XPathResult.NUMBER_TYPE, null).numberValue");
    // The elements in document order as they stand, kept without a wrapper
    // for each (what the markup snapshot keeps for the bind).
    static const QString xpathList = TimedScript(
        "document.evaluate('descendant-or-self::*', document.documentElement, null, "
        "XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null).snapshotLength");
    // What the markup snapshot pays for its count of elements outside the
    // HTML namespace: all elements (its list's length, which it has) less
    // the HTML ones, a native count.
    static const QString foreignNative =
        TimedScript("document.getElementsByTagNameNS('http://www.w3.org/1999/xhtml', '*').length");
    static const QString tags = TimedScript("document.getElementsByTagName('*').length");
    static const QString allList = TimedScript("document.querySelectorAll('*').length");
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
    // The time goes ahead of the markup, as the snapshot's does.
    static const QString markup = QStringLiteral(R"JS((function () {
  var t0 = performance.now(), h = document.documentElement.outerHTML;
  return (performance.now() - t0) + ' ' + h;
})())JS");
    // The boxes probe's three reads, each alone: the containers' list (and
    // their wrappers) is made before the time starts in the other two.
    static const QString boxRects = QStringLiteral(R"JS((function () {
  var l = document.querySelectorAll('div,td,th,body'), t0 = performance.now(), c = 0;
  for (var i = 0; i < l.length; i++) { var r = l[i].getBoundingClientRect(); c += r.left + r.top + r.width + r.height; }
  return performance.now() - t0 + (c < 0 ? 1 : 0);
})())JS");
    static const QString boxParents = QStringLiteral(R"JS((function () {
  var l = document.querySelectorAll('div,td,th,body'), t0 = performance.now(), c = 0;
  for (var i = 0; i < l.length; i++) c += l[i].offsetParent ? 1 : 0;
  return performance.now() - t0 + (c < 0 ? 1 : 0);
})())JS");
    static const QString boxList = QStringLiteral(R"JS((function () {
  var t0 = performance.now(), l = document.querySelectorAll('div,td,th,body'), c = 0;
  for (var i = 0; i < l.length; i++) c += l[i].tagName.length;
  return performance.now() - t0 + (c < 0 ? 1 : 0);
})())JS");
    switch (probe) {
    case BoxRects: return boxRects;
    case BoxParents: return boxParents;
    case BoxList: return boxList;
    case Visit: return visit;
    case Boxes: return boxes;
    case Markup: return markup;
    case MarkupSnapshot:
        return QStringLiteral("(function () {\n  var t0 = performance.now(), a = ") + ff::PageMarkupSnapshotScript(1) +
               QStringLiteral(", b = ") + ff::PageMarkupBoxesScript(1) +
               QStringLiteral(";\n  return (performance.now() - t0) + ' ' + b + '\\n' + a;\n})()");
    case Texts: return texts;
    case Comments: return comments;
    case Foreign: return foreign;
    case ForeignNative: return foreignNative;
    case Tags: return tags;
    case AllList: return allList;
    case TextsAxis: return textsAxis;
    case CommentsAxis: return commentsAxis;
    case XPathList: return xpathList;
    case Bind: return QStringLiteral(R"JS((function () {
  var t0 = performance.now(), W = window.__ffPage, l = W.list;
  for (var i = 0; i < l.length; i++) { var e = l[i]; e.__ffUid = i + 1; W.nodes[i + 1] = e; }
  W.list = null;
  return performance.now() - t0;
})())JS");
    default: return ff::PageSnapshotScript(1);
    }
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_PageScriptFloor(benchmark::State& state)
{
    const int cells = int(state.range(0));
    const quint32 world = state.range(1) ? quint32(QWebEngineScript::ApplicationWorld)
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
    loader.setTimeoutMs(300000);
    std::vector<double> loads;
    std::array<std::vector<double>, kProbes> ms, share, roundTrip;
    // FF_PROBES="form6,bind" runs those probes alone (a 100k page loads for
    // seconds once for every probe of a round).
    std::vector<int> probes;
    const QStringList chosen = qEnvironmentVariable("FF_PROBES").split(u',', Qt::SkipEmptyParts);
    for (int p = 0; p < kProbes; ++p)
        if (chosen.isEmpty() || chosen.contains(QLatin1String(kNames[size_t(p)])))
            probes.push_back(p);
    const int count = int(probes.size());
    int round = 0;
    for (auto _ : state) {
        double roundMs = 0;
        for (int k = 0; k < count; ++k) {
            const int probe = probes[size_t(round % 2 ? count - 1 - k : k)];
            QElapsedTimer t;
            t.start();
            // A view never shown lays its page out only when asked: asked
            // here, as a shown page is laid out by the time anyone captures it.
            if (!loader.loadFile(path) ||
                !loader.runScript(QStringLiteral("document.body.getBoundingClientRect().width"), world)
                     .isValid()) {
                state.SkipWithError("page did not load");
                return;
            }
            const double loadMs = double(t.nsecsElapsed()) / 1e6;
            // The bind follows a markup snapshot handed over whole.
            if (probe == Bind && loader.runScript(ff::PageMarkupSnapshotScript(1), world).toString().size() < cells) {
                state.SkipWithError("no markup snapshot");
                return;
            }
            t.restart();
            const QVariant answer = loader.runScript(ProbeScript(probe), world);
            const double rtMs = double(t.nsecsElapsed()) / 1e6;
            double probeMs = -1;
            if (probe == Snapshot) { // a snapshot tells its own time
                const QString text = answer.toString();
                probeMs = QJsonDocument::fromJson(QStringView(text).left(text.indexOf(u'\n')).toUtf8())
                              .object()
                              .value(QLatin1String("ms"))
                              .toDouble(-1);
            } else if (probe == Markup || probe == MarkupSnapshot) {
                const QString text = answer.toString();
                bool ok = false;
                probeMs = QStringView(text).left(text.indexOf(u' ')).toDouble(&ok);
                if (!ok || text.size() < cells)
                    probeMs = -1;
            } else {
                probeMs = answer.isValid() ? answer.toDouble() : -1;
            }
            if (probeMs < 0) {
                state.SkipWithError("the probe gave no time");
                return;
            }
            loads.push_back(loadMs);
            ms[size_t(probe)].push_back(probeMs);
            share[size_t(probe)].push_back(probeMs / loadMs);
            roundTrip[size_t(probe)].push_back(rtMs / loadMs);
            roundMs += probeMs;
        }
        state.SetIterationTime(roundMs / 1e3);
        ++round;
    }
    state.counters["load_ms"] = Median(loads);
    for (const int p : probes) {
        const std::string name = kNames[size_t(p)];
        state.counters[name] = Median(share[size_t(p)]);
        state.counters[name + "_ms"] = Median(ms[size_t(p)]);
    }
    state.counters["snapshot_rt"] = Median(roundTrip[Snapshot]);
    state.counters["markup_rt"] = Median(roundTrip[Markup]);
    state.counters["form6_rt"] = Median(roundTrip[MarkupSnapshot]);
    state.counters["bind_rt"] = Median(roundTrip[Bind]);
}
BENCHMARK(BM_PageScriptFloor)
    ->ArgNames({"cells", "world"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);
// A 100k page loads for seconds, once for every probe of a round.
BENCHMARK(BM_PageScriptFloor)
    ->ArgNames({"cells", "world"})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);

} // namespace
