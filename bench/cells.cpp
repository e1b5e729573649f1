// Adding and finding web cells: the time per operation must stay flat as
// the page grows (the page walk adds every text node, matching looks them up
// by name many times per page).

#include "cells/web_cells.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

QStringList CellNames(int n)
{
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("ms__id%1").arg(i);
    return names;
}

// Adds 1000 cells to a collection that already holds N; reports time per
// Add. The collection is built once; each round's cells are deleted again
// outside the measured time.
void BM_AddWebCells(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QStringList names = CellNames(n + 1000);
    ff::WebCells cells;
    for (int i = 0; i < n; ++i)
        cells.Add(names[i]);
    for (auto _ : state) {
        for (int i = n; i < n + 1000; ++i)
            benchmark::DoNotOptimize(cells.Add(names[i]));
        state.PauseTiming();
        for (int i = n + 999; i >= n; --i)
            cells.Delete(names[i]);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// Fills a fresh collection of N cells, as the page walk does, release
// included; reports time per cell.
void BM_FillWebCells(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QStringList names = CellNames(n);
    for (auto _ : state) {
        ff::WebCells cells;
        for (const QString& name : names)
            benchmark::DoNotOptimize(cells.Add(name));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Looks every cell of an N-cell collection up by name (hits), and as many
// names that are not there (misses); reports time per lookup.
void BM_FindWebCells(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QStringList names = CellNames(n);
    QStringList missing;
    missing.reserve(n);
    for (int i = 0; i < n; ++i)
        missing << QStringLiteral("absent %1").arg(i);
    ff::WebCells cells;
    for (const QString& name : names)
        cells.Add(name);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            benchmark::DoNotOptimize(cells.Item(names[i]));
            benchmark::DoNotOptimize(cells.ItemExists(&cells, missing[i]));
        }
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

} // namespace

BENCHMARK(BM_AddWebCells)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillWebCells)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWebCells)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
