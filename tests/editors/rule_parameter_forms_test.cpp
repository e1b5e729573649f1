// The rule parameter forms as their callers use them: each shown through its
// entry call, acted on by the user, and read back.
#include "cells/rule.h"
#include "common/dialog_results.h"
#include "editors/frm_extract.h"
#include "editors/frm_rules_list.h"
#include "editors/frm_rules_list_double.h"
#include "editors/rule_parameter_forms.h"
#include "support/form_child.h"
#include "support/scripted_dialogs.h"
#include "ui_frm_extract.h"
#include "ui_frm_rules_list.h"
#include "ui_frm_rules_list_double.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::Child;
using test::Items;

// The ending that the Extract form gives for its first option.
const QString kCrLf = QStringLiteral("\r\n");

// Acts as the user on the next modal form shown. A form the user leaves
// open is closed after a bound, and the test then fails.
void WhenShown(std::function<void(QDialog&)> user)
{
    // A zero-time shot runs once the entry call's modal loop is turning, so WhenShown must be
    // called before the entry call it answers. A failed ASSERT here leaves only this lambda.
    QTimer::singleShot(0, [user = std::move(user)] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "no modal form shown";
        user(*form);
        // Ok or Cancel hides the form. One still visible gets a bounded wait and is then rejected,
        // so the entry call returns and the test fails instead of hanging. The timer is tied to
        // the form, so it does not fire if the form is gone.
        if (form->isVisible()) {
            QTimer::singleShot(10000, form, [form] {
                ADD_FAILURE() << "the form stayed open";
                form->done(QDialog::Rejected);
            });
        }
    });
}

// Type sets the box's text directly, with no keystrokes, so no key handling runs. CloseBox closes
// the form through its close event, as the title bar's close box does.
void Type(QDialog& form, const char* box, const QString& text) { Child<QLineEdit>(&form, box)->setText(text); }
void Press(QDialog& form, const char* button) { Child<QPushButton>(&form, button)->click(); }
void CloseBox(QDialog& form) { form.close(); }

// The memo's blank line is dropped from the shown list. The answer ends each line with CRLF, the
// last one too: "Oil|OFWA\r\n\r\nGas|GFWA" gives "Oil|OFWA\r\nGas|GFWA\r\n".
TEST(FrmRule, OkGivesTheEditedParametersAndTheMemoWithoutBlankLines)
{
    Rule rule;
    rule.Description = QStringLiteral("TRANSLATE CHARACTERS FROM A LIST");
    rule.Parameter1 = QStringLiteral("old 1");
    rule.ParameterMemo = QStringLiteral("Oil|OFWA\r\n\r\nGas|GFWA");
    QStringList shown;
    WhenShown([&](QDialog& form) {
        shown << Child<QLabel>(&form, "lblRule")->text() << Child<QLineEdit>(&form, "txtParameter1")->text()
              << Items(Child<QListWidget>(&form, "lstparametermemo"));
        Type(form, "txtParameter1", QStringLiteral("new 1"));
        Type(form, "txtParameter2", QStringLiteral("new 2"));
        Press(form, "cmdOk");
    });
    // editRule shows the form modally; the WhenShown callback acts while it waits.
    const auto answer = CurrentRuleParameterForms().editRule(rule);
    EXPECT_EQ(shown, (QStringList{rule.Description, QStringLiteral("old 1"), QStringLiteral("Oil|OFWA"),
                                  QStringLiteral("Gas|GFWA")}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (RuleParameters{QStringLiteral("new 1"), QStringLiteral("new 2"),
                                       QStringLiteral("Oil|OFWA\r\nGas|GFWA\r\n")}));
    EXPECT_EQ(gFormCancelled, kFormOk);
}

// Cancel and the close box both leave the rule as it was, however the boxes
// were changed; so do Cancel and the close box of the two list forms.
TEST(RuleParameterForms, CancelAndTheCloseBoxGiveNoAnswer)
{
    // There are three ways out. Escape goes straight to the dialog as a key press, and QDialog
    // rejects on Escape.
    const std::pair<const char*, std::function<void(QDialog&)>> leavings[] = {
        {"Cancel", [](QDialog& form) { Press(form, "cmdCancel"); }},
        {"close box", CloseBox},
        {"Escape", [](QDialog& form) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&form, &escape);
         }},
    };
    Rule rule;
    rule.Parameter1 = QStringLiteral("kept");
    for (const auto& [how, leave] : leavings) {
        SCOPED_TRACE(how);
        // The flag is reset each round, so each way out must set kFormCancelled itself.
        gFormCancelled = kFormOk;
        WhenShown([&](QDialog& form) {
            Type(form, "txtParameter1", QStringLiteral("typed"));
            leave(form);
        });
        EXPECT_FALSE(CurrentRuleParameterForms().editRule(rule));
        EXPECT_EQ(gFormCancelled, kFormCancelled);

        // An Add made before leaving still gives no answer from either list form.
        WhenShown([&](QDialog& form) {
            Type(form, "txtRule", QStringLiteral("typed"));
            Press(form, "cmdAdd");
            leave(form);
        });
        EXPECT_FALSE(CurrentRuleParameterForms().askRuleList());

        WhenShown([&](QDialog& form) {
            Type(form, "txtSource", QStringLiteral("typed"));
            Press(form, "cmdAdd");
            leave(form);
        });
        EXPECT_FALSE(CurrentRuleParameterForms().editPairList(QStringLiteral("a|b\r\n")));
    }
}

