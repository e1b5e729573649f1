// Commands on the whole prompt from the prompt definition dialog: taking
// another layout's targets, copying the prompt and renaming it; and the two
// small forms they open.
#include "editors/frm_import_prompt.h"
#include "editors/frm_prompt_cell_rename.h"
#include "editors/prompt_commands.h"
#include "editors/prompt_editor_fixture.h"
#include "layouts/layout_globals.h"
#include "ui_frm_import_prompt.h"
#include "ui_frm_prompt_cell_rename.h"

namespace ff {
namespace {

using test::PromptEditorTest;

// Adds a rule under key and gives every field shown a distinct non-empty value, so any field a
// copy or import drops shows up in the comparisons; the memo's CRLF line ends test that they
// survive too.
std::shared_ptr<Rule> FullRule(rules& own, const QString& key)
{
    const std::shared_ptr<Rule> rule = own.Add(key);
    rule->Description = QStringLiteral("EXTRACT DATA WITHIN TEXT");
    rule->Parameter1 = QStringLiteral("Price");
    rule->Parameter2 = QStringLiteral("ANY");
    rule->ParameterMemo = QStringLiteral("a\r\nb\r\n");
    rule->regexp = QStringLiteral("\\d+");
    rule->RegReplace = QStringLiteral("$1");
    rule->ruletype = QStringLiteral("EXTRACT");
    rule->TargetField = QStringLiteral("PRICEFLD");
    return rule;
}

class PromptCommands : public PromptEditorTest {
protected:
    // The import globals are cleared before the base teardown, so a prompt picked in one test is
    // not left as gImportPromptCell for the next.
    void TearDown() override
    {
        gImportPromptCells = nullptr;
        gImportPromptCell = nullptr;
        PromptEditorTest::TearDown();
    }
    // A prompt of an import layout with one data cell and one report cell,
    // each with a rule.
    std::shared_ptr<PromptCell> importedPrompt()
    {
        // The source prompt and its data cell both name SALEPRICE, which lets the import test see
        // the copy renamed to the prompt being defined while the source keeps SALEPRICE.
        const auto source = gImportPromptCells->Add(QStringLiteral("SALEPRICE"));
        const auto data = source->datacells()->Add(QStringLiteral("SELLINGPR"));
        data->Direction = direction::SOUTH;
        data->Key = true;
        data->PromptCellName = QStringLiteral("SALEPRICE");
        FullRule(*data->rules(), QStringLiteral("K1"));
        const auto report = source->Orvcells()->Add(QStringLiteral("PRICE"));
        // HOffset 12, orvcell 3 and OrvRow 42 are all set, yet the import keeps only OrvRow and
        // leaves the other two empty in the copy.
        report->HOffset = QStringLiteral("12");
        report->orvcell = QStringLiteral("3");
        report->OrvRow = QStringLiteral("42");
        FullRule(*report->rules(), QStringLiteral("K2"));
        return source;
    }
};

TEST_F(PromptCommands, AnImportReplacesEveryTargetOfThePromptBeingDefined)
{
    // Three data cells and one prompt rule exist before the import. Afterwards only SELLINGPR is
    // left, while the prompt's rule P1 is kept.
    PromptEditorSession& s = open(listPrice);
    for (const char* name : {"PRICEFLD", "SELLINGPR", "LISTPRICE"})
        gPromptCell->datacells()->Add(QString::fromLatin1(name));
    gPromptCell->rules()->Add(QStringLiteral("P1"))->Description = QStringLiteral("UPPERCASE");
    const auto source = importedPrompt();

    // Decides what the picker returns; ImaImport_Click then copies the targets of that prompt.
    forms.importPick(source);
    s.ImaImport_Click();

    EXPECT_EQ(gImportPromptCell, source);
    ASSERT_EQ(gPromptCell->datacells()->Count(), 1);
    const auto data = gPromptCell->datacells()->itemnumber(1);
    EXPECT_NE(data, source->datacells()->itemnumber(1)); // a copy
    EXPECT_EQ(QString(data->Name), QStringLiteral("SELLINGPR"));
    EXPECT_TRUE(data->Key);
    // The copy's data cell and its rule both point to LISTPRICE, the prompt being defined, rather
    // than SALEPRICE.
    EXPECT_EQ(data->PromptCellName, QStringLiteral("LISTPRICE"));
    const auto rule = data->rules()->Item(QStringLiteral("K1"));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->ParameterMemo, QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(rule->PromptCellName, QStringLiteral("LISTPRICE"));
    ASSERT_EQ(gPromptCell->Orvcells()->Count(), 1);
    const auto report = gPromptCell->Orvcells()->itemnumber(1);
    EXPECT_EQ(report->OrvRow, QStringLiteral("42"));
    EXPECT_EQ(report->HOffset, QString());
    EXPECT_EQ(report->orvcell, QString());
    EXPECT_EQ(gPromptCell->rules()->Count(), 1); // the prompt's own rules stay
    EXPECT_EQ(s.lstDataCellNames.items, QStringList{QStringLiteral("SELLINGPR")});
    EXPECT_EQ(source->datacells()->itemnumber(1)->PromptCellName, QStringLiteral("SALEPRICE"));

    // Cancel, or OK without a pick, imports nothing.
    forms.importPick(nullptr);
    // A null pick clears gImportPromptCell and leaves the data cell from the first import in
    // place.
    s.ImaImport_Click();
    EXPECT_FALSE(gImportPromptCell);
    EXPECT_EQ(gPromptCell->datacells()->Count(), 1);
}

TEST_F(PromptCommands, ThePickerTakesTheLastNameClickedAndSaysWhenThereIsNone)
{
    {
        // With no import prompts loaded, OK picks nothing and the picker reports it in a message
        // box.
        frmImportPrompt empty;
        empty.Form_Load();
        empty.ui().cmdOk->click();
        EXPECT_FALSE(empty.picked());
        EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("No other prompts exist at this time.")});
    }
    const auto first = importedPrompt();
    const auto second = gImportPromptCells->Add(QStringLiteral("ADDRESS"));
    struct Case {
        const char* how;
        std::shared_ptr<PromptCell> expected;
    } cases[] = {{"click both, Ok", second}, {"double-click the first", first}, {"click, Cancel", nullptr},
                 {"Ok without a click", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        frmImportPrompt picker;
        picker.Form_Load();
        QListWidget* list = picker.ui().lstPrompts;
        ASSERT_EQ(list->count(), 2);
        // ADDRESS is on row 1, after SALEPRICE, so the list keeps the order in which the prompts
        // were added.
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("ADDRESS"));
        const QString how = QString::fromLatin1(c.how);
        if (how.startsWith(QLatin1String("click both"))) {
            list->setCurrentRow(0);
            emit list->itemClicked(list->item(0));
            list->setCurrentRow(1);
            emit list->itemClicked(list->item(1));
            picker.ui().cmdOk->click();
        } else if (how.startsWith(QLatin1String("double"))) {
            list->setCurrentRow(0);
            emit list->itemClicked(list->item(0));
            emit list->itemDoubleClicked(list->item(0));
        } else if (how.startsWith(QLatin1String("click,"))) {
            list->setCurrentRow(0);
            emit list->itemClicked(list->item(0));
            picker.ui().cmdCancel->click();
        } else {
            picker.ui().cmdOk->click();
        }
        EXPECT_EQ(picker.picked(), c.expected);
    }
}

