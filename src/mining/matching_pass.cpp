#include "mining/matching_pass.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "mining/direction_codes.h"
#include "mining/match_rules.h"
#include "mining/mining_host.h"
#include "mining/page_highlighting.h"
#include "mining/page_texts.h"
#include "mining/target_binding.h"
#include "mining/web_cell_index.h"
#include "platform/browser/current_page.h"

#include <optional>
#include <utility>
#include <vector>

namespace ff {

namespace {

// Binds the prompt at the web cell: report cells, then data cells, each
// marked found whether or not a value was located; then the highlight.
void BindPrompt(const std::shared_ptr<webcell>& cell, const std::shared_ptr<PromptCell>& prompt)
{
    WebCells& cells = *gWebCells;
    for (const auto& orv : prompt->Orvcells()->NewEnum()) {
        gOrvCell = orv;
        LocateOrvCell(cell->id, cells, orv, prompt);
        orv->found = true;
    }
    for (const auto& data : prompt->datacells()->NewEnum()) {
        gDataCell = data;
        LocateDataCell(cell->id, cells, data, prompt);
        data->found = true;
    }
    ColorPromptCell(cell, prompt);
}

// The table of the last pass, for the next pass over the same page (a
// re-capture runs two).
PageTexts& LastPageTexts()
{
    static PageTexts texts;
    return texts;
}

} // namespace

void DropMatchingPassCaches()
{
    LastPageTexts() = PageTexts();
    DropLastWebCellIndex();
}

void ShowHitMissCounts(std::int64_t hits, std::int64_t misses)
{
    CurrentMiningHost().setCaption(QStringLiteral("lblHitMisses"),
                                   QStringLiteral("H:%1 M:%2").arg(hits).arg(misses));
}

void UpdatePromptCells()
{
    ProcScope proc("UpdatePromptCells");
    // A bad pattern in the layout is reported once per pass, not once per
    // web cell, and again on the next pass so an edited layout is re-checked.
    BeginRulesPass();
    PromptCells& prompts = *gPromptCells;
    gPromptCell.get();
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    for (const auto& prompt : prompts)
        prompt->found = false;

    WebCellIndexScope index(*gWebCells);
    std::optional<WebCellIndexScope> replaced; // for a page collection a rule put in place
    PageTexts& texts = LastPageTexts();

    for (const auto& prompt : prompts.NewEnum()) {
        gPromptCell = prompt;
        // Rules that cut the page leave later prompts only the cells left:
        // the index is made anew for them.
        const WebCells& now = *gWebCells;
        const WebCellIndex* page = ActiveWebCellIndex(now);
        if (!page) {
            replaced.reset();
            replaced.emplace(now);
            page = ActiveWebCellIndex(now);
        }
        const auto count = static_cast<std::int64_t>(page->size());
        const bool go = proc.step([&] {
            prompt->Enabled = false;
            const bool samecell = prompt->Direction == direction::SAMECELL;
            const bool hasRules = prompt->rules()->Count() > 0;
            // Binding may cut the page and so replace the index: what a
            // prompt needs of the page as it stood is taken first.
            const std::shared_ptr<webcell> lastCell = count > 0 ? page->sharedCellAt(page->size() - 1) : nullptr;
            if (!samecell) {
                const QString promptText = TrimBlanks(
                    ApplyRules(prompt->BreakText, prompt->Data, prompt->id, *prompt->rules(), *prompt));
                if (!hasRules) {
                    // The same comparison for every cell, answered by the table.
                    if (!texts.builtFrom(*page))
                        texts.build(*page);
                    const PageTexts::Match match = texts.find(promptText);
                    if (match.count > 0) {
                        const int first = match.first;
                        const std::shared_ptr<webcell> cell = page->sharedCellAt(first);
                        gWebCell = cell;
                        prompt->found = true;
                        BindPrompt(cell, prompt);
                        ShowHitMissCounts(hits + 1, misses + first);
                        hits += match.count;
                        misses += count - match.count;
                    } else {
                        misses += count;
                    }
                    if (lastCell)
                        gWebCell = lastCell;
                    ShowHitMissCounts(hits, misses);
                    return;
                }
                const QList<std::shared_ptr<webcell>> cells = page->cells();
                for (const auto& cell : cells) {
                    gWebCell = cell;
                    const QString cellText =
                        TrimBlanks(ApplyRules(cell->BreakText, cell->Data, cell->id, *prompt->rules(), *prompt));
                    if (!cellText.isEmpty() && cellText == promptText) {
                        ++hits;
                        if (!prompt->found) {
                            prompt->found = true;
                            BindPrompt(cell, prompt);
                            ShowHitMissCounts(hits, misses);
                        }
                    } else {
                        ++misses;
                    }
                }
            } else {
                const MatchPlan plan = hasRules ? PlanMatch(*prompt) : MatchPlan();
                if (hasRules && plan.onlyFieldNumberRules) {
                    // Only cells whose Index is the field number can match:
                    // the rest are counted as misses without being visited.
                    const std::vector<std::int64_t>& numbers = page->indexNumbers();
                    std::vector<std::pair<std::int64_t, std::shared_ptr<webcell>>> matches;
                    for (std::size_t i = 0; i < numbers.size(); ++i)
                        if (numbers[i] == plan.fieldNumber)
                            matches.emplace_back(static_cast<std::int64_t>(i), page->sharedCellAt(static_cast<int>(i)));
                    const std::int64_t before = hits + misses;
                    for (const auto& [position, cell] : matches) {
                        misses = before + position - hits;
                        ++hits;
                        gWebCell = cell;
                        BindPrompt(cell, prompt);
                        ShowHitMissCounts(hits, misses);
                    }
                    misses = before + count - hits;
                    if (lastCell)
                        gWebCell = lastCell;
                    ShowHitMissCounts(hits, misses);
                    return;
                }
                const QList<std::shared_ptr<webcell>> cells = page->cells();
                for (const auto& cell : cells) {
                    gWebCell = cell;
                    if (hasRules) {
                        if (MatchesByRules(*cell, *prompt, plan)) {
                            ++hits;
                            BindPrompt(cell, prompt);
                            ShowHitMissCounts(hits, misses);
                        } else {
                            ++misses;
                        }
                    } else {
                        BindPrompt(cell, prompt);
                        ShowHitMissCounts(hits, misses);
                    }
                }
            }
            ShowHitMissCounts(hits, misses);
        });
        if (!go)
            break;
    }
    // The highlights reach the live page in one batch.
    CurrentPage().flushChanges();
}

namespace {

template <class Count>
QString SumOverPrompts(Count countOf)
{
    std::int64_t total = 0;
    for (const auto& prompt : *gPromptCells)
        total += countOf(*prompt);
    return QString::number(total);
}

} // namespace

QString TotalPromptCells() { return QString::number(gPromptCells->Count()); }
QString TotalPromptRules() { return SumOverPrompts([](const PromptCell& p) { return p.rules()->Count(); }); }
QString TotalOrvCells() { return SumOverPrompts([](const PromptCell& p) { return p.Orvcells()->Count(); }); }
QString TotalDataCells() { return SumOverPrompts([](const PromptCell& p) { return p.datacells()->Count(); }); }

QString TotalOrvRules()
{
    return SumOverPrompts([](const PromptCell& p) {
        std::int64_t n = 0;
        for (const auto& c : *p.Orvcells())
            n += c->rules()->Count();
        return n;
    });
}

QString TotalDataRules()
{
    return SumOverPrompts([](const PromptCell& p) {
        std::int64_t n = 0;
        for (const auto& c : *p.datacells())
            n += c->rules()->Count();
        return n;
    });
}

} // namespace ff