// Texts are compared trimmed and without regard to case, so "  inc.  " matches "Inc." and a blank
// text adds nothing. The box keeps what was typed.
TEST(FrmRulesList, AddTakesEachTextOnceAndRemoveDropsTheSelected)
{
    frmRulesList form;
    auto& ui = form.ui();
    const std::pair<const char*, QStringList> adds[] = {
        {"Inc.", {"Inc."}},
        {"  inc.  ", {"Inc."}}, // the same text but for case and blanks
        {"   ", {"Inc."}},      // a blank text
        {"LLC", {"Inc.", "LLC"}},
        {"Corp", {"Inc.", "LLC", "Corp"}},
    };
    for (const auto& [typed, listed] : adds) {
        ui.txtRule->setText(QString::fromUtf8(typed));
        ui.cmdAdd->click();
        EXPECT_EQ(Items(ui.lstRules), listed) << typed;
        EXPECT_EQ(ui.txtRule->text(), QString::fromUtf8(typed)); // the box keeps its text
    }
    ui.lstRules->item(0)->setSelected(true);
    ui.lstRules->item(2)->setSelected(true);
    // Remove drops every selected row, here rows 0 and 2, leaving only LLC.
    ui.cmdRemove->click();
    EXPECT_EQ(Items(ui.lstRules), QStringList{QStringLiteral("LLC")});
    EXPECT_EQ(form.memo(), QStringLiteral("LLC\r\n"));
}

// The entry call gives the listed texts as a memo, each followed by CRLF.
TEST(FrmRulesList, OkGivesTheListMemo)
{
    WhenShown([](QDialog& form) {
        for (const char* text : {"Inc.", "LLC"}) {
            Type(form, "txtRule", QString::fromUtf8(text));
            Press(form, "cmdAdd");
        }
        Press(form, "cmdOk");
    });
    EXPECT_EQ(CurrentRuleParameterForms().askRuleList(), QStringLiteral("Inc.\r\nLLC\r\n"));
}

// The fixture owns an unshown form. ui is declared after form, so the reference is bound once form
// exists.
class FrmRulesListDoubleTest : public ::testing::Test {
protected:
    void add(const QString& source, const QString& target)
    {
        ui.txtSource->setText(source);
        ui.txtTarget->setText(target);
        ui.cmdAdd->click();
    }
    QStringList sources() const { return Items(ui.lstSource); }
    QStringList targets() const { return Items(ui.lstTarget); }

    frmRulesListDouble form;
    Ui::frmRulesListDouble& ui = form.ui();
};

