// The raw prompt editor: what it shows of a prompt, the prompt fields OK
// stores, its deletions, and the order the layout's prompts take when it
// closes.
#include "cells/cell_globals.h"
#include "editors/frm_prompt_edit.h"
#include "editors/raw_prompt_editor.h"
#include "support/scripted_dialogs.h"
#include "ui_frm_prompt_edit.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Each test starts from a layout of three prompts, A, B and C, in that order. Each has a label,
// one data cell (AFIELD and so on) with rule R1, one report cell (ACELL and so on) with rule R2,
// and a rule R3 of its own.
class RawPromptEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the shared cell globals. Tests that set no gPromptCell expect the editor to open
        // with no current prompt.
        ResetCellGlobals();
        for (const char* name : {"A", "B", "C"}) {
            const auto prompt = gPromptCells->Add(QString::fromLatin1(name));
            // The label text. Later tests check that it stays "A label:" whenever typed fields are
            // dropped.
            prompt->Data = QString::fromLatin1(name) + QStringLiteral(" label:");
            const auto data = prompt->datacells()->Add(QString::fromLatin1(name) + QStringLiteral("FIELD"));
            data->rules()->Add(QStringLiteral("R1"))->Description = QStringLiteral("UPPERCASE");
            const auto report = prompt->Orvcells()->Add(QString::fromLatin1(name) + QStringLiteral("CELL"));
            report->rules()->Add(QStringLiteral("R2"))->Description = QStringLiteral("LOWERCASE");
            prompt->rules()->Add(QStringLiteral("R3"))->Description = QStringLiteral("PROPERCASE");
        }
    }
    // Resets again so a replaced gPromptCells or current prompt left by one test cannot reach the
    // next.
    void TearDown() override { ResetCellGlobals(); }

    // Prompt names in the layout's present order, which is what the editor's closing writes back.
    static QStringList Names()
    {
        QStringList names;
        for (const auto& p : *gPromptCells)
            names << QString(p->Name);
        return names;
    }
    // Every object of the layout, in order: prompts, their targets and rules.
    static std::vector<const void*> Objects()
    {
        std::vector<const void*> all;
        for (const auto& p : *gPromptCells) {
            // Pushes addresses rather than values, so a comparison fails if any object was rebuilt
            // instead of moved.
            all.push_back(p.get());
            for (const auto& r : *p->rules())
                all.push_back(r.get());
            for (const auto& d : *p->datacells()) {
                all.push_back(d.get());
                for (const auto& r : *d->rules())
                    all.push_back(r.get());
            }
            for (const auto& o : *p->Orvcells()) {
                all.push_back(o.get());
                for (const auto& r : *o->rules())
                    all.push_back(r.get());
            }
        }
        return all;
    }
    // Looks the name up in whatever gPromptCells holds at the time of the call, including a layout
    // a test has swapped in.
    std::shared_ptr<PromptCell> prompt(const char* name) { return gPromptCells->Item(QString::fromLatin1(name)); }

    // Records every message and question the editor shows, and answers questions with the answers
    // a test has queued.
    test::ScriptedDialogs boxes;
};

