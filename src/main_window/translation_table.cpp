/*
 * Finds, reads and writes a report cell's translation rule, which is recognised only by its
 * Description and is only ever looked for as the cell's last rule. The rule collection is indexed
 * from 1, so Count() names the last item. WriteTranslationTable reuses that last rule when
 * IsLastRuleTranslation holds, else adds one, and then resets the rule to the translation form.
 */
#include "main_window/translation_table.h"

#include "cells/orv_cell.h"
#include "cells/orv_cells.h"
#include "cells/rule.h"
#include "cells/rule_names.h"
#include "cells/rules_collection.h"

namespace ff {

namespace {

std::shared_ptr<Rule> LastRule(const orvcell& cell)
{
    const auto rules = cell.rules();
    // Null when the cell has no rule collection or the collection is empty.
    return rules && rules->Count() > 0 ? rules->itemnumber(rules->Count()) : nullptr;
}

} // namespace

QString TranslationRuleDescription() { return QStringLiteral("TRANSLATE CHARACTERS FROM A LIST"); }

bool IsLastRuleTranslation(const orvcell& cell)
{
    const auto last = LastRule(cell);
    return last && last->Description == TranslationRuleDescription();
}

std::shared_ptr<orvcell> FindOrvCellByTarget(const Orvcells& cells, const QString& field)
{
    const QString wanted = field.trimmed().toUpper();
    // Items run from 1 to Count(). The first match wins, so a later cell with the same target is
    // never returned.
    for (int i = 1; i <= cells.Count(); ++i) {
        auto cell = cells.itemnumber(i);
        if (cell && cell->TargetField.trimmed().toUpper() == wanted)
            return cell;
    }
    return nullptr;
}

QString LastRuleMemo(const orvcell& cell)
{
    const auto last = LastRule(cell);
    return last ? last->ParameterMemo : QString();
}

std::shared_ptr<Rule> WriteTranslationTable(orvcell& cell, const QString& memo)
{
    // Only the last rule is reused. A translation rule earlier in the list is left alone, and a
    // new rule is added after the others.
    std::shared_ptr<Rule> rule = IsLastRuleTranslation(cell) ? LastRule(cell) : nullptr;
    if (!rule) {
        const auto rules = cell.rules();
        // The new rule is bound to the same prompt cell and target field as the cell.
        rule = rules->Add(NewRuleName(*rules));
        rule->PromptCellName = cell.PromptCellName;
        rule->TargetField = cell.TargetField;
    }
    rule->Description = TranslationRuleDescription();
    rule->ruletype = QStringLiteral("FUNCTION");
    rule->Parameter1.clear();
    rule->Parameter2.clear();
    rule->regexp.clear();
    rule->ParameterMemo = memo;
    return rule;
}

} // namespace ff