// A source is matched trimmed: " Oil " finds the "Oil" row and only its target changes. The memo
// writes each pair as "source|target" plus CRLF, so a blank source gives "|none".
TEST_F(FrmRulesListDoubleTest, AddPutsOnePairInAndEmptiesBothBoxes)
{
    add(QStringLiteral("Oil"), QStringLiteral("OFWA"));
    EXPECT_EQ(sources(), QStringList{QStringLiteral("Oil")});
    EXPECT_EQ(targets(), QStringList{QStringLiteral("OFWA")});
    EXPECT_TRUE(ui.txtSource->text().isEmpty());
    EXPECT_TRUE(ui.txtTarget->text().isEmpty());

    add(QString(), QStringLiteral("none")); // a blank source still makes a row
    EXPECT_EQ(sources(), (QStringList{QStringLiteral("Oil"), QString()}));
    EXPECT_EQ(targets(), (QStringList{QStringLiteral("OFWA"), QStringLiteral("none")}));

    // A source already listed is that pair: its target changes, no row is added.
    add(QStringLiteral(" Oil "), QStringLiteral("OIL FWA"));
    EXPECT_EQ(sources(), (QStringList{QStringLiteral("Oil"), QString()}));
    EXPECT_EQ(targets(), (QStringList{QStringLiteral("OIL FWA"), QStringLiteral("none")}));
    EXPECT_EQ(form.memo(), QStringLiteral("Oil|OIL FWA\r\n|none\r\n"));
}

// fill parses the memo into the two lists, row by row.
TEST_F(FrmRulesListDoubleTest, AClickOnEitherListBringsTheOtherToThePair)
{
    form.fill(QStringLiteral("s0|t0\r\ns1|t1\r\ns2|same\r\ns3|t3\r\ns4|t4\r\ns5|same\r\n"));
    struct Case {
        QListWidget* clicked;
        int row;
        int both;
        QString source, target;
    } cases[] = {
        {ui.lstSource, 3, 3, "s3", "t3"},
        {ui.lstTarget, 3, 3, "s3", "t3"},
        {ui.lstSource, 4, 4, "s4", "t4"},
        // Rows 2 and 5 share their target: both lists settle on row 2.
        {ui.lstSource, 5, 2, "s2", "same"},
        {ui.lstTarget, 5, 2, "s2", "same"},
    };
    // Rows 2 and 5 share the target "same". Clicking row 5 in either list leaves both lists and
    // both boxes on row 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Resetting to row 0 first makes each setCurrentRow below a real change of row.
        ui.lstSource->setCurrentRow(0);
        c.clicked->setCurrentRow(c.row);
        EXPECT_EQ(ui.lstSource->currentRow(), c.both);
        EXPECT_EQ(ui.lstTarget->currentRow(), c.both);
        EXPECT_EQ(ui.txtSource->text(), c.source);
        EXPECT_EQ(ui.txtTarget->text(), c.target);
    }
}

TEST_F(FrmRulesListDoubleTest, RemoveTakesTheSelectedPairFromBothLists)
{
    // Only the source list's row is set, yet Remove takes pair b|2 from both lists.
    form.fill(QStringLiteral("a|1\r\nb|2\r\nc|3\r\n"));
    ui.lstSource->setCurrentRow(1);
    ui.cmdRemove->click();
    EXPECT_EQ(form.memo(), QStringLiteral("a|1\r\nc|3\r\n"));
}

