// A rule's number changed the way docs/teaching-tips.md says: a double click
// on the rule in the data cell's rule list of the real prompt dialog, with
// the mouse as a user gives it, opens the rule's editor on its number; Ok
// there changes the rule, and the dialog shows the new number and value.
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/frm_rule.h"
#include "editors/prompt_editor_fixture.h"
#include "editors/rules_catalogue.h"
#include "ui_frm_prompt_cell_dialog.h"
#include "ui_frm_rule.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace ff {
namespace {

using test::PromptEditorTest;

// A real click of the user's on a list's line.
void ClickLine(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST_F(PromptEditorTest, ADoubleClickOnARuleOpensItsEditorOnItsNumber)
{
    clickOn(listPrice);
    frmPromptCellDialog form;
    form.Form_Load();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ui().TabTarget->setCurrentIndex(kDatabookTab);

    // The rule picked from the strip, as the tips teach it: Extract, SKIP
    // THIS MANY FIELDS, 1.
    const auto& picker = form.rulePickerWidgets(RuleKind::Data);
    QTest::mouseClick(picker.images[kExtractCategory], Qt::LeftButton);
    QListWidget* extract = picker.lists[kExtractCategory];
    const auto found = extract->findItems(QStringLiteral("SKIP THIS MANY FIELDS"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    extract->scrollToItem(found.front());
    boxes.typeIn(QStringLiteral("1"));
    ClickLine(extract, extract->row(found.front()));
    QListWidget* rulesList = form.ui().lstDataRules;
    ASSERT_EQ(rulesList->count(), 1);
    ASSERT_TRUE(rulesList->item(0)->text().startsWith(QStringLiteral("SKIP THIS MANY FIELDS 1")))
        << rulesList->item(0)->text().toStdString();

    // The editor that opens: its number read and changed to 3, Ok.
    QString shownNumber;
    int opened = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<frmRule*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        ++opened;
        shownNumber = editor->ui().txtParameter1->text();
        editor->ui().txtParameter1->setText(QStringLiteral("3"));
        editor->ui().cmdOk->click();
    });
    watch.start(10);

    // The user's double click on the line, its first click selecting it.
    // The editor is modal: it has come and gone when the click returns.
    const QPoint line = rulesList->visualItemRect(rulesList->item(0)).center();
    QTest::mouseClick(rulesList->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(rulesList->viewport(), Qt::LeftButton, {}, line);
    watch.stop();
    EXPECT_EQ(opened, 1);

    EXPECT_EQ(shownNumber, QStringLiteral("1"));
    ASSERT_EQ(gDataCell->rules()->Count(), 1);
    EXPECT_EQ(gDataCell->rules()->itemnumber(1)->Parameter1, QStringLiteral("3"));
    // The dialog shows the rule's new number, the line still selected.
    EXPECT_TRUE(rulesList->item(0)->text().startsWith(QStringLiteral("SKIP THIS MANY FIELDS 3")))
        << rulesList->item(0)->text().toStdString();
    EXPECT_EQ(rulesList->currentRow(), 0);

    // A double click in the list's box below its one line, where it lands
    // as often: the selected line's rule is edited.
    const QRect lineBox = rulesList->visualItemRect(rulesList->item(0));
    const QPoint below(lineBox.center().x(), lineBox.bottom() + 3 * lineBox.height());
    ASSERT_LT(below.y(), rulesList->viewport()->height());
    ASSERT_FALSE(rulesList->indexAt(below).isValid());
    watch.start(10);
    QTest::mouseDClick(rulesList->viewport(), Qt::LeftButton, {}, below);
    watch.stop();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(shownNumber, QStringLiteral("3"));
    form.close();
}

} // namespace
} // namespace ff
