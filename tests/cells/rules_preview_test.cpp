// Rules run as a preview give their results but act on nothing: the page's
// web cells stay, no picture is fetched, and the registers are as before.

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "cells/rules_preview.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;
using ff::test::TempDriveRoot;

namespace {

// Each test starts from cleared cell, rules-engine and preference globals. The tests then check
// the global web-cell count, the dialogs that were shown and the registers.
class RulesPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCellGlobals();
        ResetRulesEngineGlobals();
        ResetRulePreferences();
        // Four web cells, MS__ID1 to MS__ID4, each with its name as id and its position 1-4 as
        // Index. They give the removal rules something to drop, so a count still at four shows
        // that a preview removed nothing.
        for (int i = 1; i <= 4; ++i) {
            auto w = gWebCells->Add(QStringLiteral("MS__ID%1").arg(i));
            w->id = w->Name;
            w->Index = QString::number(i);
        }
        // The cell under test carries the id of the second web cell. Its own Index is set apart
        // from that web cell's.
        cell.id = QStringLiteral("MS__ID2");
        cell.Index = QStringLiteral("3");
    }
    void TearDown() override
    {
        ResetCellGlobals();
        ResetRulesEngineGlobals();
    }

    // Builds a throwaway rules list with one FUNCTION rule per description, named R1, R2, … in the
    // order given. It then runs the list on `text` for the fixture's cell.
    QString apply(const QStringList& descriptions, const QString& text)
    {
        rules list;
        for (const QString& d : descriptions) {
            auto r = list.Add(QStringLiteral("R%1").arg(list.Count() + 1));
            r->Description = d;
            r->ruletype = QStringLiteral("FUNCTION");
        }
        return ApplyRules(cell.BreakText, text, cell.id, list, cell);
    }

    ScriptedDialogs dialogs;
    TempDriveRoot root; // no ZOLT700.INI: no picture folder
    datacell cell;
};

// Each rule runs twice: first while a RulesPreview is alive, where nothing may change, and then
// with no preview, where the table's counts and messages must appear.
TEST_F(RulesPreviewTest, ActingRulesOnlyActOutsideAPreview)
{
    const struct {
        const char* rule;
        int cellsLeft; // after the rule ran outside a preview
        int messages;
    } cases[] = {
        {"REMOVE ALL CELLS PRIOR TO THIS CELL (SKIP CELLS)", 2, 0},
        {"REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)", 2, 0},
        {"SAVE PICTURES", 4, 1}, // says there is no picture folder
    };
    for (const auto& c : cases) {
        // SetUp runs again for each case so every case starts with four web cells, not with what
        // the previous case removed.
        SetUp();
        dialogs.clear();
        {
            // The preview lives only to the closing brace, so the checks below it see the state
            // after the preview has ended.
            RulesPreview preview;
            EXPECT_EQ(apply({c.rule}, "Price"), "Price") << c.rule;
        }
        EXPECT_EQ(gWebCells->Count(), 4) << c.rule;
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.rule;

        // The same call with no preview object alive, so the rule now acts.
        EXPECT_EQ(apply({c.rule}, "Price"), "Price") << c.rule;
        EXPECT_EQ(gWebCells->Count(), c.cellsLeft) << c.rule;
        EXPECT_EQ(dialogs.messages().size(), c.messages) << c.rule;
    }
}

// Register A and memory position 7 are changed inside the preview, once by rules and once
// directly. Both must return to their old values only when the outermost preview ends.
TEST_F(RulesPreviewTest, RegistersServeThePreviewAndComeBackAfter)
{
    gRegisterA = QStringLiteral("before");
    MemoryPosition(7) = QStringLiteral("seven");
    {
        RulesPreview preview;
        {
            RulesPreview nested; // a cell's rules reading another cell's
            EXPECT_TRUE(RulesPreviewing());
        }
        // Ending the inner preview does not end the outer one.
        EXPECT_TRUE(RulesPreviewing());
        // The recalled text is the stored one, so register A holds the preview's value while the
        // preview lasts.
        EXPECT_EQ(apply({"STORE A", "CLEAR RESULTS", "RECALL A"}, "250,000"), "250,000");
        MemoryPosition(7).clear();
    }
    EXPECT_FALSE(RulesPreviewing());
    EXPECT_EQ(gRegisterA, "before");
    EXPECT_EQ(MemoryPosition(7), "seven");
}

} // namespace