// editPairList loads the memo into the lists, so only "Oil" shows at first. An added pair is
// appended after it, and an empty memo opens empty lists and gives an empty string back.
TEST(FrmRulesListDouble, EditingGivesThePairMemoAndAnEmptyMemoStartsEmpty)
{
    QStringList shown;
    WhenShown([&](QDialog& form) {
        shown = Items(Child<QListWidget>(&form, "lstSource"));
        Type(form, "txtSource", QStringLiteral("Gas Pack"));
        Type(form, "txtTarget", QStringLiteral("GFWA CAC"));
        Press(form, "cmdAdd");
        Press(form, "cmdOk");
    });
    EXPECT_EQ(CurrentRuleParameterForms().editPairList(QStringLiteral("Oil|OFWA\r\n")),
              QStringLiteral("Oil|OFWA\r\nGas Pack|GFWA CAC\r\n"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Oil")});

    WhenShown([&](QDialog& form) {
        shown = Items(Child<QListWidget>(&form, "lstSource"));
        Press(form, "cmdOk");
    });
    EXPECT_EQ(CurrentRuleParameterForms().editPairList(QString()), QString());
    EXPECT_TRUE(shown.isEmpty());
}

// The keyboard as the appraiser uses it: a key goes to the control that has
// the focus, and Tab, Enter and Space do what they do there.
void Key(QDialog& form, Qt::Key key, const QString& text = {})
{
    // The press goes to the focused control, or to the dialog when nothing has focus.
    QWidget* at = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(at, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // Focus is looked up again for the release, because the press may have moved it (Tab, Enter).
    QApplication::sendEvent(form.focusWidget() ? form.focusWidget() : &form, &release);
}
void TypeKeys(QDialog& form, const QString& text)
{
    // Each character goes as Key_unknown carrying its text, which a line edit inserts.
    for (const QChar c : text)
        Key(form, Qt::Key_unknown, QString(c));
}
// Gives the focused control's object name, or an empty string when nothing has focus.
QString Focused(QDialog& form) { return form.focusWidget() ? form.focusWidget()->objectName() : QString(); }

// "$" Tab "USD" Enter makes the pair ("$", "USD"): Tab goes source box,
// target box, Add; Enter in either box adds the pair and brings the focus
// back to the source box; Tab from Add reaches the lists and then Ok.
TEST(FrmRulesListDouble, TheKeyboardAloneAddsPairs)
{
    // Any message box shown here would be recorded; none is expected (see the last check).
    test::ScriptedDialogs boxes;
    QStringList focus, captions;
    WhenShown([&](QDialog& form) {
        for (const char* name : {"lblSource", "lblTarget"}) {
            auto* caption = Child<QLabel>(&form, name);
            captions << caption->text();
            // name[3] is 'S' for "lblSource" and 'T' for "lblTarget". The buddy is what sends the
            // caption's & shortcut to its box.
            EXPECT_EQ(caption->buddy(), Child<QLineEdit>(&form, name[3] == 'S' ? "txtSource" : "txtTarget"));
        }
        focus << Focused(form);
        TypeKeys(form, QStringLiteral("$"));
        Key(form, Qt::Key_Tab);
        focus << Focused(form);
        TypeKeys(form, QStringLiteral("USD"));
        Key(form, Qt::Key_Return); // in the target box
        focus << Focused(form);

        TypeKeys(form, QStringLiteral("Oil"));
        // Enter in the source box adds "Oil" with an empty target, which the memo writes as
        // "Oil|".
        Key(form, Qt::Key_Return); // in the source box: a pair without a target
        TypeKeys(form, QStringLiteral("\u20ac"));
        Key(form, Qt::Key_Tab);
        TypeKeys(form, QStringLiteral("EUR"));
        Key(form, Qt::Key_Tab);
        focus << Focused(form);
        // Space on the focused Add button clicks it, and the focus goes back to the source box.
        Key(form, Qt::Key_Space, QStringLiteral(" ")); // Add
        focus << Focused(form);

        // The five Tabs reach the target box, Add, the source list, the target list and Ok, in
        // that order.
        for (int i = 0; i < 5; ++i) {
            Key(form, Qt::Key_Tab);
            focus << Focused(form);
        }
        Key(form, Qt::Key_Return); // Ok
    });
    EXPECT_EQ(CurrentRuleParameterForms().editPairList(QString()),
              QStringLiteral("$|USD\r\nOil|\r\n\u20ac|EUR\r\n"));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Source: the text found"), QStringLiteral("&Target: what it becomes")}));
    EXPECT_EQ(focus, (QStringList{"txtSource", "txtTarget", "txtSource", "cmdAdd", "txtSource", "txtTarget", "cmdAdd",
                                  "lstSource", "lstTarget", "cmdOk"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A pair still in the boxes when Ok is pressed is asked about: Yes adds it,
// No drops it, Cancel goes back to the list. Boxes that show a listed pair
// (after a click on it) or nothing ask nothing.
TEST(FrmRulesListDouble, OkAsksAboutAPairLeftInTheBoxes)
{
    // The answers are queued in order. After Cancel the form stays open, so the second Ok asks
    // again and takes the next answer.
    struct Case {
        const char* what;
        const char* source;
        const char* target;
        std::vector<Answer> answers;
        const char* memo;
    } cases[] = {
        {"yes", "$", "USD", {Answer::Yes}, "Oil|OFWA\r\n$|USD\r\n"},
        {"no", "$", "USD", {Answer::No}, "Oil|OFWA\r\n"},
        {"a changed target, yes", "Oil", "OIL FWA", {Answer::Yes}, "Oil|OIL FWA\r\n"},
        {"cancel, then no", "$", "", {Answer::Cancel, Answer::No}, "Oil|OFWA\r\n"},
        {"the listed pair", "Oil", "OFWA", {}, "Oil|OFWA\r\n"},
        {"empty boxes", "", "", {}, "Oil|OFWA\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs boxes;
        for (Answer a : c.answers)
            boxes.answer(a);
        bool stayedOpen = false;
        WhenShown([&](QDialog& form) {
            Type(form, "txtSource", QString::fromUtf8(c.source));
            Type(form, "txtTarget", QString::fromUtf8(c.target));
            Press(form, "cmdOk");
            // Only Cancel leaves the form visible after Ok; this checks that the boxes kept their
            // text.
            if (form.isVisible()) { // Cancel: still open, the boxes kept
                stayedOpen = Child<QLineEdit>(&form, "txtSource")->text() == QString::fromUtf8(c.source);
                Press(form, "cmdOk");
            }
        });
        EXPECT_EQ(CurrentRuleParameterForms().editPairList(QStringLiteral("Oil|OFWA\r\n")), QString::fromUtf8(c.memo));
        EXPECT_EQ(boxes.shown().size(), c.answers.size());
        // Only the Cancel-then-No case shows two boxes and stays open.
        EXPECT_EQ(stayedOpen, c.answers.size() == 2);
        // The question names both the source and the target as they were typed.
        if (!c.answers.empty())
            EXPECT_EQ(boxes.shown().first().text,
                      QStringLiteral("Add the pair \"%1\" -> \"%2\" to the list?")
                          .arg(QString::fromUtf8(c.source), QString::fromUtf8(c.target)));
    }
}

// The form is shown so that isVisible reflects the box. The ending box starts out visible.
TEST(FrmExtract, TheEndingBoxShowsOnlyForOther)
{
    frmExtract form;
    form.show();
    EXPECT_TRUE(form.ui().txtending->isVisible());
    // The order 0, 2, 1, 2 checks that the box hides and then shows again.
    for (int option : {0, 2, 1, 2}) {
        form.optEnding()[option]->click();
        EXPECT_EQ(form.ui().txtending->isVisible(), option == 2) << option;
    }
}

// Option 0 gives CRLF, option 1 gives "ANY", and option 2 gives the typed ending. With no option
// clicked the ending is empty. The typed ":" counts only for option 2.
TEST(FrmExtract, TheAnswerIsTheSearchTextAndTheChosenEnding)
{
    const std::pair<int, QString> cases[] = {
        {0, kCrLf}, {1, QStringLiteral("ANY")}, {2, QStringLiteral(":")}, {-1, QString()}};
    for (const auto& [option, ending] : cases) {
        SCOPED_TRACE(option);
        // option is copied in through an init-capture, because a structured binding cannot be
        // captured before C++20.
        WhenShown([option = option](QDialog& form) {
            // No Cancel: Escape and the close box leave it open.
            CloseBox(form);
            EXPECT_TRUE(form.isVisible());
            Type(form, "txtSearch", QStringLiteral("Taxes:"));
            Type(form, "txtending", QStringLiteral(":"));
            if (option >= 0)
                Child<QRadioButton>(&form, option == 0 ? "optEnding_0" : option == 1 ? "optEnding_1" : "optEnding_2")
                    ->click();
            Press(form, "cmdOk");
        });
        EXPECT_EQ(CurrentRuleParameterForms().askExtract(), (ExtractAnswer{QStringLiteral("Taxes:"), ending}));
    }
}

// The captions passed to askTranslate label the two boxes. This form's Ok button is named "CmdOK",
// in a different case from the others.
TEST(FrmTranslate, ShowsTheCaptionsAndGivesBothTexts)
{
    QStringList captions;
    WhenShown([&](QDialog& form) {
        captions << Child<QLabel>(&form, "lblSource")->text() << Child<QLabel>(&form, "lblTarget")->text();
        Type(form, "txtSource", QStringLiteral("&"));
        Type(form, "txtTarget", QStringLiteral("and"));
        Press(form, "CmdOK");
    });
    EXPECT_EQ(CurrentRuleParameterForms().askTranslate(QStringLiteral("Find"), QStringLiteral("Replace with")),
              (TranslateAnswer{QStringLiteral("&"), QStringLiteral("and")}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Find"), QStringLiteral("Replace with")}));
}

} // namespace
} // namespace ff
