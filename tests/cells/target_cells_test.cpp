// Adding target cells in the editors: placeholder, default and key flags.

#include "cells/cell_globals.h"
#include "cells/target_cells.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

// Sets up one PRICE prompt cell bound to the global data-cell list, which holds a DEFAULT
// placeholder. It also gives the global gDataCell one REMOVE rule that strips "$,", which a cell
// replacing the placeholder must copy.
class TargetCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCellGlobals();
        prompt = gPromptCells->Add(QStringLiteral("PRICE"));
        prompt->setDatacells(gDataCells.get());
        gDataCells->Add(QStringLiteral("DEFAULT"));
        auto rule = gDataCell->rules()->Add(QStringLiteral("ABCDE"));
        rule->Description = QStringLiteral("REMOVE SPECIFIED CHARACTER(S)");
        rule->Parameter1 = QStringLiteral("$,");
        rule->ruletype = QStringLiteral("REMOVE");
    }
    void TearDown() override { ResetCellGlobals(); }
    ScriptedDialogs dialogs;
    std::shared_ptr<PromptCell> prompt;
};

TEST_F(TargetCells, FirstDataCellReplacesThePlaceholderAndTakesTheFlagsAndRules)
{
    // "Sale Price" is later found under the key SALEPRICE, without the space and in capitals.
    datacells& cells = AddReplaceDataCell(*gPromptCells, *gDataCells, QStringLiteral("Sale Price"));
    // The placeholder is replaced, not joined: the count stays at one.
    ASSERT_EQ(cells.Count(), 1);
    EXPECT_FALSE(cells.ItemExists(QStringLiteral("DEFAULT")));
    auto sale = cells.Item(QStringLiteral("SALEPRICE"));
    ASSERT_TRUE(sale);
    EXPECT_TRUE(sale->Default);
    EXPECT_TRUE(sale->Key);
    ASSERT_EQ(sale->rules()->Count(), 1);
    auto copied = sale->rules()->Item(QStringLiteral("ABCDE"));
    EXPECT_EQ(copied->Parameter1, QStringLiteral("$,"));
    EXPECT_NE(copied, gDataCell->rules()->Item(QStringLiteral("ABCDE"))); // a copy, not shared

    // A second cell: neither default nor key, while the first holds them.
    AddReplaceDataCell(*gPromptCells, *gDataCells, QStringLiteral("LISTPRICE"));
    auto list = gDataCells->Item(QStringLiteral("LISTPRICE"));
    EXPECT_FALSE(list->Default);
    EXPECT_FALSE(list->Key);
    // DefaultDataCell gives back the cell holding the Default flag, which is still the first one.
    EXPECT_EQ(DefaultDataCell(*gDataCells), sale);
    EXPECT_TRUE(PromptsHaveKeyDataCell(*gPromptCells));

    // Adding an existing name empties it; it takes the flags back only
    // because no other cell holds them.
    sale->Data = QStringLiteral("$250,000");
    // Adding SALEPRICE again keeps the count at two: the cell is replaced, not duplicated.
    AddReplaceDataCell(*gPromptCells, *gDataCells, QStringLiteral("SALEPRICE"));
    auto fresh = gDataCells->Item(QStringLiteral("SALEPRICE"));
    // The replacement is a new object, so the old pointer `sale` still holds "$250,000".
    EXPECT_NE(fresh, sale);
    EXPECT_TRUE(fresh->Data.isEmpty());
    // The fresh cell gets no rules, unlike the first cell, which took them when it replaced the
    // placeholder.
    EXPECT_EQ(fresh->rules()->Count(), 0);
    EXPECT_TRUE(fresh->Default);
    EXPECT_TRUE(fresh->Key);
    EXPECT_EQ(gDataCells->Count(), 2);

    // Once every cell has lost its Key flag, no prompt reports a key data cell.
    ClearDataCellKeys(*gDataCells);
    EXPECT_FALSE(PromptsHaveKeyDataCell(*gPromptCells));
    // "List Price" matches the stored LISTPRICE, the same way names are stored when cells are
    // added.
    EXPECT_TRUE(DataCellExists(QStringLiteral("List Price")));
    EXPECT_EQ(DataCellCount(), 2);
}

// A prompt's report cells: the first one replaces the DEFAULT placeholder and takes Default, the
// second takes nothing. Unlike data cells, the first report cell gets no copied rules.
TEST_F(TargetCells, ReportCellsTakeTheDefaultFlagOnly)
{
    Orvcells& orv = *prompt->Orvcells();
    orv.Add(QStringLiteral("DEFAULT"));
    AddReplaceOrvCell(orv, QStringLiteral("COMP1PRICE"));
    AddReplaceOrvCell(orv, QStringLiteral("COMP2PRICE"));
    ASSERT_EQ(orv.Count(), 2);
    EXPECT_TRUE(orv.Item(QStringLiteral("COMP1PRICE"))->Default);
    EXPECT_FALSE(orv.Item(QStringLiteral("COMP2PRICE"))->Default);
    EXPECT_EQ(DefaultOrvCell(orv), orv.Item(QStringLiteral("COMP1PRICE")));
    EXPECT_TRUE(orv.Item(QStringLiteral("COMP1PRICE"))->rules()->isEmpty());
}

} // namespace
