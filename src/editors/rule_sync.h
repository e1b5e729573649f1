#pragma once
// Carrying a data cell's rules into a report cell of the same prompt, so a
// value captured for both destinations is rewritten alike. The prompt
// dialog synchronises when the appraiser leaves the Databook tab for the
// Appraisal tab (when the preference "When Capturing - Copy Cell
// Definitions", gCopyCells, is on).

#include "cells/rules_collection.h"

#include <memory>

namespace ff {

struct datacell;
struct orvcell;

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

} // namespace ff
