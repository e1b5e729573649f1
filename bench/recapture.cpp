// What the user waits for on a re-capture, at 1k, 10k and 100k web cells, on
// listing pages written as sites send them (bench/support/listing_layout.h)
// with a 50-prompt layout.
//
// BM_ReCaptureRoad: from the page script's answer (the snapshot's JSON text
// as the browser hands it over) to rule-applied values, on a document built
// afresh every round: the document built, the page walked, found flags and
// values cleared and the two matching passes run. The last round's cells and
// document are released inside the timing too, as a re-capture releases
// them (the time is the sum of the three steps: the heap reading between
// them is left out). Counters: build_ms (the last page released and the new document
// built), walk_ms, passes_ms, and
// kb_per_cell, the heap a capture holds beyond the page document at its
// fullest (after the passes), per web cell; doc_kb_per_cell, the heap the
// page document holds, and json_kb_per_cell, the snapshot's text, per web
// cell.
// Goal: 10k cells under 15 ms on a quiet machine, growth no faster than
// n log n up to 300k cells.
//
// BM_ReCaptureRoadMarkup: the same road from the page's markup snapshot.
// BM_SnapshotRead: the page document alone, from either text (see there).
//
// BM_ReCaptureInMainWindow: the real main window (its browser, its mining
// host and page-event bridge). Each round loads the page into the window's
// browser, timed as the browser's own load up to the page shown: the page's
// loadFinished, and then the page's answer to an empty script, which comes
// once the renderer has done the work that load left it (laying out and
// painting the page: ~30 ms at 10k cells, which a user waits for before the
// page can be seen, let alone re-captured). Then it runs ReCapture() on the
// page, timed as the user's wait (the page road's own capture of a page
// that has completed is kept out: it is the same pass). Before the next
// round the page answers an empty script again, timed apart (settle_ms), so
// that what a capture leaves the renderer to do (the ids it sends) is not
// counted in the repeat capture or the next load. Then it runs
// ReCapture() once more on the same page, unchanged, as a user capturing
// again does. Counters load_ms, recapture_ms and ratio (re-capture / load),
// repeat_ms and repeat_ratio (the second capture / load); loaded_ms is the
// load up to loadFinished alone; settle_ms the renderer's work a capture
// leaves it (the page answering after it). What the capture's time is made of:
// snapshot_ms, the snapshot's whole time (both scripts sent to the
// document complete), and rest_ms, the rest of the capture (the walk, the
// passes, the looks at the page's change watch). The snapshot sends its two
// scripts at once: the page answers the markup first and reads the boxes
// while this process reads the markup. Of the snapshot: script_ms, both
// scripts' own times inside the page (the boxes' script overlaps doc_ms,
// so these figures add up to more than snapshot_ms); handover_ms, the time
// from sending to the markup's answer in hand less its script's own time
// (its text reaching this process); doc_ms, the document built (the nodes
// from the markup, then the boxes put in); wait_ms, how long this process
// waited for the boxes once the nodes were built (the boxes' script and
// hand-over that the reading did not cover). snapshot_ms is the markup
// script's own time + handover_ms + doc_ms + wait_ms. markup_read is the
// share of captures read from the page's markup (the rest fell back to the
// node walk, whose times then count too). Goals at 10k cells: a ratio of
// at most 0.15, a repeat_ratio of at most 0.03.
// Memory of the program's own process (the browser's renderer is another
// process and is not counted), per web cell, read after every round and the
// largest kept: rss_kb_per_cell, the resident size grown since the window
// showed a blank page, and heap_kb_per_cell, the heap in use grown so;
// page_rss_kb_per_cell and page_heap_kb_per_cell the same after loads of
// the page that the window's page road does not hear of, as many as the
// rounds make (what the page costs the program uncaptured);
// capture_rss_kb_per_cell is the difference of the two resident figures. Goal: capture_rss_kb_per_cell at most 1.5.
#include "support/bounded_waits.h"
#include "support/listing_layout.h"

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "main_window/frm_main.h"
#include "mining/matching_pass.h"
#include "mining/page_walk.h"
#include "mining/recapture.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"
#include "platform/browser/page_snapshot_script.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <unistd.h>

