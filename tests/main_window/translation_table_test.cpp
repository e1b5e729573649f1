// A report cell's translation table: which rule the pop-up command edits,
// what the dialog opens with, and the rule it writes.
#include "main_window/translation_table.h"

#include "cells/orv_cell.h"
#include "cells/orv_cells.h"
#include "cells/rule.h"
#include "cells/rules_collection.h"

#include <gtest/gtest.h>

using namespace ff;

namespace {

// Adds a REPLACE rule with a non-empty Parameter1, so the checks below can see that the written
// table rule turns it into FUNCTION and clears its parameters.
std::shared_ptr<Rule> AddRule(orvcell& cell, const char* name, const char* description, const char* memo)
{
    auto rule = cell.rules()->Add(QLatin1String(name));
    rule->Description = QLatin1String(description);
    rule->ruletype = QStringLiteral("REPLACE");
    rule->Parameter1 = QStringLiteral("x");
    rule->ParameterMemo = QLatin1String(memo);
    return rule;
}

TEST(TranslationTable, TheLastRuleIsEditedOnlyWhenItIsATable)
{
    const QString table = QStringLiteral("N|North\r\nS|South\r\n");
    struct Case {
        const char* name;
        const char* lastDescription; // nullptr: no rules
        bool edited;                 // the last rule itself becomes the table
    };
    // Three cases: no rules at all, a last rule that is not a translation, and a last rule that is
    // one; only the third is edited in place.
    for (const Case& c : {Case{"no rules", nullptr, false},
                          Case{"another rule last", "REPLACE TEXT", false},
                          Case{"a table last", "TRANSLATE CHARACTERS FROM A LIST", true}}) {
        SCOPED_TRACE(c.name);
        orvcell cell;
        cell.TargetField = QStringLiteral("DIRFLD");
        cell.PromptCellName = QStringLiteral("DIRECTION");
        std::shared_ptr<Rule> last;
        if (c.lastDescription)
            last = AddRule(cell, "R1", c.lastDescription, "E|East\r\n");
        // Taken before the write so the count check can tell the two outcomes apart: an edit keeps
        // the count, a new rule adds one.
        const int before = cell.rules()->Count();
        // The dialog opens with the last rule's pairs, whatever the rule.
        EXPECT_EQ(LastRuleMemo(cell), c.lastDescription ? QStringLiteral("E|East\r\n") : QString());

        const auto written = WriteTranslationTable(cell, table);

        EXPECT_EQ(cell.rules()->Count(), before + (c.edited ? 0 : 1));
        // Compares the pointers themselves; with no rules, last is null and written is not, so the
        // result is false, as edited is.
        EXPECT_EQ(written == last, c.edited);
        // Holds in every case, because a new table rule is appended after any rule already there.
        EXPECT_TRUE(IsLastRuleTranslation(cell));
        EXPECT_EQ(written->ParameterMemo, table);
        EXPECT_EQ(written->ruletype, QStringLiteral("FUNCTION"));
        EXPECT_TRUE(written->Parameter1.isEmpty() && written->Parameter2.isEmpty() && written->regexp.isEmpty());
        if (!c.edited) {
            EXPECT_EQ(written->TargetField, QStringLiteral("DIRFLD")); // a new rule belongs to the cell
        }
        if (last && !c.edited) {
            EXPECT_EQ(last->ParameterMemo, QStringLiteral("E|East\r\n")); // the other rule is kept
        }
    }
}

// The second write finds the table rule made by the first and edits it, so the count stays at one.
TEST(TranslationTable, AnEmptyTableEmptiesTheMemo)
{
    orvcell cell;
    WriteTranslationTable(cell, QStringLiteral("A|B\r\n"));
    const auto rule = WriteTranslationTable(cell, QString());
    EXPECT_EQ(cell.rules()->Count(), 1);
    EXPECT_TRUE(rule->ParameterMemo.isEmpty());
}

TEST(TranslationTable, TheReportCellIsFoundByItsTargetField)
{
    Orvcells cells;
    auto price = cells.Add(QStringLiteral("PRICE"));
    price->TargetField = QStringLiteral("PRICEFLD");
    auto area = cells.Add(QStringLiteral("AREA"));
    area->TargetField = QStringLiteral("AREAFLD");
    // The lookup is expected to ignore the blanks around the name and the case of its letters.
    EXPECT_EQ(FindOrvCellByTarget(cells, QStringLiteral(" areafld ")), area);
    EXPECT_EQ(FindOrvCellByTarget(cells, QStringLiteral("ROOMS")), nullptr);
}

} // namespace
