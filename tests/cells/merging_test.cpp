/*
 * Tests how keyed cell collections merge a given record: AddEdit on prompts, data cells, web cells
 * and rules, and a prompt's Save methods. A new key stores a fresh copy, with fresh child
 * collections, under the given name upper-cased with spaces and the colon dropped, so "Sale
 * Price:" lands under SALEPRICE. An existing key updates the stored record in place. Each test's
 * ScriptedDialogs records what was shown, so a failed merge is checked by its exact message and a
 * clean one by none.
 */
#include "cells/cell_model.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

// Builds a rule that no collection holds, with fixed Parameter1 and PromptCellName, to hand to an
// AddEditRule call.
std::shared_ptr<Rule> MakeRule(const QString& name, const QString& description)
{
    auto r = std::make_shared<Rule>();
    r->Name = name;
    r->Description = description;
    r->Parameter1 = "p1";
    r->PromptCellName = "Owner";
    return r;
}

// A prompt (not held by any collection) with a rule, a report cell and a
// data cell, each target with a rule of its own.
std::shared_ptr<PromptCell> MakePrompt(const QString& name)
{
    auto p = std::make_shared<PromptCell>();
    p->Name = name;
    p->Data = "Sale Price:";
    p->Bold = true;
    p->Direction = 1;
    p->Captured = true;
    // found and DataRulesApplied are set so the tests can see that a newly stored prompt does not
    // take them.
    p->found = true;
    p->DataRulesApplied = "ignored";
    p->rules()->Add("PR1")->Description = "REMOVE BOTH LEADING AND TRAILING SPACES";
    auto orv = p->Orvcells()->Add("Sale Price");
    orv->orvcell = "7";
    orv->Direction = 2;
    orv->rules()->Add("OR1")->Parameter1 = "x";
    auto data = p->datacells()->Add("SalePrice");
    data->TargetField = "SALEPRICE";
    data->Key = true;
    data->rules()->Add("DR1")->Parameter2 = "y";
    return p;
}