namespace {

using namespace ff;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double HeapKb()
{
    return double(mallinfo2().uordblks) / 1024.0;
}

// The heap in use, blocks the allocator mapped on their own included.
double HeapInUseKb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1024.0;
}

// The process's resident size.
double ResidentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(getpagesize()) / 1024.0 : 0;
}

// The live page a capture sends its id changes to: the batch's text is made,
// as the program makes it, and dropped.
class SinkPage final : public LivePage {
public:
    void applyChanges(const QString&) override {}
};

// The markup snapshot's two answers (the markup, the boxes) as one text, the
// boxes' members put in the head; empty when either is none. A large page
// reads its boxes in the markup's script (its boxes script answers nothing):
// its markup answer is the one text already.
QString OneTextMarkupSnapshot(const QString& markup, const QString& boxes)
{
    const qsizetype headEnd = markup.indexOf(u'\n');
    if (headEnd < 1 || !markup.startsWith(QLatin1String("{\"v\":6,")))
        return {};
    if (boxes.isEmpty() && QStringView(markup).left(headEnd).contains(QLatin1String("\"nc\":")))
        return markup;
    if (!boxes.startsWith(u'{'))
        return {};
    return markup.left(headEnd - 1) + u',' + boxes.mid(1) + markup.mid(headEnd);
}

// The snapshot's text as the page answers it (one browser for the process;
// each size loaded once): the JSON snapshot (form 5) or the markup snapshot
// (form 6, its two answers as one text), both of the page captured once. With FF_BENCH_SNAPSHOTS naming
// a folder, the texts are kept there (listing-<cells>.json, .markup) and
// read back on later runs: instruction counts (callgrind) then need no
// browser.
QString SnapshotText(int cells, int form, QString& why)
{
    const QString folder = qEnvironmentVariable("FF_BENCH_SNAPSHOTS");
    const QString extension = form == 6 ? QStringLiteral("markup") : QStringLiteral("json");
    QFile kept(folder + QStringLiteral("/listing-%1.%2").arg(cells).arg(extension));
    if (!folder.isEmpty() && kept.open(QIODevice::ReadOnly))
        return QString::fromUtf8(kept.readAll());
    static QHash<int, std::pair<QString, QString>> texts; // by cells: JSON, markup
    if (!texts.contains(cells)) {
        static auto* loader = [] { // lives to the process end
            auto* made = new PageLoader(QSize(1024, 768));
            made->setTimeoutMs(300000); // a 100k-cell page on a busy machine
            return made;
        }();
        if (!loader->loadHtml(bench::ListingHtml(cells), QUrl(QStringLiteral("http://bench.test/listing.html")))) {
            why = loader->lastError();
            return {};
        }
        // A re-capture reads a page captured before: its elements hold the ids
        // the first capture gave them.
        const std::shared_ptr<PageDocument> first = loader->snapshot();
        if (!first) {
            why = loader->lastError();
            return {};
        }
        gWebCells = std::make_shared<WebCells>();
        CurrentPage().live = loader;
        CurrentPage().doc = first;
        InitialDataMineHtml(first.get());
        ResetBrowserGlobals();
        ResetCellGlobals();
        const QString json = loader->runScript(PageSnapshotScript(0)).toString();
        const QString markupOnly = loader->runScript(PageMarkupSnapshotScript(0)).toString();
        const QString markup = OneTextMarkupSnapshot(markupOnly, loader->runScript(PageMarkupBoxesScript(0)).toString());
        why = loader->lastError();
        if (json.isEmpty() || markup.isEmpty())
            return {};
        texts.insert(cells, {json, markup});
    }
    const QString& text = form == 6 ? texts[cells].second : texts[cells].first;
    if (!folder.isEmpty() && kept.open(QIODevice::WriteOnly))
        kept.write(text.toUtf8());
    return text;
}

