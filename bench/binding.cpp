// Binding 200 targets to their value cells on pages of 1k, 10k and 100k web
// cells. With the index (built inside the timed region, as a matching pass
// builds it once per page) the time must grow no faster than n log n; the
// page-order walk, which examines every cell for every target, is shown
// beside it for the smaller pages.

#include "cells/cell_globals.h"
#include "mining/direction_codes.h"
#include "mining/target_binding.h"
#include "mining/web_cell_index.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

namespace {

using namespace ff;

constexpr int kTargets = 200;

struct Binding {
    std::shared_ptr<PromptCell> prompt;
    std::shared_ptr<datacell> target;
    QString labelId;
};

// A listing page: rows of four label/value pairs, labels plain, values bold,
// each pair's value to the right of its label and the next row's label
// below it. 200 prompts spread over the page, each with one target looking
// EAST, SOUTH or DEFAULT.
std::vector<Binding> MakePage(int cells)
{
    ResetCellGlobals();
    WebCells& page = *gWebCells;
    for (int i = 0; i < cells; ++i) {
        const int pair = i / 2;
        const int row = pair / 4;
        const int column = pair % 4;
        const bool value = i % 2 == 1;
        const QString name = QStringLiteral("MS__ID%1").arg(i + 1);
        const auto c = page.Add(name);
        c->id = c->uniqueid = name;
        c->Index = QString::number(i + 1);
        c->Data = value ? QStringLiteral("$%1").arg(i) : QStringLiteral("Label %1:").arg(i);
        c->BreakText = c->Data;
        c->divleft = QString::number(100 + column * 400 + (value ? 200 : 0));
        c->divtop = QString::number(10 + row * 20);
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
    std::vector<Binding> bindings;
    const std::int16_t directions[] = {direction::EAST, direction::SOUTH, direction::DEFAULT};
    for (int t = 0; t < kTargets; ++t) {
        const int label = 2 * ((t * (cells / 2)) / kTargets) + 1; // a label cell (odd position)
        const auto prompt = gPromptCells->Add(QStringLiteral("PROMPT%1").arg(t));
        prompt->id = QStringLiteral("MS__ID%1").arg(label);
        const auto target = prompt->datacells()->Add(QStringLiteral("FIELD%1").arg(t));
        target->Direction = directions[t % 3];
        // Below a label lies the next label, in the label's own style.
        target->RelationShip = target->Direction == direction::SOUTH ? relation::ANYSTYLE : relation::DIFFERENTSTYLE;
        bindings.push_back({prompt, target, prompt->id});
    }
    return bindings;
}

void BindAll(const std::vector<Binding>& bindings)
{
    for (const Binding& b : bindings)
        LocateDataCell(b.labelId, *gWebCells, b.target, b.prompt);
}

void BM_BindTargetsIndexed(benchmark::State& state)
{
    const auto bindings = MakePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WebCellIndexScope scope(*gWebCells);
        BindAll(bindings);
    }
    int bound = 0;
    for (const Binding& b : bindings)
        bound += b.target->found;
    state.counters["bound"] = bound;
    state.SetComplexityN(state.range(0));
    ResetCellGlobals();
}
BENCHMARK(BM_BindTargetsIndexed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_BindTargetsWalk(benchmark::State& state)
{
    const auto bindings = MakePage(static_cast<int>(state.range(0)));
    for (auto _ : state)
        BindAll(bindings);
    state.SetComplexityN(state.range(0));
    ResetCellGlobals();
}
BENCHMARK(BM_BindTargetsWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The index alone: what a pass pays once per page.
void BM_BuildIndex(benchmark::State& state)
{
    MakePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WebCellIndex index(*gWebCells);
        benchmark::DoNotOptimize(index.size());
    }
    state.SetComplexityN(state.range(0));
    ResetCellGlobals();
}
BENCHMARK(BM_BuildIndex)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
