// Saving and loading a layout file: a large site layout (prompts with five
// data cells, two report cells and their rules) must save and load in well
// under a second.

#include "cells/prompt_cells.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Builds a layout of `prompts` prompts: each has a TRIM rule, five data cells aimed at FIELD0 to
// FIELD4 with a KEEPNUMBERS rule (Parameter1 " - "), and two report cells with TRIM. For example,
// 200 prompts give 1,000 data cells and 400 report cells.
std::shared_ptr<ff::PromptCells> Layout(int prompts)
{
    auto cells = std::make_shared<ff::PromptCells>();
    for (int i = 0; i < prompts; ++i) {
        auto p = cells->Add(QStringLiteral("PROMPT%1").arg(i));
        p->Data = QStringLiteral("Label %1:").arg(i);
        p->rules()->Add(QStringLiteral("TRIM"));
        for (int d = 0; d < 5; ++d) {
            auto c = p->datacells()->Add(QStringLiteral("FIELD%1").arg(d));
            c->TargetField = QStringLiteral("FIELD%1").arg(d);
            c->rules()->Add(QStringLiteral("KEEPNUMBERS"))->Parameter1 = QStringLiteral(" - ");
        }
        for (int o = 0; o < 2; ++o)
            p->Orvcells()->Add(QStringLiteral("REPORT%1").arg(o))->rules()->Add(QStringLiteral("TRIM"));
    }
    return cells;
}

void BM_SaveLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    // The content holds only the prompt cells; its other two parts are null and its flag false.
    const ff::LayoutContent content{Layout(static_cast<int>(state.range(0))), nullptr, nullptr, false};
    const QString file = dir.filePath(QStringLiteral("site.mdb"));
    for (auto _ : state)
        ff::SaveLayoutFile(file, content);
}
// Two sizes, 20 and 200 prompts, to show how the time grows with the layout.
BENCHMARK(BM_SaveLayout)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LoadLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("site.mdb"));
    // Saved once, before the timed loop, so only the loading is measured.
    ff::SaveLayoutFile(file, ff::LayoutContent{Layout(static_cast<int>(state.range(0))), nullptr, nullptr, false});
    for (auto _ : state) {
        // A new, empty pointer each round, so no round starts from the cells the one before
        // loaded.
        std::shared_ptr<ff::PromptCells> cells;
        ff::LayoutFile2PromptCells2(cells, file);
        // Keeps the loaded cells from being treated as unused.
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_LoadLayout)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
