#pragma once
// A report cell's translation table: a rule of the cell that turns each
// source text of a list into its target text. The report grid's pop-up
// command "Translation Table" edits the table of the cell its row maps to.

#include <QString>
#include <memory>

namespace ff {

class Orvcells;
class Rule;
class orvcell;

// The description that marks a translation rule.
QString TranslationRuleDescription();

// Whether the cell has rules and its last rule is a translation table.
bool IsLastRuleTranslation(const orvcell& cell);

// The first report cell whose target field equals `field` (both trimmed,
// without case), or nullptr.
std::shared_ptr<orvcell> FindOrvCellByTarget(const Orvcells& cells, const QString& field);

// The memo of the cell's last rule, whatever rule it is ("" without rules):
// the pairs the table dialog opens with.
QString LastRuleMemo(const orvcell& cell);

// Writes the table (lines "source|target" each ended by CR LF) into the
// cell's translation rule: its last rule when that is one, else a new rule
// under a new name. The rule takes the translation form: FUNCTION, no
// parameters and no pattern. Returns the rule.
std::shared_ptr<Rule> WriteTranslationTable(orvcell& cell, const QString& memo);

} // namespace ff
