// From web cells to rule-applied values: the matching pass with a 50-prompt
// layout on listing pages of 1k, 10k and 100k web cells (the pass as the
// re-capture runs it: found flags and values cleared, then two passes).
// Target: 10k cells under 20 ms, growth no faster than n log n.
//
// "Plain" layouts match prompts by their label text alone (the usual case;
// rules sit on the data cells). "PromptRules" gives five prompts rules of
// their own, which rewrite the text of every web cell before it is compared;
// they read only their text, so they run once per distinct text of the page
// (here every value and 500 labels: about half as many texts as cells).

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/direction_codes.h"
#include "mining/matching_pass.h"
#include "mining/mining_host.h"
#include "mining/page_walk.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <chrono>

namespace {

using namespace ff;

// Host without event yields: the benchmark measures C++ time only.
class QuietHost final : public MiningHost {
public:
    void yieldEvents(int) override {}
};

void MakePage(int cells)
{
    WebCells& page = *gWebCells;
    for (int i = 0; i < cells; ++i) {
        const int pair = i / 2;
        const bool value = i % 2 == 1;
        const QString name = QStringLiteral("MS__ID%1").arg(i + 1);
        const auto c = page.Add(name);
        c->id = c->uniqueid = name;
        c->Index = QString::number(i + 1);
        // Labels repeat every 500 pairs, as record pages of one site do.
        c->Data = value ? QStringLiteral(" $%1,000 ").arg(i) : QStringLiteral("Field %1:").arg(pair % 500);
        c->BreakText = c->Data;
        c->divleft = QString::number(100 + (pair % 4) * 400 + (value ? 200 : 0));
        c->divtop = QString::number(10 + (pair / 4) * 20);
        c->divwidth = QStringLiteral("180");
        c->divheight = QStringLiteral("18");
        c->FontFace = QStringLiteral("DejaVu Sans");
        c->FontSize = QStringLiteral("13px");
        c->Bold = value;
        c->OriginalBgColor = c->BGColor = QStringLiteral("#ffffff");
        c->OriginalFgColor = c->FGColor = QStringLiteral("#000000");
        c->Celltype = QStringLiteral("TD");
    }
}

void MakeLayout(int promptsWithRules)
{
    const std::int16_t directions[] = {direction::EAST, direction::DEFAULT, direction::INDEX};
    for (int p = 0; p < 50; ++p) {
        const auto prompt = gPromptCells->Add(QStringLiteral("PROMPT%1").arg(p));
        if (p >= 47) { // SAMECELL prompts found by their place in page order
            prompt->Direction = direction::SAMECELL;
            auto r = prompt->rules()->Add(QStringLiteral("M%1").arg(p));
            r->Description = QStringLiteral("MATCH FIELD NUMBER");
            r->Parameter1 = QString::number(2 * p + 2);
            auto d = prompt->datacells()->Add(QStringLiteral("SAME%1").arg(p));
            d->Direction = direction::SAMECELL;
            continue;
        }
        prompt->Data = QStringLiteral("FIELD %1:").arg(p * 7); // matched through the prompt case step
        if (p < promptsWithRules) {
            auto r = prompt->rules()->Add(QStringLiteral("P%1").arg(p));
            r->Description = QStringLiteral("REMOVE BOTH LEADING AND TRAILING SPACES");
            r->ruletype = QStringLiteral("REMOVE");
            r->regexp = QStringLiteral("^[ \\t]+|[ \\t]+$");
        }
        auto data = prompt->datacells()->Add(QStringLiteral("DATA%1").arg(p));
        data->Direction = directions[p % 3];
        data->TargetField = QStringLiteral("FIELD%1").arg(p);
        auto rule = data->rules()->Add(QStringLiteral("D%1").arg(p));
        rule->Description = QStringLiteral("REMOVE ANY OF THE ITEMS WITHIN THIS LIST");
        rule->ParameterMemo = QStringLiteral("$\r\n,");
        auto orv = prompt->Orvcells()->Add(QStringLiteral("ORV%1").arg(p));
        orv->Direction = direction::EAST;
        orv->Default = true;
    }
}

void ClearTargets()
{
    for (const auto& prompt : *gPromptCells) {
        for (const auto& d : *prompt->datacells()) {
            d->found = false;
            d->Data.clear();
            d->DataRulesApplied.clear();
        }
        for (const auto& o : *prompt->Orvcells()) {
            o->found = false;
            o->Data.clear();
            o->DataRulesApplied.clear();
        }
    }
}

void RunPasses(benchmark::State& state, int promptsWithRules)
{
    ResetCellGlobals();
    ResetRulesEngineGlobals();
    SetDefaultRulePreferences();
    QuietHost host;
    MiningHostScope installed(host);
    MakePage(static_cast<int>(state.range(0)));
    MakeLayout(promptsWithRules);
    bool extra = false;
    for (auto _ : state) {
        // A new page each round, as far as the pass can tell: one cell more or
        // less, so the index and the text table are built inside the timing.
        state.PauseTiming();
        if (extra)
            gWebCells->Delete(QStringLiteral("EXTRA"));
        else
            gWebCells->Add(QStringLiteral("EXTRA"));
        extra = !extra;
        ClearTargets();
        state.ResumeTiming();
        UpdatePromptCells();
        UpdatePromptCells();
    }
    int found = 0;
    for (const auto& prompt : *gPromptCells)
        found += prompt->found;
    state.counters["prompts_found"] = found;
    state.SetComplexityN(state.range(0));
    ResetCellGlobals();
}

void BM_MatchPlainLayout(benchmark::State& state) { RunPasses(state, 0); }
BENCHMARK(BM_MatchPlainLayout)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_MatchLayoutWithPromptRules(benchmark::State& state) { RunPasses(state, 5); }
BENCHMARK(BM_MatchLayoutWithPromptRules)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// From the page snapshot to rule-applied values: the page walk of a
// listing page (two columns, labels "Field n:", bold values), then the two
// matching passes, with the walk's and the passes' shares as counters
// (walk_ms, passes_ms). Every capture reads a fresh snapshot of the live
// page, so every round walks a new document built from one (outside the
// timing; bench_page_walk measures taking and building snapshots).
// BM_SnapshotToValues is a re-capture: the page holds the ids the first
// capture gave its elements. BM_FirstCaptureToValues reads the page as
// loaded, so the walk gives every element its id, and the batch of id
// changes for the live page is written out. Each size warms up first:
// the program has read pages before, and a first read in a new process
// mostly measures the system handing it fresh memory.
QString ListingHtml(int cells)
{
    QString html = QStringLiteral("<html><head><title>Listing</title></head><body><table>");
    for (int i = 0; i < cells / 2; ++i)
        html += QStringLiteral("<tr><td>Field %1:</td><td><b> $%2,000 </b></td></tr>").arg(i % 500).arg(i);
    return html + QStringLiteral("</table></body></html>");
}

// The live page a capture sends its id changes to: the batch's text is made,
// as the program makes it, and dropped.
class SinkPage final : public LivePage {
public:
    void applyChanges(const QString&) override {}
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void RunCaptures(benchmark::State& state, bool idsGiven)
{
    const int cells = static_cast<int>(state.range(0));
    static auto* loader = new PageLoader(QSize(1024, 768)); // lives to the process end
    if (!loader->loadHtml(ListingHtml(cells))) {
        state.SkipWithError("page did not load");
        return;
    }
    std::shared_ptr<PageDocument> doc = loader->snapshot();
    if (!doc) {
        state.SkipWithError("no snapshot");
        return;
    }
    ResetCellGlobals();
    ResetBrowserGlobals();
    ResetRulesEngineGlobals();
    SetDefaultRulePreferences();
    QuietHost host;
    MiningHostScope installed(host);
    MakeLayout(0);
    SinkPage live;
    CurrentPage().live = &live;
    if (idsGiven) { // the page after its first capture
        CurrentPage().doc = doc;
        InitialDataMineHtml(doc.get());
    }
    const QByteArray snapshot = doc->toSnapshot();
    double walkMs = 0, passesMs = 0;
    for (auto _ : state) {
        // The last round's page goes outside the timing: taking a page down
        // is not part of reading one (the walk's own benchmark does the same).
        state.PauseTiming();
        gWebCells = std::make_shared<WebCells>();
        gWebCell = nullptr;
        DropMatchingPassCaches();
        CurrentPage().doc.reset();
        doc = PageDocument::fromSnapshot(snapshot);
        CurrentPage().doc = doc;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        InitialDataMineHtml(doc.get());
        const auto t1 = Clock::now();
        ClearTargets();
        UpdatePromptCells();
        UpdatePromptCells();
        walkMs += Ms(t1 - t0);
        passesMs += Ms(Clock::now() - t1);
    }
    int found = 0;
    for (const auto& prompt : *gPromptCells)
        found += prompt->found;
    state.counters["prompts_found"] = found;
    state.counters["web_cells"] = gWebCells->Count();
    state.counters["walk_ms"] = walkMs / double(state.iterations());
    state.counters["passes_ms"] = passesMs / double(state.iterations());
    state.SetComplexityN(state.range(0));
    ResetBrowserGlobals();
    ResetCellGlobals();
}

void BM_SnapshotToValues(benchmark::State& state) { RunCaptures(state, true); }
BENCHMARK(BM_SnapshotToValues)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)->Complexity(benchmark::oNLogN);

void BM_FirstCaptureToValues(benchmark::State& state) { RunCaptures(state, false); }
BENCHMARK(BM_FirstCaptureToValues)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)->Complexity(benchmark::oNLogN);

} // namespace
