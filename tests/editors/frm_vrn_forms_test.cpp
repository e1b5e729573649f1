// The form chooser: its list, a choice by click or double-click, OK,
// Cancel, and Escape doing nothing.
#include "appraisal_link/comp_types.h"
#include "editors/frm_vrn_forms.h"
#include "editors/vrn_form_list.h"
#include "ui_frm_vrn_forms.h"

#include <QKeyEvent>
#include <QApplication>
#include <gtest/gtest.h>

namespace ff {
namespace {

// Each entry's code is followed by a comma and appended, so kKnownFormTypes must hold the same
// codes in the same order, each ending with a comma; a reordered or missing entry breaks the
// string match as well as the count of 54.
TEST(VrnFormList, OneEntryPerKnownFormTypeInItsOrder)
{
    const QStringList entries = VrnFormEntries();
    ASSERT_EQ(entries.size(), 54);
    QString codes;
    for (const QString& entry : entries)
        codes += SplitVrnFormEntry(entry).code + QLatin1Char(',');
    EXPECT_EQ(codes, QString(kKnownFormTypes));
    EXPECT_TRUE(entries.contains(QStringLiteral("UA5,Uniform Residential Report  (FHLMC 70 / FNMA 1004   03/05)")));
    EXPECT_TRUE(entries.contains(QStringLiteral("704SUMRY,Custom Limited")));
    EXPECT_TRUE(entries.contains(QStringLiteral("LAR,Vacant Land")));
    EXPECT_TRUE(entries.contains(QStringLiteral("MOB,Mobile Home")));
    EXPECT_EQ(entries.first(), QStringLiteral("2006,2006")); // titled with its code until known
}

// Only the first comma splits an entry: "ER4,Exterior, Inspection" gives code ER4 and keeps the
// later comma in the title, while an entry with no comma uses its whole text as both code and
// title.
TEST(VrnFormList, AnEntryWithoutACommaGivesItsWholeTextForBoth)
{
    const VrnFormChoice choice = SplitVrnFormEntry(QStringLiteral("DT3"));
    EXPECT_EQ(choice.code, QStringLiteral("DT3"));
    EXPECT_EQ(choice.title, QStringLiteral("DT3"));
    const VrnFormChoice split = SplitVrnFormEntry(QStringLiteral("ER4,Exterior, Inspection"));
    EXPECT_EQ(split.code, QStringLiteral("ER4"));
    EXPECT_EQ(split.title, QStringLiteral("Exterior, Inspection"));
}

// Each test gets its own fresh chooser.
class FrmVrnForms : public ::testing::Test {
protected:
    // Returns null unless exactly one row matches, so a missing or duplicated entry fails the
    // ASSERT in click() rather than acting on the wrong row.
    QListWidgetItem* entry(const QString& text)
    {
        const auto found = form.ui().lstVrnForms->findItems(text, Qt::MatchExactly);
        return found.size() == 1 ? found.front() : nullptr;
    }
    void click(const QString& text)
    {
        QListWidgetItem* item = entry(text);
        ASSERT_TRUE(item) << text.toStdString();
        // The item is made current before itemClicked is emitted, as a real mouse click would do,
        // because the test emits the signal itself.
        form.ui().lstVrnForms->setCurrentItem(item);
        emit form.ui().lstVrnForms->itemClicked(item);
    }
    frmVrnForms form;
};

// Before any choice lblForms is empty. The double-click alone accepts, with no OK, and splits the
// entry: its code goes to formType, its title to lblForm and the whole text to lblForms.
TEST_F(FrmVrnForms, ADoubleClickChoosesTheEntrysCode)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Appraisal Forms"));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.ui().lblForms->text(), QString());
    QListWidgetItem* item = entry(QStringLiteral("704SUMRY,Custom Limited"));
    ASSERT_TRUE(item);
    form.ui().lstVrnForms->setCurrentItem(item);
    emit form.ui().lstVrnForms->itemDoubleClicked(item);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.formType(), QStringLiteral("704SUMRY"));
    EXPECT_EQ(form.ui().lblForm->text(), QStringLiteral("Custom Limited"));
    EXPECT_EQ(form.ui().lblForms->text(), QStringLiteral("704SUMRY,Custom Limited"));
}

// Three separate forms: OK after a click keeps the clicked code; Cancel after a click and OK with
// nothing clicked both give an empty formType.
TEST_F(FrmVrnForms, OkKeepsTheChoiceAndCancelOrNoChoiceGivesNone)
{
    click(QStringLiteral("LAR,Vacant Land"));
    form.ui().cmdOk->click();
    EXPECT_EQ(form.formType(), QStringLiteral("LAR"));

    frmVrnForms cancelled;
    const auto found = cancelled.ui().lstVrnForms->findItems(QStringLiteral("MOB,Mobile Home"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    cancelled.ui().lstVrnForms->setCurrentItem(found.front());
    emit cancelled.ui().lstVrnForms->itemClicked(found.front());
    cancelled.ui().cmdCancel->click();
    EXPECT_EQ(cancelled.formType(), QString());

    frmVrnForms untouched;
    untouched.ui().cmdOk->click();
    EXPECT_EQ(untouched.formType(), QString());
}

// The list opens with nothing marked, and an entry the arrow keys mark is
// the one Enter hands over: a marked row that OK did not take was read as
// chosen, and the prompt dialog asked for the form again on its next tab.
TEST_F(FrmVrnForms, TheEntryTheKeysMarkIsTheOneEnterHandsOver)
{
    // The form is shown so that the arrow keys and Return sent to the list act on a visible,
    // focused widget.
    form.show();
    QListWidget& list = *form.ui().lstVrnForms;
    EXPECT_EQ(list.currentItem(), nullptr);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(form.ui().lblForms->text(), QString());

    auto press = [](QWidget& target, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &down);
    };
    list.setFocus();
    // The test does not fix which row three Down presses reach; it needs only that exactly one row
    // ends up selected.
    for (int i = 0; i < 3; ++i)
        press(list, Qt::Key_Down);
    ASSERT_EQ(list.selectedItems().size(), 1);
    const QString marked = list.selectedItems().front()->text();
    // A keyboard selection updates lblForms in the same way a click does.
    EXPECT_EQ(form.ui().lblForms->text(), marked);
    // Return on the list accepts and hides the form, and the code handed over is the code of the
    // row the keys marked.
    press(list, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.formType(), SplitVrnFormEntry(marked).code);
}

// Escape leaves the form open and keeps the choice, so a later OK still gives UA5 from the earlier
// click.
TEST_F(FrmVrnForms, EscapeDoesNothing)
{
    click(QStringLiteral("UA5,Uniform Residential Report  (FHLMC 70 / FNMA 1004   03/05)"));
    form.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.isVisible());
    form.ui().cmdOk->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.formType(), QStringLiteral("UA5"));
}

} // namespace
} // namespace ff