class Merging : public ::testing::Test {
protected:
    // Collects what the merge code shows; tests read shown() or messages() to check that a merge
    // showed nothing, or exactly one message.
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(Merging, NewPromptIsAddedUnderItsKeyWithCopiesOfEveryChild)
{
    PromptCells prompts;
    auto given = MakePrompt("Sale Price:");
    auto stored = prompts.AddEditPromptCell(&prompts, given);
    ASSERT_TRUE(stored);
    // A new key stores a copy, never the given pointer; the copy is renamed to the key, found and
    // DataRulesApplied start over, and the given record is left as it was.
    EXPECT_NE(stored, given);
    EXPECT_EQ(stored->Name, QStringLiteral("SALEPRICE"));
    EXPECT_EQ(given->Name, QStringLiteral("Sale Price:")); // the given record keeps its name
    EXPECT_EQ(stored->Data, given->Data);
    EXPECT_TRUE(stored->Bold);
    EXPECT_EQ(stored->Direction, 1);
    EXPECT_TRUE(stored->Captured);
    EXPECT_FALSE(stored->found);
    EXPECT_TRUE(stored->DataRulesApplied.isEmpty());

    ASSERT_EQ(stored->rules()->Count(), 1);
    // itemnumber counts from 1 here, and the rule under it is a different object from the given
    // prompt's rule.
    EXPECT_NE(stored->rules()->itemnumber(1), given->rules()->itemnumber(1));
    EXPECT_EQ(stored->rules()->Item("PR1")->Description, QStringLiteral("REMOVE BOTH LEADING AND TRAILING SPACES"));

    auto orv = stored->Orvcells()->Item("SALEPRICE");
    ASSERT_TRUE(orv);
    EXPECT_NE(orv, given->Orvcells()->Item("SALEPRICE"));
    EXPECT_EQ(orv->orvcell, QStringLiteral("7"));
    EXPECT_EQ(orv->rules()->Item("OR1")->Parameter1, QStringLiteral("x"));

    // Child collections are new objects too, down to each data cell's own rules list.
    EXPECT_NE(stored->datacells(), given->datacells());
    auto data = stored->datacells()->Item("SALEPRICE");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->Key);
    EXPECT_EQ(data->rules()->Item("DR1")->Parameter2, QStringLiteral("y"));
    EXPECT_NE(data->rules(), given->datacells()->Item("SALEPRICE")->rules());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Merging, MergingTheHeldPromptIntoItsOwnCollectionChangesNothing)
{
    PromptCells prompts;
    auto held = prompts.AddEditPromptCell(&prompts, MakePrompt("Price"));
    // Handing back the stored pointer returns it and leaves every child collection at one entry.
    auto again = prompts.AddEditPromptCell(&prompts, held);
    EXPECT_EQ(again, held);
    EXPECT_EQ(prompts.Count(), 1);
    EXPECT_EQ(held->rules()->Count(), 1);
    EXPECT_EQ(held->Orvcells()->Count(), 1);
    EXPECT_EQ(held->datacells()->Count(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Merging, UpdateKeepsTheStoredNameAndRulesAppliedText)
{
    datacells cells;
    auto stored = cells.Add("SALEPRICE");
    stored->DataRulesApplied = "kept";
    auto given = std::make_shared<datacell>();
    given->Name = "Sale Price";
    given->Data = "$100";
    given->found = true;
    given->DataRulesApplied = "not copied";
    // An existing key updates the stored record in place and returns it, keeping its Name and
    // DataRulesApplied.
    EXPECT_EQ(cells.AddEditDataCell(&cells, given), stored);
    EXPECT_EQ(stored->Name, QStringLiteral("SALEPRICE"));
    EXPECT_EQ(stored->DataRulesApplied, QStringLiteral("kept"));
    EXPECT_EQ(stored->Data, QStringLiteral("$100"));
    EXPECT_TRUE(stored->found); // data cells do copy found

    WebCells web;
    auto w = std::make_shared<webcell>();
    w->Name = "C1";
    w->found = true;
    w->divleft = "10";
    auto sw = web.AddEditCell(&web, w);
    // A web cell merged in loses found, unlike a data cell, while fields such as divleft are
    // copied.
    EXPECT_FALSE(sw->found);
    EXPECT_EQ(sw->divleft, QStringLiteral("10"));

    rules rl;
    rl.Add("ab12c");
    // "Ab12C" finds the rule added as "ab12c", and the merged rule is named AB12C.
    auto merged = rl.AddEditRule(&rl, MakeRule("Ab12C", "TRIM"));
    EXPECT_EQ(merged->Name, QStringLiteral("AB12C"));
    EXPECT_EQ(merged->Description, QStringLiteral("TRIM"));
}

TEST_F(Merging, TargetCellGoesIntoThePromptHeldUnderTheGivenPromptsName)
{
    PromptCells prompts;
    auto held = prompts.Add("Price");
    auto stranger = std::make_shared<PromptCell>();
    stranger->Name = "price";
    auto cell = std::make_shared<datacell>();
    cell->Name = "List Price";
    // The given prompt only supplies a name: its key finds the held prompt, which receives the
    // cell and becomes the one ThePromptCell returns, while the given prompt's collections stay
    // empty.
    auto stored = prompts.AddEditDataCell(stranger, cell);
    ASSERT_TRUE(stored);
    EXPECT_EQ(held->datacells()->Item("LISTPRICE"), stored);
    EXPECT_EQ(stranger->datacells()->Count(), 0);
    EXPECT_EQ(prompts.ThePromptCell(), held);

    auto orv = std::make_shared<orvcell>();
    orv->Name = "Sale";
    EXPECT_TRUE(prompts.AddEditOrvCell(stranger, orv));
    EXPECT_EQ(held->Orvcells()->Count(), 1);

    auto missing = std::make_shared<PromptCell>();
    missing->Name = "Sale Date";
    // A name with no held prompt fails, and the message runs the key form of the name straight on
    // after "Prompt Name".
    EXPECT_FALSE(prompts.AddEditDataCell(missing, cell));
    EXPECT_EQ(dialogs.messages(), QStringList{"Prompt NameSaleDate does not exist"});
}

TEST_F(Merging, CellsAddEditRuleWorksOnTheGivenCell)
{
    auto self = std::make_shared<datacell>();
    auto other = std::make_shared<datacell>();
    // A cell's AddEditRule adds to the cell passed in, not to the cell it is called on; the
    // orvcell version does the same.
    EXPECT_TRUE(self->AddEditRule(other, MakeRule("R1", "TRIM")));
    EXPECT_EQ(other->rules()->Count(), 1);
    EXPECT_EQ(self->rules()->Count(), 0);

    auto orvSelf = std::make_shared<orvcell>();
    auto orvOther = std::make_shared<orvcell>();
    orvSelf->AddEditRule(orvOther, MakeRule("R1", "TRIM"));
    EXPECT_EQ(orvOther->rules()->Count(), 1);
    EXPECT_EQ(orvSelf->rules()->Count(), 0);
}

TEST_F(Merging, RenamedStoredRecordMakesTheMergeFailWithTheDuplicateMessage)
{
    datacells cells;
    // The key PRICE is taken by a record now named Cost, so merging "Price" fails with the
    // duplicate message instead of updating it, and adds nothing.
    cells.Add("PRICE")->Name = "Cost";
    auto given = std::make_shared<datacell>();
    given->Name = "Price";
    EXPECT_FALSE(cells.AddEditDataCell(&cells, given));
    EXPECT_EQ(dialogs.messages(), QStringList{"Datacell Price already exists"});
    EXPECT_EQ(cells.Count(), 1);
}

TEST_F(Merging, SaveMembersCarryNamesAndRules)
{
    auto prompt = std::make_shared<PromptCell>();
    auto existing = prompt->datacells()->Add("BEDS");
    auto given = std::make_shared<datacells>();
    auto beds = given->Add("Beds");
    beds->Name = "Beds"; // mixed case, as an editor leaves it
    beds->TargetField = "BEDROOMS";
    beds->rules()->Add("R1")->Description = "TRIM";
    given->Add("Baths");
    // SaveDataCells updates BEDS in place, taking the given Name in its mixed case, TargetField
    // and rules, and adds Baths as a second cell.
    prompt->SaveDataCells(given);
    EXPECT_EQ(prompt->datacells()->Count(), 2);
    EXPECT_EQ(existing->Name, QStringLiteral("Beds"));
    EXPECT_EQ(existing->TargetField, QStringLiteral("BEDROOMS"));
    EXPECT_EQ(existing->rules()->Item("R1")->Description, QStringLiteral("TRIM"));

    auto orvGiven = std::make_shared<Orvcells>();
    orvGiven->Add("Sale")->rules()->Add("R9");
    prompt->SaveOrvCells(orvGiven);
    ASSERT_EQ(prompt->Orvcells()->Count(), 1);
    EXPECT_EQ(prompt->Orvcells()->itemnumber(1)->rules()->Count(), 0); // report cells' rules are not saved
}
