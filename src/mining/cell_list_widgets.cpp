// A cell's value and rules shown in the prompt editors' labels and lists.

#include "mining/cell_list_widgets.h"

#include "cells/cell_rule_application.h"
#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/rule.h"
#include "cells/rules_collection.h"
#include "common/text_utils.h"

#include <QLabel>

namespace ff {

void ShowDataCellValues(const datacell& cell, QLabel* dataLabel, QLabel* rulesLabel)
{
    dataLabel->setText(cell.Data);
    // The rules run over Data with the cell's BreakText and id. The cell's rules() is dereferenced
    // without a check.
    rulesLabel->setText(ApplyRules(cell.BreakText, cell.Data, cell.id, *cell.rules(), cell));
}

QList<RuleListLine> RuleListLines(const rules& cellRules)
{
    QList<RuleListLine> lines;
    for (const auto& rule : cellRules.NewEnum()) {
        // A null entry, or a description of blanks only, is skipped. The lines after it then
        // shift, which is why each line carries its rule's Name as the key.
        if (!rule || TrimBlanks(rule->Description).isEmpty())
            continue;
        lines.append({rule->Description + QLatin1Char(' ') + rule->Parameter1, QString(rule->Name)});
    }
    return lines;
}

void ListRules(ListControl list, const rules& cellRules)
{
    list.Clear();
    // Only the text goes into the list. The keys stay with RuleListLines for callers that need to
    // reach a rule from a line.
    for (const RuleListLine& line : RuleListLines(cellRules))
        list.AddItem(line.text);
}

void ListDataCellRules(const datacell& cell, ListControl list) { ListRules(list, *cell.rules()); }

void ListOrvCellRules(const orvcell& cell, ListControl list) { ListRules(list, *cell.rules()); }

} // namespace ff
