// From web cells to rule-applied values: the matching pass alone with a
// 50-prompt layout on web cells made in code, 1k, 10k and 100k of them (the
// pass as the re-capture runs it: found flags and values cleared, then two
// passes). bench_recapture times the whole road from the page's answer; this
// one tells the passes' share apart, with and without prompt rules.
//
// "Plain" layouts match prompts by their label text alone (the usual case;
// rules sit on the data cells). "PromptRules" gives five prompts rules of
// their own, which rewrite the text of every web cell before it is compared;
// they read only their text, so they run once per distinct text of the page
// (here every value and 500 labels: about half as many texts as cells).

#include "support/listing_layout.h"

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/matching_pass.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace ff;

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
        c->setFontFace(QStringLiteral("DejaVu Sans"));
        c->setFontSize(QStringLiteral("13px"));
        c->Bold = value;
        c->setBGColor(QStringLiteral("#ffffff"));
        c->setOriginalBgColor(c->BGColor());
        c->setFGColor(QStringLiteral("#000000"));
        c->setOriginalFgColor(c->FGColor());
        c->setCelltype(QStringLiteral("TD"));
    }
}

void RunPasses(benchmark::State& state, int promptsWithRules)
{
    ResetCellGlobals();
    ResetRulesEngineGlobals();
    SetDefaultRulePreferences();
    bench::QuietHost host;
    MiningHostScope installed(host);
    MakePage(static_cast<int>(state.range(0)));
    bench::MakeLayout(promptsWithRules);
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
        bench::ClearTargets();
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

} // namespace