// The snapshot text of a listing page, or an empty text with the benchmark
// skipped.
QString SnapshotOrSkip(benchmark::State& state, int cells, int form)
{
    QString why;
    const QString text = SnapshotText(cells, form, why);
    if (text.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("no snapshot: ") + why));
    return text;
}

// The globals a capture reads, as a program starting has them.
void ResetCaptureGlobals()
{
    ResetCellGlobals();
    ResetBrowserGlobals();
    ResetRulesEngineGlobals();
    SetDefaultRulePreferences();
}

struct RoadTimes {
    double buildMs = 0, walkMs = 0, passesMs = 0, heapDocKb = 0, docKb = 0;
};

// One re-capture from the snapshot's text: the last page's cells and document
// released, the new document built, walked and matched. Kept apart (and not
// inlined) so that callgrind can count it alone (--toggle-collect=*RoadOnce*).
[[gnu::noinline]] RoadTimes RoadOnce(const QString& text, int form)
{
    RoadTimes t;
    const auto t1 = Clock::now();
    gWebCells = nullptr; // the last page's cells and document go first
    gWebCell = nullptr;
    CurrentPage().doc.reset();
    DropMatchingPassCaches();
    const auto t1b = Clock::now();
    const double heapBefore = HeapKb(); // not timed, as below
    const auto t1c = Clock::now();
    std::shared_ptr<PageDocument> doc = form == 6 ? PageDocument::fromMarkupSnapshot(QStringView(text))
                                                  : PageDocument::fromSnapshot(QStringView(text));
    CurrentPage().doc = doc;
    const auto t2 = Clock::now();
    t.heapDocKb = HeapKb(); // not timed: it walks the allocator's lists
    t.docKb = t.heapDocKb - heapBefore;
    const auto t2b = Clock::now();
    InitialDataMineHtml(doc.get());
    const auto t3 = Clock::now();
    bench::ClearTargets();
    UpdatePromptCells();
    UpdatePromptCells();
    const auto t4 = Clock::now();
    t.buildMs = Ms(t1b - t1) + Ms(t2 - t1c);
    t.walkMs = Ms(t3 - t2b);
    t.passesMs = Ms(t4 - t3);
    return t;
}

void ReCaptureRoad(benchmark::State& state, int form)
{
    const int cells = static_cast<int>(state.range(0));
    const QString json = SnapshotOrSkip(state, cells, form);
    if (json.isEmpty())
        return;
    ResetCaptureGlobals();
    bench::QuietHost host;
    MiningHostScope installed(host);
    bench::MakeLayout(0);
    SinkPage live;
    CurrentPage().live = &live;
    double buildMs = 0, walkMs = 0, passesMs = 0, peakKb = 0, docKb = 0;
    for (auto _ : state) {
        const RoadTimes t = RoadOnce(json, form);
        buildMs += t.buildMs;
        walkMs += t.walkMs;
        passesMs += t.passesMs;
        state.SetIterationTime((t.buildMs + t.walkMs + t.passesMs) / 1e3);
        peakKb = std::max(peakKb, HeapKb() - t.heapDocKb);
        docKb = std::max(docKb, t.docKb);
    }
    int found = 0;
    for (const auto& prompt : *gPromptCells)
        found += prompt->found;
    const double n = double(state.iterations());
    state.counters["prompts_found"] = found;
    state.counters["web_cells"] = gWebCells->Count();
    state.counters["build_ms"] = buildMs / n;
    state.counters["walk_ms"] = walkMs / n;
    state.counters["passes_ms"] = passesMs / n;
    state.counters["kb_per_cell"] = peakKb / double(gWebCells->Count());
    state.counters["doc_kb_per_cell"] = docKb / double(gWebCells->Count());
    state.counters["json_kb_per_cell"] = double(json.size()) * 2 / 1024 / double(gWebCells->Count());
    state.SetComplexityN(state.range(0));
    ResetBrowserGlobals();
    ResetCellGlobals();
}
void BM_ReCaptureRoad(benchmark::State& state) { ReCaptureRoad(state, 5); }
BENCHMARK(BM_ReCaptureRoad)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)->UseManualTime()->Complexity(benchmark::oNLogN);