TEST_F(PromptCommands, ACopyTakesEveryFieldUnderTheNameTypedAndTheDialogGoesOnWithIt)
{
    PromptEditorSession& s = open(listPrice);
    const auto source = gPromptCell.get();
    FullRule(*source->rules(), QStringLiteral("K0"));
    const auto data = source->datacells()->Add(QStringLiteral("PRICEFLD"));
    data->PromptCellName = QStringLiteral("LISTPRICE");
    FullRule(*data->rules(), QStringLiteral("K1"));
    const auto report = source->Orvcells()->Add(QStringLiteral("PRICE"));
    report->orvcell = QStringLiteral("3");
    FullRule(*report->rules(), QStringLiteral("K2"));
    gPromptCells->Add(QStringLiteral("ASKING"));

    // Scripted replies: Yes to copy, "asking:" becomes ASKING, which exists, so No to editing it;
    // then " list price 2: " becomes LISTPRICE2. Spaces and colons are dropped and the letters are
    // upper-cased.
    boxes.answer(Answer::Yes).typeIn(QStringLiteral("asking:")).answer(Answer::No).typeIn(QStringLiteral(" list price 2: "));
    s.cmdPromptCopy_Click();

    EXPECT_EQ(boxes.texts(), (QStringList{"Copy this prompt cell.  Are you sure?", "Enter the name of this prompt field",
                                          "ASKING already exists.  Edit at this time?",
                                          "Enter the name of this prompt field"}));
    const auto copy = gPromptCells->Item(QStringLiteral("LISTPRICE2"));
    ASSERT_TRUE(copy);
    // The copy is appended at the end of the collection and becomes the current prompt that the
    // dialog shows.
    EXPECT_EQ(gPromptCells->itemnumber(gPromptCells->Count()), copy);
    EXPECT_EQ(gPromptCell.get(), copy);
    EXPECT_EQ(s.lblPromptCellName, QStringLiteral("LISTPRICE2"));
    EXPECT_EQ(copy->Data, source->Data);
    EXPECT_EQ(copy->id, source->id);
    // Rules are checked at all three levels, the prompt, its data cell and its report cell, each
    // found by its own key.
    for (const auto& [own, key] : {std::pair{copy->rules(), "K0"},
                                   std::pair{copy->datacells()->Item(QStringLiteral("PRICEFLD"))->rules(), "K1"},
                                   std::pair{copy->Orvcells()->Item(QStringLiteral("PRICE"))->rules(), "K2"}}) {
        const auto rule = own->Item(QString::fromLatin1(key));
        ASSERT_TRUE(rule) << key;
        EXPECT_EQ(rule->Parameter2, QStringLiteral("ANY")) << key;
        EXPECT_EQ(rule->ParameterMemo, QStringLiteral("a\r\nb\r\n")) << key;
        EXPECT_EQ(rule->RegReplace, QStringLiteral("$1")) << key;
    }
    EXPECT_EQ(copy->Orvcells()->Item(QStringLiteral("PRICE"))->orvcell, QStringLiteral("3"));
    EXPECT_NE(copy->datacells()->Item(QStringLiteral("PRICEFLD")), data);
    EXPECT_EQ(source->datacells()->Item(QStringLiteral("PRICEFLD")), data); // the source stays as it was

    // No, or a blank name, ends the copy.
    boxes.answer(Answer::No).answer(Answer::Yes).typeIn(QStringLiteral("  "));
    // The first call is answered No and the second gets a blank name. The count stays at the three
    // prompts present after the first copy, and allAnswered shows both calls used up their
    // replies.
    s.cmdPromptCopy_Click();
    s.cmdPromptCopy_Click();
    EXPECT_EQ(gPromptCells->Count(), 3);
    EXPECT_TRUE(boxes.allAnswered());
}

