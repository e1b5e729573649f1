/*
 * Decides which data cell's rules each report cell of a prompt should receive, and appends copies
 * of those rules to the report cell. SyncDataRulesToOrvCells walks the prompt's report cells and
 * asks DataCellForOrvCell for the matching data cell. It hands each pair to
 * SyncDataRulesToOrvCell, which compares the two lists with RuleListsEqual and appends copies
 * through AppendRuleCopy. Every copy made is also stored in the shared gOrvRule, so after a sync
 * it holds the last rule appended.
 */
#include "editors/rule_sync.h"

#include "cells/cell_fields.h"
#include "cells/cell_globals.h"
#include "cells/data_cell.h"
#include "cells/data_cells.h"
#include "cells/orv_cell.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cell.h"
#include "cells/rule_names.h"
#include "common/text_utils.h"
#include "main_window/preference_globals.h"

namespace ff {

bool RulesEqual(const Rule* a, const Rule* b)
{
    // A missing rule on either side is never equal, not even to another missing rule.
    if (!a || !b)
        return false;
    return a->Description == b->Description && a->Parameter1 == b->Parameter1 && a->Parameter2 == b->Parameter2
        && a->ParameterMemo == b->ParameterMemo && a->PromptCellName == b->PromptCellName
        && a->regexp == b->regexp && a->RegReplace == b->RegReplace && a->ruletype == b->ruletype
        && a->TargetField == b->TargetField;
}

bool RuleListsEqual(const rules& a, const rules& b)
{
    if (a.Count() != b.Count())
        return false;
    // Positions run from 1 to Count(), the indexing itemnumber is called with here.
    for (int i = 1; i <= a.Count(); ++i)
        if (!RulesEqual(a.itemnumber(i).get(), b.itemnumber(i).get()))
            return false;
    return true;
}

std::shared_ptr<Rule> AppendRuleCopy(rules& into, const Rule& rule)
{
    // The key is drawn against the list the copy joins, so it can never
    // collide with a rule already there.
    const std::shared_ptr<Rule> copy = into.Add(NewRuleName(into));
    // A null from Add is passed back unchanged, and callers then skip it instead of setting
    // gOrvRule.
    if (copy)
        CopyRuleFields(*copy, rule);
    return copy;
}

void CopyAllDataRulesToOrvCell(const datacell& data, orvcell& report)
{
    rules& into = *report.rules();
    for (const auto& rule : *data.rules())
        if (const std::shared_ptr<Rule> copy = AppendRuleCopy(into, *rule))
            gOrvRule = copy;
}

void SyncDataRulesToOrvCell(const std::shared_ptr<datacell>& data, const std::shared_ptr<orvcell>& report)
{
    if (!gCopyCells || !data || !report)
        return;
    const rules& from = *data->rules();
    rules& into = *report->rules();
    // An empty data list never changes the report cell, and identical lists need no copying.
    if (from.Count() == 0 || RuleListsEqual(from, into))
        return;
    if (into.Count() == 0) {
        CopyAllDataRulesToOrvCell(*data, *report);
        return;
    }
    // A report cell with more rules than the data cell is left untouched. For example, with 2
    // report rules and 5 data rules, the loop below copies data rules 3, 4 and 5. With equal
    // counts but differing rules, the loop runs zero times.
    if (into.Count() > from.Count())
        return;
    // Only the data rules past the report cell's own count are carried.
    for (int i = into.Count() + 1; i <= from.Count(); ++i)
        if (const std::shared_ptr<Rule> copy = AppendRuleCopy(into, *from.itemnumber(i)))
            gOrvRule = copy;
}

namespace {

// The data cell of the prompt whose field is `field`; null for a blank field.
std::shared_ptr<datacell> DataCellOfField(const PromptCell& prompt, const QString& field)
{
    // A blank field matches nothing, so a data cell without a field is never taken as a fact's own
    // cell.
    if (field.isEmpty())
        return nullptr;
    for (const auto& cell : *prompt.datacells())
        if (UTrim(cell->TargetField) == field)
            return cell;
    return nullptr;
}

bool HasOrvCellOfField(const PromptCell& prompt, const QString& field)
{
    if (field.isEmpty())
        return false;
    for (const auto& cell : *prompt.Orvcells())
        if (UTrim(cell->TargetField) == field)
            return true;
    return false;
}

} // namespace

std::shared_ptr<datacell> DataCellForOrvCell(const PromptCell& prompt, const orvcell& report,
                                             const std::shared_ptr<datacell>& current)
{
    // Both sides are compared after UTrim. A current data cell with a blank field is always
    // accepted as the fallback, because a blank field matches no report cell.
    if (std::shared_ptr<datacell> own = DataCellOfField(prompt, UTrim(report.TargetField)))
        return own;
    // No data cell of this fact: the one being edited, as long as it is no
    // other report cell's fact.
    if (current && !HasOrvCellOfField(prompt, UTrim(current->TargetField)))
        return current;
    return nullptr;
}

void SyncDataRulesToOrvCells(const PromptCell& prompt, const std::shared_ptr<datacell>& currentData,
                             const std::shared_ptr<orvcell>& currentReport)
{
    for (const auto& report : prompt.Orvcells()->NewEnum()) {
        // Only the report cell being edited, found by pointer equality, may fall back to the
        // edited data cell. Any other report cell without its own data cell gets null and is
        // skipped.
        const std::shared_ptr<datacell> fallback = report == currentReport ? currentData : nullptr;
        SyncDataRulesToOrvCell(DataCellForOrvCell(prompt, *report, fallback), report);
    }
}

} // namespace ff