// The same road from the page's markup snapshot (json_kb_per_cell: the
// markup's text), for pairing with the row above:
//   scripts/bench_pairs build/bench/bench_recapture 'BM_ReCaptureRoad/10000/' 'BM_ReCaptureRoadMarkup/10000/' 7 build_ms
void BM_ReCaptureRoadMarkup(benchmark::State& state) { ReCaptureRoad(state, 6); }
BENCHMARK(BM_ReCaptureRoadMarkup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)->UseManualTime();

// BM_SnapshotRead: the page document built from the snapshot's text alone
// and released, the JSON snapshot (form 5) against the markup snapshot
// (form 6) of the same captured page, for paired runs:
//   scripts/bench_pairs build/bench/bench_recapture 'BM_SnapshotRead/10000/5$' 'BM_SnapshotRead/10000/6$'
// Counters: nodes (the document's), ns_per_node, text_kb (the text read).
// The two documents are compared once before timing: a markup that does
// not read as the JSON snapshot reads is an error, not a figure.
void BM_SnapshotRead(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    const int form = static_cast<int>(state.range(1));
    QString why;
    const QString json = SnapshotText(cells, 5, why);
    const QString markup = SnapshotText(cells, 6, why);
    if (json.isEmpty() || markup.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no snapshot: ") + why));
        return;
    }
    const auto fromJson = PageDocument::fromSnapshot(QStringView(json), &why);
    const auto fromMarkup = PageDocument::fromMarkupSnapshot(QStringView(markup), &why);
    if (!fromJson || !fromMarkup) {
        state.SkipWithError(qPrintable(QStringLiteral("not read: ") + why));
        return;
    }
    // The same nodes, boxes and styles. The uids may differ: elements the
    // first capture gave no key (those outside BODY) take fresh numbers.
    auto boxes = [](const PageDocument& doc) {
        const QByteArray all = doc.toSnapshot();
        return all.mid(all.indexOf("],\"g\":["));
    };
    if (fromJson->documentElement()->outerHTML() != fromMarkup->documentElement()->outerHTML() ||
        fromJson->nodeCount() != fromMarkup->nodeCount() || boxes(*fromJson) != boxes(*fromMarkup)) {
        state.SkipWithError("the markup snapshot reads otherwise than the JSON snapshot");
        return;
    }
    const QString& text = form == 6 ? markup : json;
    int nodeCount = 0;
    for (auto _ : state) {
        std::shared_ptr<PageDocument> doc = form == 6 ? PageDocument::fromMarkupSnapshot(QStringView(text))
                                                      : PageDocument::fromSnapshot(QStringView(text));
        nodeCount = doc ? doc->nodeCount() : 0;
        doc.reset();
    }
    state.counters["nodes"] = nodeCount;
    state.counters["ns_per_node"] = benchmark::Counter(double(nodeCount), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    state.counters["text_kb"] = double(text.size()) * 2 / 1024;
}
BENCHMARK(BM_SnapshotRead)->ArgsProduct({{10000, 100000}, {5, 6}})->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.3);

// A host handing over one document and telling it unchanged while it is
// the one in hand; no events run.
class DocumentHost final : public MiningHost {
public:
    std::shared_ptr<PageDocument> browserDocument() override { return doc; }
    std::shared_ptr<PageDocument> browserDocumentIfUnchanged(const std::shared_ptr<PageDocument>& taken) override
    {
        return taken && taken == doc ? taken : nullptr;
    }
    void yieldEvents(int) override {}
    std::shared_ptr<PageDocument> doc;
};

