// Rules throughput: the texts of a 10k-cell page run through a layout's
// rules (a data cell's rules plus its built-in steps, as the matching pass
// does for every bound cell). Items per second = rules applied per second.

#include "cells/cell_rule_application.h"
#include "cells/data_cell.h"
#include "cells/rule_preferences.h"
#include "cells/rules_collection.h"
#include "cells/rules_engine.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace ff;

namespace {

// Texts as a listing page shows them: labels, prices, areas, addresses.
QStringList PageTexts(int count)
{
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (i % 6) {
        case 0: texts << QStringLiteral("Sale Price: $%1,%2").arg(100 + i % 900).arg(i % 1000, 3, 10, QChar(u'0')); break;
        case 1: texts << QStringLiteral(" %1 sq ft\u00A0(approx)\t").arg(800 + i % 3000); break;
        case 2: texts << QStringLiteral("%1 Oak Lane, Springfield, IL 6270%2").arg(i).arg(i % 10); break;
        case 3: texts << QStringLiteral("Heat Pump / Central"); break;
        case 4: texts << QStringLiteral("Beds: %1 Baths: %2").arg(i % 6).arg(i % 4); break;
        default: texts << QStringLiteral("built in %1, remodeled").arg(1900 + i % 120); break;
        }
    }
    return texts;
}

struct Layout {
    datacell cell;
    rules cellRules;
};

void AddRule(rules& r, const char* description, const char* type, const QString& pattern = {},
             const QString& p1 = {}, const QString& p2 = {}, const QString& memo = {})
{
    auto rule = r.Add(QStringLiteral("R%1").arg(r.Count() + 1));
    rule->Description = QString::fromUtf8(description);
    rule->ruletype = QString::fromUtf8(type);
    rule->regexp = pattern;
    rule->Parameter1 = p1;
    rule->Parameter2 = p2;
    rule->ParameterMemo = memo;
}

// Eight rules of the kinds layouts use most, with a contains test, an
// equality test late in the order, two pattern rules and the fall-back.
void MakeLayout(Layout& l)
{
    AddRule(l.cellRules, "REMOVE LEFT OF CHARACTER(S)", "FUNCTION", {}, QStringLiteral(": "));
    AddRule(l.cellRules, "REMOVE SPECIFIED CHARACTER(S)", "REMOVE", {}, QStringLiteral("$,"));
    AddRule(l.cellRules, "CUSTOM RULE REPLACE", "FUNCTION", {}, QStringLiteral("(\\d+) sq"), QStringLiteral("$1"));
    AddRule(l.cellRules, "TRANSLATE CHARACTERS FROM A LIST", "FUNCTION", {}, {}, {},
            QStringLiteral("Heat Pump|EHP\r\nCentral|CAC"));
    AddRule(l.cellRules, "CITY PORTION", "FUNCTION");
    AddRule(l.cellRules, "PROPERCASE", "FUNCTION");
    AddRule(l.cellRules, "APPEND CHARACTER(S)", "FUNCTION", {}, QStringLiteral(" "));
    AddRule(l.cellRules, "MY OWN PATTERN", "REPLACE", QStringLiteral("[()]"), QStringLiteral(""));
}

void BM_RulesOnPageTexts(benchmark::State& state)
{
    const QStringList texts = PageTexts(int(state.range(0)));
    Layout layout;
    MakeLayout(layout);
    SetDefaultRulePreferences();
    ResetRulesEngineGlobals();
    const int perCell = layout.cellRules.Count() + 3; // its rules and the three built-in steps
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(ApplyRules({}, t, {}, layout.cellRules, layout.cell));
    }
    state.SetItemsProcessed(state.iterations() * texts.size() * perCell);
    state.counters["cells"] = double(texts.size());
    ResetRulePreferences();
}
BENCHMARK(BM_RulesOnPageTexts)->Arg(10000)->Unit(benchmark::kMillisecond);

// One rule name alone, to see the dispatch apart from the work: an equality
// test near the end of the order.
void BM_DispatchLateName(benchmark::State& state)
{
    const QStringList texts = PageTexts(10000);
    const QString none;
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(ApplyRule(none, t, none, QStringLiteral("CLEAR B"),
                                               QStringLiteral("FUNCTION"), none, none, none,
                                               none, QStringLiteral("DATACELL"), RuleOwner{}));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_DispatchLateName)->Unit(benchmark::kMillisecond);

} // namespace
