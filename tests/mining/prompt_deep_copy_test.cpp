/*
 * Checks how prompt cells are copied between collections. MergePromptCell and MergePromptCellInto
 * make new prompt, rule and Orv cell records, but the copy shares the source's own data-cell
 * collection. AddEditPromptCell instead copies every child. MovePromptCellFirst rebuilds
 * gPromptCells with gPromptCell first. A copy onto a prompt already present adds to its rules and
 * Orv cells, while a source with a blank name leaves the target as it was. Each test runs between
 * cell-global resets, with scripted dialogs that expect no message.
 */
#include "cells/cell_model.h"
#include "mining/prompt_deep_copy.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

std::shared_ptr<PromptCell> MakePrompt(const QString& name)
{
    // Every child level is filled: a prompt rule, an Orv cell with its own rule, and a data cell
    // with its own rule. The flags are set so tests can see which fields a copy keeps (Captured)
    // and which it clears (found, DataRulesApplied).
    auto p = std::make_shared<PromptCell>();
    p->Name = name;
    p->Data = name + ":";
    p->Captured = true;
    p->found = true;
    p->DataRulesApplied = "not carried";
    auto pr = p->rules()->Add("PR1");
    pr->Description = "TRIM";
    pr->PromptCellName = name;
    auto orv = p->Orvcells()->Add("Sale");
    orv->orvcell = "4";
    orv->OrvRow = "12";
    orv->Direction = 3;
    orv->DataRulesApplied = "not carried";
    orv->rules()->Add("OR1")->Parameter1 = "x";
    auto data = p->datacells()->Add("Price");
    data->TargetField = "SALEPRICE";
    data->rules()->Add("DR1")->Parameter2 = "y";
    return p;
}

QStringList Names(const PromptCells& prompts)
{
    // "Name/Index" lets tests check both the order and the Index each copy carries.
    QStringList out;
    for (const auto& p : prompts)
        out << p->Name + "/" + p->Index;
    return out;
}

class DeepCopy : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    ScriptedDialogs dialogs; // any message fails the expectations below
};

} // namespace