// BM_RepeatCaptureOfTheDocument: the repeat capture's own work, without the
// browser. Each round reads the page's markup snapshot (as the window reads
// it) into a new document and re-captures it (untimed: a fresh walk and two
// passes, which highlight the prompts found), then re-captures it again,
// unchanged, timed: what a user capturing the same page once more waits
// for, but for the look at the page (BM_ReCaptureInMainWindow's repeat_ms
// holds that look too, and the renderer's pauses in it).
void BM_RepeatCaptureOfTheDocument(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    const QString text = SnapshotOrSkip(state, cells, 6);
    if (text.isEmpty())
        return;
    ResetCaptureGlobals();
    DocumentHost host;
    MiningHostScope installed(host);
    bench::MakeLayout(0);
    SinkPage live;
    CurrentPage().live = &live;
    for (auto _ : state) {
        state.PauseTiming();
        host.doc = PageDocument::fromMarkupSnapshot(QStringView(text));
        ReCapture();
        state.ResumeTiming();
        ReCapture();
    }
    int found = 0;
    for (const auto& prompt : *gPromptCells)
        found += prompt->found;
    state.counters["prompts_found"] = found;
    state.counters["web_cells"] = gWebCells->Count();
    ResetBrowserGlobals();
    ResetCellGlobals();
}
BENCHMARK(BM_RepeatCaptureOfTheDocument)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.3);

// A capture that met a box (the page gave no snapshot in time, or any other
// failure the window reports) ends the benchmark with the box's text.
bool CaptureWentThrough(benchmark::State& state)
{
    const QString boxes = bench::BenchDialogs().takeTexts();
    if (boxes.isEmpty())
        return true;
    state.SkipWithError(qPrintable(QStringLiteral("the capture failed: ") + boxes));
    return false;
}