TEST_F(RawPromptEditorTest, MovingAPromptUpKeepsEveryObjectAndOnlyCancelDropsTheOrder)
{
    // Collects the addresses of a prompt, its first data cell (itemnumber counts from 1) and that
    // cell's first rule. Equal vectors after the reorder show the prompts were moved, not copied.
    const auto objectsOf = [](const std::shared_ptr<PromptCell>& p) {
        return std::vector<const void*>{p.get(), p->datacells()->itemnumber(1).get(),
                                        p->datacells()->itemnumber(1)->rules()->itemnumber(1).get()};
    };
    const auto a = objectsOf(prompt("A")), b = objectsOf(prompt("B")), c = objectsOf(prompt("C"));

    RawPromptEditor ok;
    ok.Form_Load();
    // The list is counted from 0, so index 2 is C. Moving it up gives A, C, B, and the selection
    // follows C to index 1.
    ok.lstPromptName_Click(2);
    ok.cmdPromptSwapUp_Click();
    EXPECT_EQ(ok.lstPromptName.items, (QStringList{"A", "C", "B"}));
    EXPECT_EQ(ok.lstPromptName.selected, 1);
    EXPECT_EQ(ok.box(QStringLiteral("lblPromptName")), QStringLiteral("C"));
    // OK returns false when it refuses the fields. ASSERT stops the test there, since the order
    // checks would mean nothing.
    ASSERT_TRUE(ok.cmdOk_Click());
    ok.Form_Unload();
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(objectsOf(prompt("A")), a);
    EXPECT_EQ(objectsOf(prompt("B")), b);
    EXPECT_EQ(objectsOf(prompt("C")), c);
    // OK also makes the selected prompt, C, the current one.
    EXPECT_EQ(gPromptCell.get(), prompt("C"));

    RawPromptEditor cancel;
    cancel.Form_Load();
    // The layout is now A, C, B, so index 2 is B. Moving B up would give A, B, C, but Cancel
    // leaves the layout at A, C, B.
    cancel.lstPromptName_Click(2);
    cancel.cmdPromptSwapUp_Click();
    cancel.cmdCancel_Click();
    cancel.Form_Unload();
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));

    // The close box: the new order, but not the fields typed.
    RawPromptEditor closed;
    // Closing without OK or Cancel: A (index 0) moves down, giving C, A, B. The order is kept, but
    // the text typed into A's label is not stored.
    closed.Form_Load();
    closed.lstPromptName_Click(0);
    closed.setBox(QStringLiteral("txtData"), QStringLiteral("typed"));
    closed.cmdPromptSwapDown_Click();
    closed.Form_Unload();
    EXPECT_EQ(Names(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(prompt("A")->Data, QStringLiteral("A label:"));
}

TEST_F(RawPromptEditorTest, MovesPastTheEndsOrWithoutASelectionChangeNothing)
{
    RawPromptEditor editor;
    editor.Form_Load();
    // With nothing selected, then with the top row moved up, then with the bottom row moved down,
    // each move is a no-op.
    editor.cmdPromptSwapUp_Click();
    editor.lstPromptName_Click(0);
    editor.cmdPromptSwapUp_Click();
    editor.lstPromptName_Click(2);
    editor.cmdPromptSwapDown_Click();
    EXPECT_EQ(editor.lstPromptName.items, (QStringList{"A", "B", "C"}));
}

TEST_F(RawPromptEditorTest, ThePromptRenamedOnOkKeepsItsPlaceAndAReplacedLayoutIsLeftAlone)
{
    RawPromptEditor editor;
    editor.Form_Load();
    editor.lstPromptName_Click(1);
    editor.cmdPromptSwapUp_Click();
    // The name typed is stored as "BEEPRICE": upper-cased, with the space and colon dropped. It
    // keeps index 0, where B was moved, and keeps its data cell.
    editor.setBox(QStringLiteral("txtName"), QStringLiteral("bee price:"));
    ASSERT_TRUE(editor.cmdOk_Click());
    editor.Form_Unload();
    EXPECT_EQ(Names(), (QStringList{"BEEPRICE", "A", "C"}));
    EXPECT_EQ(prompt("BEEPRICE")->datacells()->Count(), 1);

    // A layout loaded while the editor is open is not rebuilt from a list
    // of another layout's prompts.
    RawPromptEditor open;
    open.Form_Load();
    open.lstPromptName_Click(2);
    open.cmdPromptSwapUp_Click();
    // Replacing gPromptCells while the editor is open. Unloading must not rebuild this layout from
    // the editor's A, C, B list.
    const auto loaded = std::make_shared<PromptCells>();
    loaded->Add(QStringLiteral("OTHER"));
    gPromptCells = loaded;
    open.Form_Unload();
    EXPECT_EQ(Names(), QStringList{"OTHER"});
}

TEST_F(RawPromptEditorTest, OkStoresThePromptFieldsIntoThePromptOnShowAndRefusesABadDirection)
{
    // The current prompt A fills the boxes on load. Clicking row 1 then shows B.
    gPromptCell = prompt("A");
    RawPromptEditor editor;
    editor.Form_Load();
    EXPECT_EQ(editor.box(QStringLiteral("txtName")), QStringLiteral("A"));
    editor.lstPromptName_Click(1);
    // "abc" is not a whole number, so OK refuses everything. The label and id typed for B are not
    // stored either.
    editor.setBox(QStringLiteral("txtDirection"), QStringLiteral("abc"));
    editor.setBox(QStringLiteral("txtData"), QStringLiteral("Bee:"));
    // The id is trimmed and upper-cased: " ms__id7 " becomes "MS__ID7".
    editor.setBox(QStringLiteral("txtId"), QStringLiteral(" ms__id7 "));
    EXPECT_FALSE(editor.cmdOk_Click());
    EXPECT_EQ(boxes.messages(), QStringList{"Direction must be a whole number from -32768 to 32767."});
    EXPECT_EQ(prompt("B")->Data, QStringLiteral("B label:")); // nothing half-stored

    editor.setBox(QStringLiteral("txtDirection"), QStringLiteral("5"));
    // The checkbox is 0 while the prompt says bold. OK stores the checkbox, so Bold ends false.
    editor.ckbBold = 0;
    prompt("B")->Bold = true;
    ASSERT_TRUE(editor.cmdOk_Click());
    const auto b = prompt("B");
    EXPECT_EQ(b->Direction, 5);
    EXPECT_FALSE(b->Bold);
    EXPECT_EQ(b->Data, QStringLiteral("Bee:"));
    EXPECT_EQ(b->id, QStringLiteral("MS__ID7"));
    EXPECT_EQ(prompt("A")->Data, QStringLiteral("A label:"));
    // After a successful OK, the edited prompt B becomes the current one.
    EXPECT_EQ(gPromptCell.get(), b);

    // Renaming B to C is refused with a message, since names are how the layout finds its prompts.
    editor.setBox(QStringLiteral("txtName"), QStringLiteral("C"));
    EXPECT_FALSE(editor.cmdOk_Click()); // two prompts of one name would hide one
    EXPECT_EQ(boxes.messages().last(), QStringLiteral("C already exists."));
}

TEST_F(RawPromptEditorTest, WithNoCurrentPromptOkStoresIntoANewOneOfNoLayout)
{
    // No current prompt. OK stores the typed name into a new prompt that editedCell returns, and
    // the layout's three prompts stay as they were.
    RawPromptEditor editor;
    editor.Form_Load();
    editor.setBox(QStringLiteral("txtName"), QStringLiteral("NEW"));
    ASSERT_TRUE(editor.cmdOk_Click());
    editor.Form_Unload();
    EXPECT_EQ(QString(editor.editedCell()->Name), QStringLiteral("NEW"));
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
}

TEST_F(RawPromptEditorTest, TheTargetShownFirstIsTheOnlyOrTheDefaultOrTheFirst)
{
    // A now has data cells AFIELD, SECOND and THIRD, and report cells ACELL and OTHER.
    const auto a = prompt("A");
    a->datacells()->Add(QStringLiteral("SECOND"));
    a->datacells()->Add(QStringLiteral("THIRD"));
    a->Orvcells()->Add(QStringLiteral("OTHER"));
    gPromptCell = a;
    // With no data cell flagged Default, the first, AFIELD, is shown. With SECOND flagged, SECOND
    // is shown.
    struct Case {
        const char* defaultData; // "" none
        const char* shownData;
    } cases[] = {{"", "AFIELD"}, {"SECOND", "SECOND"}};
    for (const Case& c : cases) {
        // Flags only the data cell whose name the case gives. Every other cell's Default is
        // cleared, so one case's flag does not carry into the next.
        for (const auto& d : *a->datacells())
            d->Default = QString(d->Name) == QLatin1String(c.defaultData);
        RawPromptEditor editor;
        editor.Form_Load();
        EXPECT_EQ(editor.box(QStringLiteral("txtDataCellName")), QString::fromLatin1(c.shownData));
        // Two report cells, none flagged: none is shown.
        EXPECT_EQ(editor.lstOrvCellNames.selected, -1);
        EXPECT_EQ(editor.box(QStringLiteral("txtOrvCellName")), QString());
    }
    // With OTHER gone, the single report cell is shown although it is not flagged, and its rule
    // list holds R2.
    a->Orvcells()->Delete(QStringLiteral("OTHER"));
    RawPromptEditor single;
    single.Form_Load();
    EXPECT_EQ(single.box(QStringLiteral("txtOrvCellName")), QStringLiteral("ACELL"));
    EXPECT_EQ(single.lstOrvRuleNames.items, QStringList{"R2"});
}

TEST_F(RawPromptEditorTest, DeletionsTakeEffectAtOnce)
{
    RawPromptEditor editor;
    editor.Form_Load();

    // The small delete button: no question; the list is the layout's order again.
    editor.lstPromptName_Click(2);
    editor.cmdDeletePromptCell_Click();
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
    EXPECT_EQ(editor.lstPromptName.items, (QStringList{"A", "B"}));
    EXPECT_EQ(editor.lstPromptName.selected, 0);
    EXPECT_EQ(editor.box(QStringLiteral("lblPromptName")), QStringLiteral("A"));
    // Deleting B leaves only A, and no row is selected.
    editor.lstPromptName_Click(1);
    editor.cmdDeletePromptCell_Click();
    EXPECT_EQ(editor.lstPromptName.items, QStringList{"A"});
    EXPECT_EQ(editor.lstPromptName.selected, -1);

    // "&Delete" asks first.
    boxes.answer(Answer::No).answer(Answer::Yes);
    editor.lstPromptName_Click(0);
    editor.cmdDelete_Click();
    EXPECT_EQ(Names(), QStringList{"A"});
    editor.cmdDelete_Click();
    EXPECT_TRUE(Names().isEmpty());
    // The question names the selected prompt both times.
    EXPECT_EQ(boxes.texts(), (QStringList{"Delete A?  Are you sure?", "Delete A?  Are you sure?"}));
    // Gone from the list too; the boxes show no deleted prompt.
    EXPECT_TRUE(editor.lstPromptName.items.isEmpty());
    EXPECT_EQ(editor.box(QStringLiteral("lblPromptName")), QString());
    EXPECT_EQ(editor.box(QStringLiteral("txtDataCellName")), QString());
}

// In the window: "&Delete" on a prompt, answered Yes, takes it out of the
// list and the layout, keeps the order the list was given, and shows the
// prompt listed in its place; the closing keeps that order.
TEST_F(RawPromptEditorTest, DeleteTakesThePromptOutOfTheListInTheWindow)
{
    gPromptCell = prompt("A");
    frmPromptEdit form;
    form.Form_Load();
    Ui::frmPromptEdit& ui = form.ui();
    // Emitting itemClicked stands in for a mouse click on row 2, which is C.
    emit ui.lstPromptName->itemClicked(ui.lstPromptName->item(2));
    ui.cmdPromptSwapUp->click(); // A, C, B
    ASSERT_EQ(ui.lstPromptName->currentItem()->text(), QStringLiteral("C"));
    boxes.answer(Answer::Yes);
    // CmdDelete is the "&Delete" button. The queued Yes lets it delete C from A, C, B.
    ui.CmdDelete->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Delete C?  Are you sure?"});
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
    QStringList listed;
    for (int i = 0; i < ui.lstPromptName->count(); ++i)
        listed << ui.lstPromptName->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"A", "B"}));
    EXPECT_EQ(ui.txtName->text(), QStringLiteral("A"));
    EXPECT_EQ(ui.lblPromptName->text(), QStringLiteral("A"));
    // OK after the deletion keeps the list's A, B order.
    ui.cmdOk->click();
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
}

