#include "mining/matching_pass.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "cells/rules_preview.h"
#include "cells/rules_engine.h"
#include "common/error_handling.h"
#include "common/shown_text.h"
#include "common/text_utils.h"
#include "mining/direction_codes.h"
#include "mining/match_rules.h"
#include "mining/mining_host.h"
#include "mining/page_highlighting.h"
#include "mining/page_texts.h"
#include "mining/prompt_rule_results.h"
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
// re-capture runs two, and a repeat capture of the page unchanged runs two
// more); it lives as long as the index it was built from.
PageTexts& LastPageTexts()
{
    static PageTexts texts;
    return texts;
}

// The prompt rules' results of the last pass, for the same reason.
PromptRuleResults& LastPromptRuleResults()
{
    static PromptRuleResults results;
    return results;
}

// The hits and misses of the whole pass.
struct HitMiss {
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    void show() const { ShowHitMissCounts(hits, misses); }
};

// The page as it stood when a prompt's turn began. Binding may cut the page
// and so replace the index: what a prompt needs of the page is taken from
// the index before it binds.
struct PageAtPrompt {
    const WebCellIndex& index;
    std::int64_t count;
    std::shared_ptr<webcell> last; // where the current web cell ends
};

// A prompt without rules of its own: the same comparison for every cell,
// answered by the page-text table.
void MatchByTextTable(const std::shared_ptr<PromptCell>& prompt, const QString& promptText,
                      const PageAtPrompt& page, PageTexts& texts, HitMiss& counts)
{
    if (!texts.builtFrom(page.index))
        texts.build(page.index);
    const PageTexts::Match match = texts.find(promptText);
    if (match.count > 0) {
        const std::shared_ptr<webcell> cell = page.index.sharedCellAt(match.first);
        gWebCell = cell;
        prompt->found = true;
        BindPrompt(cell, prompt);
        ShowHitMissCounts(counts.hits + 1, counts.misses + match.first);
        counts.hits += match.count;
        counts.misses += page.count - match.count;
    } else {
        counts.misses += page.count;
    }
    if (page.last)
        gWebCell = page.last;
    counts.show();
}

// A prompt with rules: they rewrite every cell's text, and the first cell
// that then reads as the prompt binds it. Rules that read only their text
// run once per distinct text of the page (`kept`).
void MatchByPromptRules(const std::shared_ptr<PromptCell>& prompt, const QString& promptText,
                        const PageAtPrompt& page, PromptRuleResults& kept, HitMiss& counts)
{
    const std::shared_ptr<PromptRuleResults::Results> results = kept.resultsFor(*prompt, page.index);
    const QList<std::shared_ptr<webcell>> cells = page.index.cells();
    for (int i = 0; i < cells.size(); ++i) {
        const std::shared_ptr<webcell>& cell = cells[i];
        const QString* known = results ? results->find(i) : nullptr;
        // The cell is current while rules run on it or it binds, and the pass
        // ends on the last one, as when the rules run on every cell.
        if (!known || i + 1 == cells.size())
            gWebCell = cell;
        QString made;
        if (!known) {
            made = results ? results->run(i, *prompt)
                           : TrimBlanks(ApplyRules(cell->BreakText, OneLineText(cell->Data), cell->id, *prompt->rules(),
                                                   *prompt));
        }
        const QString& cellText = known ? *known : made;
        if (!cellText.isEmpty() && cellText == promptText) {
            ++counts.hits;
            if (!prompt->found) {
                prompt->found = true;
                gWebCell = cell;
                BindPrompt(cell, prompt);
                counts.show();
            }
        } else {
            ++counts.misses;
        }
    }
    counts.show();
}

// A SAMECELL prompt whose only rules are field-number rules: only cells
// whose Index is the field number can match, the rest are counted as misses
// without being visited.
void BindAtFieldNumber(const std::shared_ptr<PromptCell>& prompt, std::int32_t fieldNumber,
                       const PageAtPrompt& page, HitMiss& counts)
{
    std::vector<std::pair<std::int64_t, std::shared_ptr<webcell>>> matches;
    for (const std::int32_t position : page.index.positionsNumbered(fieldNumber))
        matches.emplace_back(position, page.index.sharedCellAt(position));
    const std::int64_t before = counts.hits + counts.misses;
    for (const auto& [position, cell] : matches) {
        counts.misses = before + position - counts.hits;
        ++counts.hits;
        gWebCell = cell;
        BindPrompt(cell, prompt);
        counts.show();
    }
    counts.misses = before + page.count - counts.hits;
    if (page.last)
        gWebCell = page.last;
    counts.show();
}

