#pragma once
// Carrying a data cell's rules into a report cell of the same prompt, so a
// value captured for both destinations is rewritten alike. The prompt
// dialog synchronises when the appraiser leaves the Databook tab for the
// Appraisal tab (when the preference "When Capturing - Copy Cell
// Definitions", gCopyCells, is on).
//
// A prompt may feed several facts (one label, a field further on for each):
// a report cell then takes the rules of the data cell of its own fact, the
// one whose field is the report cell's (the field map names one field,
// FIELDNAME, for the report's and the Databook's side of a fact), never
// those of another fact's data cell that happens to be the one edited.

#include "cells/rules_collection.h"

#include <memory>

namespace ff {

struct datacell;
struct orvcell;
struct PromptCell;

// Two rules are equal when both are there and every field but the key
// (Name) holds the same text, letter case counting.
bool RulesEqual(const Rule* a, const Rule* b);
// Same number of rules, equal at each position.
bool RuleListsEqual(const rules& a, const rules& b);

// A copy of `rule` appended to `into` under a new five-character key that
// `into` does not hold yet. Returns the copy.
std::shared_ptr<Rule> AppendRuleCopy(rules& into, const Rule& rule);

// Appends a copy of every rule of the data cell to the report cell's rules,
// in list order.
void CopyAllDataRulesToOrvCell(const datacell& data, orvcell& report);

// With gCopyCells on and the data cell holding rules that the report cell
// does not hold already: a report cell without rules gets copies of all of
// them; one with fewer rules gets copies of the data rules past its own
// count (the positions both hold are left as they are); one with as many
// or more is left alone. Each copy becomes gOrvRule in turn. Either cell
// missing changes nothing.
void SyncDataRulesToOrvCell(const std::shared_ptr<datacell>& data, const std::shared_ptr<orvcell>& report);

// The data cell of `prompt` whose rules `report` takes: the one whose field
// (TargetField, upper-cased and trimmed) is the report cell's; else
// `current`, the data cell being edited, unless that one's field is another
// report cell's of the prompt. Null when neither.
std::shared_ptr<datacell> DataCellForOrvCell(const PromptCell& prompt, const orvcell& report,
                                             const std::shared_ptr<datacell>& current);

// Leaving the Databook tab: every report cell of the prompt is synchronised
// with the data cell of its own field; the current report cell, when the
// prompt has no data cell of its field, with the current data cell (as
// DataCellForOrvCell chooses). Another report cell without a data cell of
// its field is left alone.
void SyncDataRulesToOrvCells(const PromptCell& prompt, const std::shared_ptr<datacell>& currentData,
                             const std::shared_ptr<orvcell>& currentReport);

} // namespace ff
