#pragma once
// A cell's value and rules shown in the prompt editors' labels and lists.
// These need both the cell model and widgets, so they live above both.

#include "platform/controls/list_control.h"

#include <QList>
#include <QString>

class QLabel;

namespace ff {

class rules;
struct datacell;
struct orvcell;

// First label: the cell's captured Data; second: that text after the cell's
// own rules (and the built-in steps the user switched on).
void ShowDataCellValues(const datacell& cell, QLabel* dataLabel, QLabel* rulesLabel);

// One line of a rule list: "Description Parameter1" and the key of the rule
// it stands for, so an edit of the line reaches that rule whatever lines
// are left out. The blank between the two stays when the rule has no
// parameter.
struct RuleListLine {
    QString text;
    QString key;
    bool operator==(const RuleListLine&) const = default;
};
// A line for each rule in the collection's order; a rule whose description
// is blank has none.
QList<RuleListLine> RuleListLines(const rules& cellRules);

// Clears the list, then adds the text of each of RuleListLines.
void ListRules(ListControl list, const rules& cellRules);

// ListRules over the cell's rules; a cell without rules empties the list.
void ListDataCellRules(const datacell& cell, ListControl list);
void ListOrvCellRules(const orvcell& cell, ListControl list);

} // namespace ff
