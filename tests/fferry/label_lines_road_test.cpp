// Two labels that surprise a new user, on a listing page written the way
// many sites write their facts, in the program a person starts: a label and
// its value on one line ("Bedrooms: 5") whose ":" is a field of its own, so
// the prompt dialog first shows ":" and SKIP THIS MANY FIELDS 1 reaches the
// value; and labels held by a heading, a list item or a definition term,
// which a click in capture mode does not take, but which a prompt taught on
// another label finds by its text once the raw prompt editor gives it that
// text. The roads are the ones docs/teaching-tips.md tells the user.
#include "road_fixture.h"

#include "editors/frm_prompt_edit.h"
#include "editors/prompt_editor_session.h"
#include "editors/rules_catalogue.h"
#include "mining/page_clicks.h"
#include "ui_frm_prompt_edit.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace ff::test {
namespace {

const QString kLabelLines = QStringLiteral("birch_lane_listing.htm");
// The pickers' categories: Append, Remove, Replace, Extract, ...
constexpr int kExtractCategory = 3;
constexpr int kIndexImage = 5; // the compass image of direction INDEX

class LabelLinesRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        handOver(kLabelLines, [] { return bool(cellReading(QStringLiteral("Year built"))); });
        switchCaptureOn();
    }

    // The data cell's rule picker: the category's image, then the rule's
    // line; its question is answered `answer`.
    void addDataRule(frmPromptCellDialog& dialog, int category, const QString& rule, const QString& answer)
    {
        dialog.ui().TabTarget->setCurrentIndex(kDatabookTab);
        const frmPromptCellDialog::RulePickerWidgets& picker = dialog.rulePickerWidgets(RuleKind::Data);
        QTest::mouseClick(picker.images[category], Qt::LeftButton);
        QListWidget* list = picker.lists[category];
        const auto found = list->findItems(rule, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << rule.toStdString();
        list->scrollToItem(found.front());
        QCoreApplication::processEvents();
        dialogs.typeIn(answer);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
    }

    // Alt+C: the page captured again with the prompts as they stand; true
    // once the data cell of `field` has found its value.
    bool captureAgain(const QString& field)
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->datacells())
                cell->found = false;
        QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::AltModifier);
        return waitForDataCell(field);
    }
};

TEST_F(LabelLinesRoad, TheColonOfALabelLineIsAFieldOfItsOwnUntilOneFieldIsSkipped)
{
    QString shown, withTheRule;
    inPromptDialog(QStringLiteral("span"), QStringLiteral("Bedrooms"), [&](frmPromptCellDialog& dialog) {
        Ui::frmPromptCellDialog& ui = dialog.ui();
        pickDatabookField(dialog, QStringLiteral("BEDROOM"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        shown = ui.lblDataCellApply->text();
        addDataRule(dialog, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), QStringLiteral("1"));
        withTheRule = ui.lblDataCellApply->text();
        QTest::mouseClick(ui.imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringLiteral(":"));
    EXPECT_EQ(withTheRule, QStringLiteral("5"));
    EXPECT_TRUE(dialogs.allAnswered());

    ASSERT_TRUE(captureAgain(QStringLiteral("BEDROOM")));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("BEDROOM"))), QStringLiteral("5"));
}

TEST_F(LabelLinesRoad, ALabelTheClickDoesNotTakeIsFoundByItsTextFromAPromptTaughtElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(waitUntilThePageTakesClicks());
    // A heading, a list item's own text and a definition term: the click
    // is taken and handled, and nothing opens.
    const struct {
        const char* element;
        const char* text;
    } untaken[] = {{"h1", "14 Birch Lane, Springfield"}, {"li", "Heating: Forced air"}, {"dt", "Year built"}};
    for (const auto& label : untaken) {
        SCOPED_TRACE(label.element);
        gClickDoneTime.clear(); // set again once the click was handled
        ASSERT_TRUE(clickLabel(QLatin1String(label.element), QString::fromUtf8(label.text)));
        ASSERT_TRUE(WaitFor([] { return !gClickDoneTime.isEmpty(); }, kRoadWaitMs));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(gPromptCells->Count(), 0);

    // Taught on a label the click takes, with the value's field and the
    // direction the term's value lies in.
    inPromptDialog(QStringLiteral("span"), QStringLiteral("Asking price"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("YEARBUILT"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    ASSERT_EQ(gPromptCells->Count(), 1);

    // Maintenance > Edit Prompt Cell(s) shows the prompt last taught: the
    // term's text as the page shows it becomes the prompt's text.
    find<QAction>(QStringLiteral("MaintenaceMenuItem_5"))->trigger();
    QPointer<frmPromptEdit> editor;
    ASSERT_TRUE(WaitFor([&] { return (editor = form->findChild<frmPromptEdit*>()) && editor->isVisible(); },
                        kRoadWaitMs));
    Ui::frmPromptEdit& ui = editor->ui();
    for (QLineEdit* box : {ui.txtName, ui.txtData}) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Year built"));
    }
    QTest::mouseClick(ui.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(!editor || !editor->isVisible()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(captureAgain(QStringLiteral("YEARBUILT")));
    EXPECT_EQ(QString(dataCell(QStringLiteral("YEARBUILT"))->Data).trimmed(), QStringLiteral("1987"));
    EXPECT_TRUE(gPromptCells->Item(QStringLiteral("YEARBUILT")));
}

} // namespace
} // namespace ff::test
