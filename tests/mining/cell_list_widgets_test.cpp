// A cell's value and rules shown in labels, list boxes and combo boxes.

#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/rule.h"
#include "cells/rule_preferences.h"
#include "cells/rules_collection.h"
#include "cells/rules_engine.h"
#include "mining/cell_list_widgets.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>

namespace ff {
namespace {

// Sets only name, description and Parameter1; the rule type is left as the collection gives it.
std::shared_ptr<Rule> AddRule(rules& r, const char* name, const char* description,
                              const char* parameter = "")
{
    auto rule = r.Add(QString::fromLatin1(name));
    rule->Description = QString::fromLatin1(description);
    rule->Parameter1 = QString::fromLatin1(parameter);
    return rule;
}

// Item texts in display order, so checks compare order as well as content.
QStringList Lines(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

QStringList Lines(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

TEST(CellListWidgets, ListRulesReplacesTheListInRuleOrderSkippingBlankDescriptions)
{
    rules r;
    AddRule(r, "Z1", "UPPERCASE");
    // Blank descriptions, whether spaces or empty, drop the rule from the list whatever its
    // parameter.
    AddRule(r, "A2", "   ", "ignored");
    AddRule(r, "M3", "EXTRACT DATA WITHIN TEXT", ":");
    AddRule(r, "B4", "", "");
    AddRule(r, "C5", "CUT LEFT", "3");
    QListWidget list;
    list.addItems({QStringLiteral("old 1"), QStringLiteral("old 2")});

    // The list is filled with old items first, so the check shows that ListRules clears it rather
    // than appending.
    ListRules(&list, r);

    // Collection order, not name or description order; "UPPERCASE " keeps
    // its blank although it has no parameter.
    EXPECT_EQ(Lines(list), (QStringList{QStringLiteral("UPPERCASE "),
                                        QStringLiteral("EXTRACT DATA WITHIN TEXT :"),
                                        QStringLiteral("CUT LEFT 3")}));
}

TEST(CellListWidgets, CellRulesListedInListsAndCombos)
{
    datacell data;
    AddRule(*data.rules(), "R1", "PROPERCASE");
    orvcell report;
    // The parameter's leading space plus the separating space give the two spaces expected below.
    AddRule(*report.rules(), "R1", "APPEND TEXT", " sq ft");
    orvcell bare; // no rules yet

    QListWidget list;
    ListDataCellRules(data, &list);
    EXPECT_EQ(Lines(list), QStringList{QStringLiteral("PROPERCASE ")});

    QComboBox combo;
    // A stale item must vanish when the combo is filled.
    combo.addItem(QStringLiteral("stale"));
    ListOrvCellRules(report, &combo);
    EXPECT_EQ(Lines(combo), QStringList{QStringLiteral("APPEND TEXT  sq ft")});

    // A cell without rules empties the combo rather than leaving the previous list.
    ListOrvCellRules(bare, &combo);
    EXPECT_EQ(combo.count(), 0);
}

TEST(CellListWidgets, ShowDataCellValuesShowsTheValueBeforeAndAfterItsRules)
{
    // Both resets keep rule preferences and engine state left by other tests from changing the
    // result.
    ResetRulePreferences();
    ResetRulesEngineGlobals();
    datacell cell;
    cell.Data = QStringLiteral("1200 sq ft");
    auto pattern = AddRule(*cell.rules(), "R1", "MY AREA", "$1");
    pattern->ruletype = QStringLiteral("REPLACE");
    // Replaces "1200 sq" with its captured "1200", giving "1200 ft"; the UPPERCASE rule then gives
    // "1200 FT".
    pattern->regexp = QStringLiteral("(\\d+) sq");
    AddRule(*cell.rules(), "R2", "UPPERCASE");
    QLabel before, after;
    before.setText(QStringLiteral("old"));

    // The first label gets the raw value and the second the value after every rule, in collection
    // order.
    ShowDataCellValues(cell, &before, &after);

    EXPECT_EQ(before.text(), QStringLiteral("1200 sq ft"));
    EXPECT_EQ(after.text(), QStringLiteral("1200 FT"));
    EXPECT_EQ(cell.Data, QStringLiteral("1200 sq ft")); // the cell keeps its value
}

} // namespace
} // namespace ff