// Any other SAMECELL prompt binds at every cell its match rules accept, or
// at every cell when it has no rules.
void BindAtAcceptedCells(const std::shared_ptr<PromptCell>& prompt, const MatchPlan* plan,
                         const PageAtPrompt& page, HitMiss& counts)
{
    const QList<std::shared_ptr<webcell>> cells = page.index.cells();
    for (const auto& cell : cells) {
        gWebCell = cell;
        if (plan && !MatchesByRules(*cell, *prompt, *plan)) {
            ++counts.misses;
            continue;
        }
        if (plan)
            ++counts.hits;
        BindPrompt(cell, prompt);
        counts.show();
    }
    counts.show();
}

} // namespace

void DropMatchingPassCaches()
{
    LastPageTexts() = PageTexts();
    DropPromptRuleResults();
    DropLastWebCellIndex();
}

void DropPromptRuleResults() { LastPromptRuleResults() = PromptRuleResults(); }

void KeepMatchingPassCachesFor(const WebCells& cells, const std::vector<const webcell*>& lookReadAgain)
{
    DropPromptRuleResults();
    // The table reads the cells' texts, which a look read again leaves as
    // they were: it holds while the index it was built from is kept.
    if (!KeepLastWebCellIndexFor(cells, lookReadAgain))
        DropMatchingPassCaches();
}

namespace {

// The prompt's text as the pass compares it: on one line (a label stored
// with the markup's line breaks and indentation reads as the page shows
// it), after the prompt's rules, trimmed.
QString PromptTextOf(const PromptCell& prompt)
{
    return TrimBlanks(ApplyRules(prompt.BreakText, OneLineText(prompt.Data), prompt.id, *prompt.rules(), prompt));
}

} // namespace

PromptOnPage FindPromptOnPage(const std::shared_ptr<PromptCell>& prompt, const WebCells& cells)
{
    PromptOnPage found;
    if (!prompt)
        return found;
    const RulesPreview preview;
    const std::shared_ptr<PromptCell> wasPrompt = gPromptCell.peek();
    const std::shared_ptr<webcell> wasCell = gWebCell.peek();
    // Rules that read the current prompt see the one looked for, as in the pass.
    gPromptCell = prompt;
    const QString promptText = PromptTextOf(*prompt);
    const bool hasRules = prompt->rules()->Count() > 0;
    if (!promptText.isEmpty()) {
        for (const auto& cell : cells) {
            if (!cell)
                continue;
            QString cellText;
            if (hasRules) {
                gWebCell = cell;
                cellText = TrimBlanks(
                    ApplyRules(cell->BreakText, OneLineText(cell->Data), cell->id, *prompt->rules(), *prompt));
            } else {
                cellText = TrimBlanks(PromptCaseStep(OneLineText(cell->Data)));
            }
            if (cellText != promptText)
                continue;
            if (found.count++ == 0)
                found.first = cell;
        }
    }
    gPromptCell = wasPrompt;
    gWebCell = wasCell;
    return found;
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
    HitMiss counts;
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
        const WebCellIndex* current = ActiveWebCellIndex(now);
        if (!current) {
            replaced.reset();
            replaced.emplace(now);
            current = ActiveWebCellIndex(now);
        }
        const PageAtPrompt page{*current, current->size(),
                                current->size() > 0 ? current->sharedCellAt(current->size() - 1) : nullptr};
        const bool go = proc.step([&] {
            prompt->Enabled = false;
            const bool hasRules = prompt->rules()->Count() > 0;
            if (prompt->Direction != direction::SAMECELL) {
                const QString promptText = PromptTextOf(*prompt);
                if (hasRules)
                    MatchByPromptRules(prompt, promptText, page, LastPromptRuleResults(), counts);
                else
                    MatchByTextTable(prompt, promptText, page, texts, counts);
                return;
            }
            if (!hasRules) {
                BindAtAcceptedCells(prompt, nullptr, page, counts);
                return;
            }
            const MatchPlan plan = PlanMatch(*prompt);
            if (plan.onlyFieldNumberRules)
                BindAtFieldNumber(prompt, plan.fieldNumber, page, counts);
            else
                BindAtAcceptedCells(prompt, &plan, page, counts);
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