TEST_F(RawPromptEditorTest, DeletingTheLastRuleOfATargetEmptiesItsRuleBoxes)
{
    gPromptCell = prompt("A");
    RawPromptEditor editor;
    editor.Form_Load();
    // Selects the first data rule, R1, whose description fills the rule boxes.
    editor.lstDataRuleNames_Click(0);
    EXPECT_EQ(editor.box(QStringLiteral("txtDataRuleDescription")), QStringLiteral("UPPERCASE"));
    // Deleting the only rule empties both rule lists and both rule boxes.
    editor.cmdDeleteDataRule_Click();
    EXPECT_EQ(prompt("A")->datacells()->itemnumber(1)->rules()->Count(), 0);
    EXPECT_TRUE(editor.lstDataRuleNames.items.isEmpty());
    EXPECT_TRUE(editor.lstDataRules.items.isEmpty());
    EXPECT_EQ(editor.box(QStringLiteral("txtDataRuleName")), QString());
    EXPECT_EQ(editor.box(QStringLiteral("txtDataRuleDescription")), QString());

    // A's only report cell, ACELL, is the one shown, so this delete removes it.
    editor.cmdDeleteOrvCell_Click();
    EXPECT_EQ(prompt("A")->Orvcells()->Count(), 0);
}

TEST_F(RawPromptEditorTest, TheWindowShowsTheEditorAndHandsItTheUsersInput)
{
    gPromptCell = prompt("B");
    frmPromptEdit form;
    form.Form_Load();
    Ui::frmPromptEdit& ui = form.ui();
    EXPECT_EQ(ui.txtName->text(), QStringLiteral("B"));
    EXPECT_EQ(ui.txtDataCellName->text(), QStringLiteral("BFIELD"));
    EXPECT_EQ(ui.lstPromptName->count(), 3);
    // setText alone does not emit textEdited, so the test emits it to mimic typing. Text typed for
    // B is dropped when the user moves to C without OK.
    ui.txtData->setText(QStringLiteral("typed"));
    emit ui.txtData->textEdited(QStringLiteral("typed"));
    emit ui.lstPromptName->itemClicked(ui.lstPromptName->item(2));
    EXPECT_EQ(ui.txtName->text(), QStringLiteral("C"));
    ui.cmdPromptSwapUp->click();
    ui.txtData->setText(QStringLiteral("Sea:"));
    emit ui.txtData->textEdited(QStringLiteral("Sea:"));
    // OK stores only the shown prompt's fields. C gets "Sea:", B keeps its label, and the order A,
    // C, B is written back.
    ui.cmdOk->click();
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(prompt("C")->Data, QStringLiteral("Sea:"));
    EXPECT_EQ(prompt("B")->Data, QStringLiteral("B label:"));
}

} // namespace
} // namespace ff
