// Adding and replacing named targets with their default and key flags.
#include "mining/default_target_cells.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Each test starts and ends with ResetCellGlobals; the dialogs record any message shown.
class DefaultTargets : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    test::ScriptedDialogs dialogs;
};

// The placeholder DEFAULT cell with Default set is the current gDataCell. Adding "Sale Price"
// replaces it, so one cell remains, named "SALEPRICE", holding both flags and a new copy of the
// rule with Description but not PromptCellName.
TEST_F(DefaultTargets, FirstNamedCellReplacesThePlaceholderTakesRulesAndBothFlags)
{
    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gDataCells = prompt->datacells();
    const auto placeholder = gDataCells->Add(QStringLiteral("DEFAULT"));
    placeholder->Default = true;
    gDataCell = placeholder;
    const auto rule = placeholder->rules()->Add(QStringLiteral("R1"));
    rule->Description = QStringLiteral("UPPERCASE");
    rule->PromptCellName = QStringLiteral("PRICE");

    AddReplaceDataCell(*gPromptCells, gDataCells, QStringLiteral("Sale Price"));

    ASSERT_EQ(gDataCells->Count(), 1);
    const auto added = gDataCells->itemnumber(1);
    EXPECT_EQ(QString(added->Name), QStringLiteral("SALEPRICE"));
    EXPECT_TRUE(added->Default);
    EXPECT_TRUE(added->Key);
    ASSERT_EQ(added->rules()->Count(), 1);
    EXPECT_EQ(added->rules()->itemnumber(1)->Description, QStringLiteral("UPPERCASE"));
    EXPECT_EQ(added->rules()->itemnumber(1)->PromptCellName, QString()); // not one of the copied fields
    EXPECT_NE(added->rules()->itemnumber(1), rule);                      // a copy
}

// The replacing cell is a new, empty one: Data and rules are dropped. It gets no Default because
// LISTPRICE holds it, and no Key because AREA's GLA holds it. The count stays 2, so the old cell
// is gone.
TEST_F(DefaultTargets, ExistingNameIsReplacedByAnEmptyCellThatTakesOnlyFreeFlags)
{
    const auto other = gPromptCells->Add(QStringLiteral("AREA"));
    other->datacells()->Add(QStringLiteral("GLA"))->Key = true;
    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gDataCells = prompt->datacells();
    const auto keep = gDataCells->Add(QStringLiteral("LISTPRICE"));
    keep->Default = true;
    const auto old = gDataCells->Add(QStringLiteral("SALEPRICE"));
    old->Data = QStringLiteral("$100");
    old->rules()->Add(QStringLiteral("R1"));

    AddReplaceDataCell(*gPromptCells, gDataCells, QStringLiteral("saleprice"));

    const auto replaced = gDataCells->Item(QStringLiteral("SALEPRICE"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, old);
    EXPECT_EQ(replaced->Data, QString());
    EXPECT_EQ(replaced->rules()->Count(), 0);
    EXPECT_FALSE(replaced->Default); // LISTPRICE holds it
    EXPECT_FALSE(replaced->Key);     // AREA's GLA holds it
    EXPECT_EQ(gDataCells->Count(), 2);
}

// The placeholder report cell is replaced by SALESPRICE with Default set. Its rule is not copied.
TEST_F(DefaultTargets, ReportCellsHaveDefaultButNoKeyAndNoRuleCopy)
{
    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gOrvCells = prompt->Orvcells();
    gOrvCells->Add(QStringLiteral("DEFAULT"));
    gOrvCell = gOrvCells->itemnumber(1);
    gOrvCell->rules()->Add(QStringLiteral("R1"));
    AddReplaceOrvCell(gOrvCells, QStringLiteral("SALESPRICE"));
    ASSERT_EQ(gOrvCells->Count(), 1);
    EXPECT_TRUE(gOrvCells->itemnumber(1)->Default);
    EXPECT_EQ(gOrvCells->itemnumber(1)->rules()->Count(), 0);

    gOrvCells->Add(QStringLiteral("X"));
    // DefaultOrvCell answers the cell holding Default, the first of the two.
    EXPECT_EQ(DefaultOrvCell(*gOrvCells), gOrvCells->itemnumber(1));
    DropDefaultOrvCell(gOrvCells); // no placeholder: nothing happens
    EXPECT_EQ(gOrvCells->Count(), 2);
}

// Only rules whose names the cell lacks are added. A keeps "mine" and B arrives with "new".
TEST_F(DefaultTargets, CopyMissingRulesKeepsRulesOfTheSameName)
{
    datacell cell;
    cell.rules()->Add(QStringLiteral("A"))->Parameter1 = QStringLiteral("mine");
    rules given;
    given.Add(QStringLiteral("A"))->Parameter1 = QStringLiteral("theirs");
    given.Add(QStringLiteral("B"))->Parameter1 = QStringLiteral("new");
    CopyMissingRules(cell, given);
    ASSERT_EQ(cell.rules()->Count(), 2);
    EXPECT_EQ(cell.rules()->Item(QStringLiteral("A"))->Parameter1, QStringLiteral("mine"));
    EXPECT_EQ(cell.rules()->Item(QStringLiteral("B"))->Parameter1, QStringLiteral("new"));
}

} // namespace
} // namespace ff
