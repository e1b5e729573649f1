// The cell tree's detailed view of a listing page: 1k, 10k and 100k web
// cells (three nodes each) and a 50-prompt layout whose data and report
// cells carry rules, built into a tree widget that is never shown, as the
// viewer builds it. Target: time linear in the cells (10k cells well under
// a second).

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "tree_viewer/detail_view.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_keys.h"

#include <benchmark/benchmark.h>

#include <QTreeWidget>

namespace {

using namespace ff;

void MakePage(int cells)
{
    for (int i = 0; i < cells; ++i) {
        const QString name = QStringLiteral("MS__ID%1").arg(i + 1);
        const auto c = gWebCells->AddNewKey(name);
        c->id = c->uniqueid = name;
        c->Index = QString::number(i + 1);
        c->Data = c->DataRulesApplied = c->BreakText =
            i % 2 ? QStringLiteral("$%1,000").arg(i) : QStringLiteral("Field %1:").arg(i / 2 % 500);
        c->divleft = QString::number(100 + i % 4 * 200);
        c->divtop = QString::number(10 + i / 4 * 20);
        c->divwidth = QStringLiteral("180");
        c->divheight = QStringLiteral("18");
        c->setFontFace(QStringLiteral("DejaVu Sans"));
        c->setFontSize(QStringLiteral("13px"));
        c->setOriginalBgColor(QStringLiteral("#ffffff"));
        c->setBGColor(c->OriginalBgColor());
        c->setOriginalFgColor(QStringLiteral("#000000"));
        c->setFGColor(c->OriginalFgColor());
        c->setCelltype(QStringLiteral("TD"));
    }
}

void MakeLayout()
{
    for (int p = 0; p < 50; ++p) {
        const auto prompt = gPromptCells->Add(QStringLiteral("PROMPT%1").arg(p));
        prompt->Data = QStringLiteral("Field %1:").arg(p);
        auto d = prompt->datacells()->Add(QStringLiteral("FIELD%1").arg(p));
        d->Data = QStringLiteral("$%1,000").arg(p);
        auto r = d->rules()->Add(QStringLiteral("R1"));
        r->Description = QStringLiteral("REPLACE TEXT TO NUMBERS");
        auto o = prompt->Orvcells()->Add(QStringLiteral("FIELD%1").arg(p));
        o->Data = d->Data;
        auto u = o->rules()->Add(QStringLiteral("R1"));
        u->Description = QStringLiteral("UPPERCASE");
    }
}

void BM_DetailView(benchmark::State& state)
{
    ResetCellGlobals();
    ResetRulesEngineGlobals();
    SetDefaultRulePreferences();
    MakePage(int(state.range(0)));
    MakeLayout();
    QTreeWidget widget;
    KeyedTree tree(&widget);
    for (auto _ : state) {
        KeyedTree::Batch batch(tree);
        tree.clear();
        BuildTreeFrame(tree);
        AddWebCellsDetail(tree, TreeKey(kWebCellGroup));
        AddPromptCellsDetail(tree, TreeKey(kPromptCellGroup));
        AddPromptProfilesDetail(tree, TreeKey(kPromptProfileGroup));
        AddDataProfilesDetail(tree, TreeKey(kDataProfileGroup));
        benchmark::DoNotOptimize(tree.count());
    }
    state.SetComplexityN(state.range(0));
    tree.clear();
    ResetCellGlobals();
    ResetRulePreferences();
}
BENCHMARK(BM_DetailView)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
