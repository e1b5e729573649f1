// The prompt definition dialog's rule pickers over the shipped catalogue:
// the strips, the lists and the picks that store a rule in the cell on
// show; the double-click editing of a listed rule.

#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/prompt_cell.h"
#include "cells/rules_collection.h"
#include "cells/text_rules.h" // gInputCancelled
#include "common/app_error.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_fixture.h"
#include "editors/scripted_prompt_choosers.h"
#include "editors/scripted_rule_forms.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>

namespace ff::test {
namespace {

class RulePickers : public PromptEditorTest {
protected:
    // The row of a Description in a picker's category list.
    static int rowOf(const RulePickerState& picker, int category, const char* description)
    {
        // indexOf gives -1 when the description is not in that category's items, so tests read a
        // row of 0 or more as listed and a negative row as not offered for that picker's kind.
        return static_cast<int>(picker.lists[category].items.indexOf(QString::fromLatin1(description)));
    }
    // Each rule becomes "Description|Parameter1", so a rule with no first parameter ends in a bare
    // bar, as in "LOWERCASE|".
    QStringList ruleDescriptions(const rules& list)
    {
        QStringList out;
        for (const auto& rule : list)
            out << rule->Description + QLatin1Char('|') + rule->Parameter1;
        return out;
    }
    // Scripted answers for the rule parameter forms that a pick or a double-click opens; ruleForms
    // also records each form it was asked to show.
    ScriptedRuleForms ruleForms;
    // Scripted answers for the prompt chooser that field-appending rules open; chooseNone makes it
    // pick nothing.
    ScriptedPromptChoosers choosers;
};

TEST_F(RulePickers, OpenOnAppendInAllThreeWithTheCatalogueListed)
{
    PromptEditorSession& s = open(listPrice);
    // All three pickers start with the Append category both pressed and shown, and each Favorites
    // list carries VERIFY DATE.
    for (const RulePickerState* p : {&s.promptRulePicker, &s.dataRulePicker, &s.orvRulePicker}) {
        EXPECT_EQ(p->pressed, kAppendCategory);
        EXPECT_EQ(p->shown, kAppendCategory);
        EXPECT_GE(rowOf(*p, kFavoritesCategory, "VERIFY DATE"), 0);
    }
    EXPECT_GE(rowOf(s.promptRulePicker, kAppendCategory, "APPEND CHARACTER(S)"), 0);
    // Math rules such as ADD BY NUMBER are left out of the prompt picker but listed for the data
    // picker, so the lists follow each row's kind flags.
    EXPECT_LT(rowOf(s.promptRulePicker, kMathCategory, "ADD BY NUMBER"), 0); // not offered for prompts
    EXPECT_GE(rowOf(s.dataRulePicker, kMathCategory, "ADD BY NUMBER"), 0);
    // Opening the session leaves the rules catalogue file in the host's program folder.
    EXPECT_TRUE(QFile::exists(host.appDir() + QStringLiteral("rules.mdb")));
}

TEST_F(RulePickers, AStripShowsTheCategoryClickedAndLeavesTheOtherStripsAlone)
{
    PromptEditorSession& s = open(listPrice);
    // Only the data picker changes here; the prompt and ORV pickers keep their Append category.
    s.imaDataRule_Click(kExtractCategory);
    EXPECT_EQ(s.dataRulePicker.pressed, kExtractCategory);
    EXPECT_EQ(s.dataRulePicker.shown, kExtractCategory);
    EXPECT_EQ(s.promptRulePicker.shown, kAppendCategory);
    EXPECT_EQ(s.orvRulePicker.pressed, kAppendCategory);
    // The pressed picture of the shown category keeps it shown and pressed.
    s.imaDataRule_Click(kExtractCategory + kRuleCategoryCount);
    EXPECT_EQ(s.dataRulePicker.pressed, kExtractCategory);
    EXPECT_EQ(s.dataRulePicker.shown, kExtractCategory);
    // An ORV click moves only the ORV picker; the data picker stays on Extract.
    s.ImaOrvRule_Click(kFavoritesCategory);
    EXPECT_EQ(s.orvRulePicker.shown, kFavoritesCategory);
    EXPECT_EQ(s.dataRulePicker.shown, kExtractCategory);
}

TEST_F(RulePickers, APickStoresTheRuleInTheCellOnShow)
{
    PromptEditorSession& s = open(price);
    // The input box will answer " USD", which the append rule stores as its Parameter1.
    boxes.typeIn(QStringLiteral(" USD"));
    s.lstDataRuleCategory_Click(kAppendCategory, rowOf(s.dataRulePicker, kAppendCategory, "APPEND CHARACTER(S)"));
    EXPECT_EQ(s.txtdatarule, QStringLiteral("APPEND CHARACTER(S)"));
    EXPECT_EQ(ruleDescriptions(*gDataCell->rules()), QStringList{QStringLiteral("APPEND CHARACTER(S)| USD")});
    ASSERT_EQ(s.lstDataRules.lines.size(), 1);
    // The list line's key is the Name of the first stored rule; itemnumber counts from 1, so
    // itemnumber(1) is the only rule here.
    EXPECT_EQ(s.lstDataRules.lines[0].key, QString(gDataCell->rules()->itemnumber(1)->Name));
    // The apply label reflects the new rule at once, so the cell's shown value now ends in the
    // appended text.
    EXPECT_TRUE(s.lblDataCellApply.endsWith(QStringLiteral(" USD"))) << qPrintable(s.lblDataCellApply);
    // The list keeps its selection.
    EXPECT_EQ(s.dataRulePicker.lists[kAppendCategory].selected,
              rowOf(s.dataRulePicker, kAppendCategory, "APPEND CHARACTER(S)"));

    // LOWERCASE asks nothing, so no answer is scripted and its Parameter1 stays empty.
    s.lstOrvRuleCategory_Click(kCaseCategory, rowOf(s.orvRulePicker, kCaseCategory, "LOWERCASE"));
    EXPECT_EQ(ruleDescriptions(*gOrvCell->rules()), QStringList{QStringLiteral("LOWERCASE|")});
    EXPECT_EQ(s.txtOrvRule, QStringLiteral("LOWERCASE"));

    s.lstPromptRuleCategory_Click(kCaseCategory, rowOf(s.promptRulePicker, kCaseCategory, "UPPERCASE"));
    ASSERT_EQ(gPromptCell->rules()->Count(), 1);
    // Only the start of the prompt rule's Description is checked.
    EXPECT_TRUE(gPromptCell->rules()->itemnumber(1)->Description.startsWith(QStringLiteral("UPPERCASE")));
    // Every scripted input box answer has been used, so the picks asked exactly the questions
    // expected.
    EXPECT_TRUE(boxes.allAnswered());
}

TEST_F(RulePickers, ACancelledQuestionAddsNothing)
{
    PromptEditorSession& s = open(price);
    // A null answer acts as Cancel on the input box; the pick must then set gInputCancelled and
    // store nothing.
    boxes.typeIn(std::nullopt);
    s.lstDataRuleCategory_Click(kRemoveCategory,
                                rowOf(s.dataRulePicker, kRemoveCategory, "REMOVE SPECIFIED CHARACTER(S)"));
    EXPECT_TRUE(gInputCancelled);
    EXPECT_EQ(gDataCell->rules()->Count(), 0);
    EXPECT_TRUE(s.lstDataRules.lines.isEmpty());

    // With the chooser returning no prompt, APPEND FIELD on the ORV side adds no rule and no list
    // line.
    choosers.chooseNone();
    s.lstOrvRuleCategory_Click(kAppendCategory, rowOf(s.orvRulePicker, kAppendCategory, "APPEND FIELD"));
    EXPECT_EQ(gOrvCell->rules()->Count(), 0);
    EXPECT_TRUE(s.lstOrvRules.lines.isEmpty());
}

// An unexpected error in a pick ends it; the Databook side says why, once.
TEST_F(RulePickers, AFailingPickEndsAfterOneReport)
{
    PromptEditorSession& s = open(price);
    // The replacement chooser throws AppError with code 5, so the pick ends early; its message is
    // reported behind the prefix "The rule could not be added: ".
    gPickPrompt = [](QWidget*, const QString&) -> PromptPick { throw AppError(5, QStringLiteral("no prompts")); };
    s.lstDataRuleCategory_Click(kAppendCategory, rowOf(s.dataRulePicker, kAppendCategory, "APPEND FIELD"));
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("The rule could not be added: no prompts")});
    EXPECT_EQ(gDataCell->rules()->Count(), 0);
    boxes.clear();
    // gPickPrompt still throws, yet the ORV-side pick ends with no message box at all.
    s.lstOrvRuleCategory_Click(kAppendCategory, rowOf(s.orvRulePicker, kAppendCategory, "APPEND FIELD"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The list and the value show the edited parameters at once.
TEST_F(RulePickers, ADoubleClickEditsTheSelectedRuleAndShowsItsNewLine)
{
    PromptEditorSession& s = open(price);
    // Memo parameters hold one "key|value" pair per line, each ended by CRLF.
    const QString CRLF = QStringLiteral("\r\n");
    // This memo answers the translate form that opens when the rule is first added.
    ruleForms.pairs(QStringLiteral("Oil|OFWA") + CRLF);
    s.lstDataRuleCategory_Click(kReplaceCategory,
                                rowOf(s.dataRulePicker, kReplaceCategory, "TRANSLATE CHARACTERS FROM A LIST"));
    boxes.typeIn(QStringLiteral("$"));
    s.lstDataRuleCategory_Click(kRemoveCategory,
                                rowOf(s.dataRulePicker, kRemoveCategory, "REMOVE SPECIFIED CHARACTER(S)"));
    // Redisplaying the cell rebuilds lstDataRules, so both rules have lines before a row is
    // selected.
    s.DisplayDataCell(gDataCell);
    ASSERT_EQ(s.lstDataRules.lines.size(), 2);

    s.lstDataRules.selected = 0;
    ruleForms.pairs(QStringLiteral("Oil|OFWA") + CRLF + QStringLiteral("Gas|GFWA") + CRLF);
    // Editing row 0 shows the form its stored one-pair memo and then stores the two-pair answer in
    // rule 1.
    s.lstDataRules_DblClick();
    EXPECT_EQ(ruleForms.shownMemo, QStringLiteral("Oil|OFWA") + CRLF);
    EXPECT_EQ(gDataCell->rules()->itemnumber(1)->ParameterMemo,
              QStringLiteral("Oil|OFWA") + CRLF + QStringLiteral("Gas|GFWA") + CRLF);

    s.lstDataRules.selected = 1;
    // The REMOVE rule is edited through the parameters form, whose scripted first parameter "$,"
    // replaces "$".
    ruleForms.rule(RuleParameters{QStringLiteral("$,"), QString(), QString()});
    s.lstDataRules_DblClick();
    EXPECT_EQ(gDataCell->rules()->itemnumber(2)->Parameter1, QStringLiteral("$,"));
    ASSERT_EQ(s.lstDataRules.lines.size(), 2);
    // The line is the Description, a space and the new Parameter1, and the selection stays on row
    // 1.
    EXPECT_EQ(s.lstDataRules.lines[1].text, QStringLiteral("REMOVE SPECIFIED CHARACTER(S) $,"));
    EXPECT_EQ(s.lstDataRules.selected, 1);

    // With no row selected a double-click opens nothing; the three forms recorded are the
    // translate add and the two edits.
    s.lstDataRules.selected = -1;
    s.lstDataRules_DblClick();
    EXPECT_EQ(ruleForms.asked.size(), 3); // nothing more is shown
}

// The form: a click on a strip image shows that category's list beside the
// strip, its top level with the strip's.
TEST_F(RulePickers, TheFormShowsTheChosenListBesideItsStrip)
{
    // The price cell is clicked before the dialog loads so the form opens on it.
    clickOn(price);
    frmPromptCellDialog form;
    form.Form_Load();
    // A large size gives the layout room, so the strip and stack geometry below are real sizes.
    form.resize(1200, 900);
    form.show();
    const auto& data = form.rulePickerWidgets(RuleKind::Data);
    ASSERT_EQ(data.images.size(), kRuleCategoryCount);
    EXPECT_TRUE(data.images[kAppendCategory]->isChecked());
    // Strip images act as exclusive buttons: checking Extract unchecks Append and switches the
    // stack to Extract's list.
    data.images[kExtractCategory]->click();
    EXPECT_TRUE(data.images[kExtractCategory]->isChecked());
    EXPECT_FALSE(data.images[kAppendCategory]->isChecked());
    EXPECT_EQ(data.stack->currentWidget(), data.lists[kExtractCategory]);
    EXPECT_EQ(data.lists[kExtractCategory]->objectName(), QStringLiteral("lstDataRuleCategory_3"));
    // The prompt picker's stack is left on Append by the data strip's click.
    EXPECT_EQ(form.rulePickerWidgets(RuleKind::Prompt).stack->currentIndex(), kAppendCategory);
    // Each entry says what its rule does.
    EXPECT_TRUE(data.lists[kExtractCategory]->item(0)->toolTip().startsWith(QStringLiteral("Takes ")))
        << qPrintable(data.lists[kExtractCategory]->item(0)->toolTip());
    // The Databook tab is shown and the layout activated so positions are computed before the
    // stack is compared with its strip.
    form.ui().TabTarget->setCurrentIndex(kDatabookTab);
    form.layout()->activate();
    EXPECT_EQ(data.stack->parentWidget(), data.strip->parentWidget());
    // The list sits directly right of the strip, its left edge at the strip's right edge and its
    // top at the strip's top.
    EXPECT_EQ(data.stack->x(), data.strip->x() + data.strip->width());
    EXPECT_EQ(data.stack->y(), data.strip->y());
    // A pick through the list itself.
    QListWidget* extract = data.lists[kExtractCategory];
    // The row is taken from the session's item order, on the premise that the list widget holds
    // the same order.
    const int row = static_cast<int>(form.session().dataRulePicker.lists[kExtractCategory].items.indexOf(
        QStringLiteral("CITY PORTION")));
    ASSERT_GE(row, 0);
    // Emitting itemClicked drives the list's own click handler without synthesizing mouse events.
    emit extract->itemClicked(extract->item(row));
    EXPECT_EQ(ruleDescriptions(*gDataCell->rules()), QStringList{QStringLiteral("CITY PORTION|")});
    EXPECT_EQ(form.ui().lstDataRules->count(), 1);
    form.close();
}

} // namespace
} // namespace ff::test