TEST_F(PromptCommands, ARenameKeepsThePromptAndRefusesANameInUse)
{
    PromptEditorSession& s = open(listPrice);
    const auto prompt = gPromptCell.get();
    gPromptCells->Add(QStringLiteral("OTHER"));

    // "list price:" becomes LISTPRICE, the prompt's own current name, and is refused like any
    // other name in use.
    forms.rename(QStringLiteral("list price:"));
    s.imaRename_Click();
    EXPECT_EQ(forms.refusal, QStringLiteral("LISTPRICE already exists."));
    EXPECT_EQ(s.lblPromptCellName, QStringLiteral("LISTPRICE"));

    forms.rename(QStringLiteral("asking price"));
    s.imaRename_Click();
    EXPECT_EQ(s.lblPromptCellName, QStringLiteral("ASKINGPRICE"));
    EXPECT_EQ(gPromptCell.get(), prompt);
    EXPECT_EQ(gPromptCells->Item(QStringLiteral("ASKINGPRICE")), prompt);
    // The renamed prompt keeps its identity and moves to the end of the collection under its new
    // key.
    EXPECT_EQ(gPromptCells->itemnumber(gPromptCells->Count()), prompt);
    EXPECT_FALSE(gPromptCells->Item(QStringLiteral("LISTPRICE")));
    // Add succeeds only because the old key LISTPRICE was removed from the collection.
    EXPECT_TRUE(gPromptCells->Add(QStringLiteral("LISTPRICE"))); // the old key is free

    // The form shows its refusal and stays open.
    frmPromptCellRename form;
    // The name passed in is shown upper-cased in the box.
    form.Form_Load(QStringLiteral("askingprice"));
    EXPECT_EQ(form.ui().txtPromptCellName->text(), QStringLiteral("ASKINGPRICE"));
    form.ui().txtPromptCellName->setText(QStringLiteral("other"));
    // The refusal appears in lblmsg and result() stays 0, so the form is not accepted. Cancel then
    // gives the name it was loaded with, not the "other" that was typed.
    form.tlbDataRules_ButtonClick(QStringLiteral("RENAME"));
    EXPECT_EQ(form.ui().lblmsg->text(), QStringLiteral("OTHER already exists."));
    EXPECT_EQ(form.result(), 0);
    form.tlbDataRules_ButtonClick(QStringLiteral("CANCEL"));
    EXPECT_EQ(form.name(), QStringLiteral("ASKINGPRICE"));
}

TEST_F(PromptCommands, EditPromptOpensTheRawEditorOnThePromptShown)
{
    PromptEditorSession& s = open(listPrice);
    // With no current prompt, the command finds the prompt from the label LISTPRICE and opens
    // frmPromptEdit on it.
    gPromptCell = nullptr;
    s.cmdPromptEdit_Click();
    EXPECT_EQ(forms.asked, QStringList{QStringLiteral("frmPromptEdit")});
    EXPECT_EQ(QString(gPromptCell->Name), QStringLiteral("LISTPRICE"));
    // Once the label is cleared, a second click opens nothing.
    s.lblPromptCellName.clear();
    s.cmdPromptEdit_Click();
    EXPECT_EQ(forms.asked.size(), 1);
}

} // namespace
} // namespace ff