TEST_F(DeepCopy, CopyIntoAnEmptyCollectionSharesOnlyTheDataCells)
{
    auto source = MakePrompt("List Price");
    auto target = MergePromptCell(std::make_shared<PromptCells>(), source);
    ASSERT_EQ(target->Count(), 1);
    auto copy = target->itemnumber(1);
    EXPECT_NE(copy, source);
    // The name is stored upper-cased with its blank removed: "List Price" becomes "LISTPRICE".
    EXPECT_EQ(copy->Name, QStringLiteral("LISTPRICE"));
    EXPECT_EQ(copy->Data, source->Data);
    EXPECT_TRUE(copy->Captured);
    EXPECT_FALSE(copy->found);
    EXPECT_TRUE(copy->DataRulesApplied.isEmpty());

    // The data cells are the very same collection ...
    EXPECT_EQ(copy->datacells(), source->datacells());
    // A data cell added to the source after the copy is visible through the copy, which proves the
    // collection is shared rather than copied.
    source->datacells()->Add("Beds");
    EXPECT_TRUE(copy->datacells()->Item("BEDS"));

    // ... everything else is new records with the same fields.
    ASSERT_EQ(copy->rules()->Count(), 1);
    EXPECT_NE(copy->rules()->itemnumber(1), source->rules()->itemnumber(1));
    EXPECT_EQ(copy->rules()->Item("PR1")->Description, QStringLiteral("TRIM"));
    auto orv = copy->Orvcells()->Item("SALE");
    ASSERT_TRUE(orv);
    EXPECT_NE(orv, source->Orvcells()->Item("SALE"));
    EXPECT_EQ(orv->orvcell, QStringLiteral("4"));
    EXPECT_EQ(orv->Direction, 3);
    EXPECT_TRUE(orv->DataRulesApplied.isEmpty());
    EXPECT_NE(orv->rules()->itemnumber(1), source->Orvcells()->Item("SALE")->rules()->itemnumber(1));
    EXPECT_EQ(orv->rules()->Item("OR1")->Parameter1, QStringLiteral("x"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DeepCopy, MergeIntoAStoredPromptSharesNothing)
{
    // The add-or-update merge, by contrast, copies every child.
    auto source = MakePrompt("Price");
    PromptCells prompts;
    // The collection is passed both as the object and as the first argument.
    auto stored = prompts.AddEditPromptCell(&prompts, source);
    EXPECT_NE(stored->datacells(), source->datacells());
    EXPECT_NE(stored->datacells()->Item("PRICE"), source->datacells()->Item("PRICE"));
    EXPECT_NE(stored->datacells()->Item("PRICE")->rules(), source->datacells()->Item("PRICE")->rules());
    source->datacells()->Add("Beds");
    EXPECT_FALSE(stored->datacells()->Item("BEDS"));
}

TEST_F(DeepCopy, CopyOntoAnExistingPromptKeepsItsOwnChildren)
{
    auto target = std::make_shared<PromptCells>();
    auto existing = target->Add("Price");
    existing->rules()->Add("OLDRULE");
    existing->Orvcells()->Add("Other")->rules()->Add("KEEP");
    auto oldData = existing->datacells();
    oldData->Add("Gone");

    auto source = MakePrompt("price");
    // The blank-named rule is skipped, so the existing prompt ends with OLDRULE and PR1 only, a
    // count of 2.
    source->rules()->Add("  ")->Description = "blank-named rules are skipped";
    MergePromptCellInto(*target, source);

    EXPECT_EQ(target->Count(), 1);
    EXPECT_TRUE(existing->rules()->Item("OLDRULE"));
    EXPECT_TRUE(existing->rules()->Item("PR1"));
    EXPECT_EQ(existing->rules()->Count(), 2);
    EXPECT_TRUE(existing->Orvcells()->Item("OTHER"));
    EXPECT_TRUE(existing->Orvcells()->Item("SALE"));
    // Rules and Orv cells are merged, but the data-cell collection is replaced by the source's, so
    // the old "Gone" is no longer reachable.
    EXPECT_EQ(existing->datacells(), source->datacells());
    EXPECT_FALSE(existing->datacells()->Item("GONE"));
}

TEST_F(DeepCopy, BlankSourceNameLeavesTheTargetAlone)
{
    auto target = std::make_shared<PromptCells>();
    target->Add("A");
    auto source = MakePrompt("  ");
    // The same target pointer comes back with its one prompt, and nothing is added.
    EXPECT_EQ(MergePromptCell(target, source), target);
    EXPECT_EQ(target->Count(), 1);
}

TEST_F(DeepCopy, CopyingPromptsOneByOneRebuildsInThatOrder)
{
    PromptCells old;
    for (const char* n : {"A", "B", "C", "D"})
        old.AddEditPromptCell(&old, MakePrompt(n));
    auto rebuilt = std::make_shared<PromptCells>();
    // Copying items 3, 1, 4, 2 of A to D gives C, A, D, B. The empty part after each "/" shows
    // these copies get no Index.
    for (int i : {3, 1, 4, 2})
        MergePromptCellInto(*rebuilt, old.itemnumber(i));
    EXPECT_EQ(Names(*rebuilt), (QStringList{"C/", "A/", "D/", "B/"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DeepCopy, MovePromptCellFirst)
{
    for (const char* n : {"A", "B", "C"})
        gPromptCells->AddEditPromptCell(gPromptCells.get(), MakePrompt(n));
    auto before = gPromptCells.get();

    // Item("a") finds "A", so lookup ignores case. Since A is already first, gPromptCells stays
    // the same object.
    gPromptCell = gPromptCells->Item("a");
    MovePromptCellFirst();
    EXPECT_EQ(gPromptCells.peek(), before); // already first: nothing happens

    gPromptCell = gPromptCells->Item("C");
    MovePromptCellFirst();
    EXPECT_NE(gPromptCells.peek(), before);
    // Moving C builds a new collection. In it C gets Index 1, and A and B both get 2. C's data
    // cells are still the collection held by the old C.
    EXPECT_EQ(Names(*gPromptCells), (QStringList{"C/1", "A/2", "B/2"}));
    EXPECT_EQ(gPromptCells->Item("C")->datacells(), before->Item("C")->datacells());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