void BM_ReCaptureInMainWindow(benchmark::State& state)
{
    const int cells = static_cast<int>(state.range(0));
    ResetCaptureGlobals();
    frmMain form;
    form.resize(1024, 768);
    form.show();
    // No settings file: the page road reads no hand-over.
    form.services.readHandover = [](const QString&) { return QString(); };
    form.services.writeHandover = [](const QString&, const QString&) {};
    bench::MakeLayout(0);
    QWebEngineView& web = *form.findChild<QWebEngineView*>(QStringLiteral("web"));
    // The page road captures a page that has completed by itself, from a
    // queued answer to loadFinished that the next nested wait would run
    // (inside the load's timing, and leaving the timed capture a page
    // already captured). Here the capture is asked for as the user asks.
    QObject::disconnect(&web, &QWebEngineView::loadFinished, &form, nullptr);
    // From a file, as a handed-over page comes (and above the 2 MB a page
    // set from memory may hold).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.htm"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bench::ListingHtml(cells).toUtf8()) < 0) {
        state.SkipWithError("page not written");
        return;
    }
    file.close();
    // The window as it stands before any listing: a blank page shown.
    if (!bench::LoadAndWait(web, [&] { web.setHtml(QStringLiteral("<html><body></body></html>")); }) ||
        !bench::PageAnswers(web)) {
        state.SkipWithError("blank page did not load");
        return;
    }
    const double rss0 = ResidentKb(), heap0 = HeapInUseKb();
    // The page alone: loaded with the view's signals held back, so that the
    // window's page road neither hears of it nor captures it. Loaded as
    // often as the rounds load it, the largest growth kept as the rounds'
    // is: the browser's buffers of the page shown (its painted tiles, which
    // live in this process) grow over the first few loads of a page.
    double pageRss = 0, pageHeap = 0;
    for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
        web.blockSignals(true);
        const bool loaded = bench::LoadAndWait(web, [&] { web.load(QUrl::fromLocalFile(path)); });
        web.blockSignals(false);
        if (!loaded || !bench::PageAnswers(web)) {
            state.SkipWithError("page alone did not load");
            return;
        }
        pageRss = std::max(pageRss, ResidentKb() - rss0);
        pageHeap = std::max(pageHeap, HeapInUseKb() - heap0);
    }
    double rss = 0, heap = 0;
    double loadMs = 0, loadedMs = 0, recaptureMs = 0, repeatMs = 0, settleMs = 0;
    double scriptMs = 0, handOverMs = 0, docMs = 0, waitMs = 0, snapshotMs = 0; // what the snapshot's time is made of
    double fromMarkup = 0; // captures whose document was read from the page's markup
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!bench::LoadAndWait(web, [&] { web.load(QUrl::fromLocalFile(path)); })) {
            state.SkipWithError("page did not load");
            return;
        }
        loadedMs += double(t.nsecsElapsed()) / 1e6;
        if (!bench::PageAnswers(web)) {
            state.SkipWithError("page did not answer after its load");
            return;
        }
        loadMs += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        ReCapture();
        recaptureMs += double(t.nsecsElapsed()) / 1e6;
        if (!CaptureWentThrough(state))
            return;
        if (const auto* loader = dynamic_cast<const PageLoader*>(CurrentPage().live)) {
            const PageLoader::Timing& timing = loader->lastTiming();
            scriptMs += timing.scriptMs;
            handOverMs += timing.handOverMs;
            docMs += timing.buildMs;
            waitMs += timing.boxesWaitMs;
            snapshotMs += timing.roundTripMs + timing.buildMs;
            fromMarkup += timing.form == 6 ? 1 : 0;
        }
        state.PauseTiming();
        t.restart();
        if (!bench::PageAnswers(web)) {
            state.SkipWithError("page did not answer after the capture");
            return;
        }
        settleMs += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        // The same page again, unchanged (the user capturing once more).
        t.restart();
        ReCapture();
        repeatMs += double(t.nsecsElapsed()) / 1e6;
        if (!CaptureWentThrough(state))
            return;
        state.PauseTiming();
        if (!bench::PageAnswers(web)) {
            state.SkipWithError("page did not answer after the repeat capture");
            return;
        }
        rss = std::max(rss, ResidentKb() - rss0);
        heap = std::max(heap, HeapInUseKb() - heap0);
        state.ResumeTiming();
    }
    int found = 0;
    for (const auto& prompt : *gPromptCells)
        found += prompt->found;
    const double n = double(state.iterations());
    state.counters["prompts_found"] = found;
    state.counters["web_cells"] = gWebCells->Count();
    state.counters["load_ms"] = loadMs / n;
    state.counters["loaded_ms"] = loadedMs / n;
    state.counters["recapture_ms"] = recaptureMs / n;
    state.counters["ratio"] = recaptureMs / loadMs;
    state.counters["script_ms"] = scriptMs / n;
    state.counters["handover_ms"] = handOverMs / n;
    state.counters["doc_ms"] = docMs / n;
    state.counters["wait_ms"] = waitMs / n;
    state.counters["snapshot_ms"] = snapshotMs / n;
    state.counters["rest_ms"] = (recaptureMs - snapshotMs) / n;
    state.counters["settle_ms"] = settleMs / n;
    state.counters["markup_read"] = fromMarkup / n;
    state.counters["repeat_ms"] = repeatMs / n;
    state.counters["repeat_ratio"] = repeatMs / loadMs;
    const double webCells = double(gWebCells->Count());
    state.counters["rss_kb_per_cell"] = rss / webCells;
    state.counters["heap_kb_per_cell"] = heap / webCells;
    state.counters["page_rss_kb_per_cell"] = pageRss / webCells;
    state.counters["page_heap_kb_per_cell"] = pageHeap / webCells;
    state.counters["capture_rss_kb_per_cell"] = (rss - pageRss) / webCells;
    ResetBrowserGlobals();
    ResetCellGlobals();
}
BENCHMARK(BM_ReCaptureInMainWindow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Iterations(5)->UseRealTime();

} // namespace
