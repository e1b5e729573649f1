// The labels and values that surprise a new user, on a listing page written
// the way many sites write their facts, in the program a person starts: a
// label and its value on one line ("Bedrooms: 5") whose ":" is a field of
// its own, so the prompt dialog first shows ":" and SKIP THIS MANY FIELDS 1
// reaches the value; labels held by a heading, a list item or a definition
// term, which a click in capture mode does not take, but which a prompt
// taught on another label finds by its text once the raw prompt editor
// gives it that text; a value with no label of its own, taught from a
// neighbouring label with "Next cell" and SKIP THIS MANY FIELDS; a SAMECELL
// prompt, which takes the page's last cell until a match rule chooses its
// cells; and the report field, which takes the data cell's rules by itself
// only when the Databook tab is left after it was picked, else through
// Copy Data Rules. The roads are the ones docs/teaching-tips.md tells the
// user.
#include "road_fixture.h"

#include "editors/prompt_editor_session.h"
#include "editors/rules_catalogue.h"
#include "mining/page_clicks.h"

#include <QListWidget>

namespace ff::test {
namespace {

const QString kLabelLines = QStringLiteral("birch_lane_listing.htm");

class LabelLinesRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        handOver(kLabelLines, [] { return bool(cellReading(QStringLiteral("Year built"))); });
        switchCaptureOn();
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
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), QStringLiteral("1"));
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
    ASSERT_NO_FATAL_FAILURE(editLastPrompt(QStringLiteral("Year built")));

    ASSERT_TRUE(captureAgain(QStringLiteral("YEARBUILT")));
    EXPECT_EQ(QString(dataCell(QStringLiteral("YEARBUILT"))->Data).trimmed(), QStringLiteral("1987"));
    EXPECT_TRUE(gPromptCells->Item(QStringLiteral("YEARBUILT")));
}

// A value with no label of its own, the address in the listing's heading,
// taught from a neighbouring label that every page of the site shows (the
// menu's "Homes for sale"): "Next cell" gives the field after that label
// (the listing's status), SKIP THIS MANY FIELDS 1 the one after it.
TEST_F(LabelLinesRoad, AValueWithoutALabelIsTaughtFromANeighbouringLabel)
{
    QString shown, withTheRule;
    inPromptDialog(QStringLiteral("a"), QStringLiteral("Homes for sale"), [&](frmPromptCellDialog& dialog) {
        // ADDRESS makes the key CENTRALKEY too, and shows it: the rule goes
        // to the data cell chosen in the list of the prompt's data cells.
        pickDatabookField(dialog, QStringLiteral("ADDRESS"));
        chooseDataCell(dialog, QStringLiteral("ADDRESS"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        shown = dialog.ui().lblDataCellApply->text();
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), QStringLiteral("1"));
        withTheRule = dialog.ui().lblDataCellApply->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    // The Databook's text is upper-cased, as the settings' rule steps say.
    EXPECT_EQ(shown, QStringLiteral("FOR SALE"));
    EXPECT_EQ(withTheRule, QStringLiteral("14 BIRCH LANE, SPRINGFIELD"));

    ASSERT_TRUE(captureAgain(QStringLiteral("ADDRESS")));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("ADDRESS"))), QStringLiteral("14 BIRCH LANE, SPRINGFIELD"));
}

// A value taught in its own cell (SAMECELL, the compass's middle) is found
// by the prompt's match rule, not by its text. Without one, every cell of
// the page is the prompt's and the last decides: the dialog showed the
// price, the capture takes the page's last cell. MATCH LEFT CHARACTERS
// (the prompt's picker, Extract) with the characters the value's cell
// starts with takes only the cells that start with them.
TEST_F(LabelLinesRoad, ASameCellPromptIsFoundByItsMatchRule)
{
    QString shown;
    inPromptDialog(QStringLiteral("span"), QStringLiteral("$415,000"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("LASTLISTPRICE"));
        QTest::mouseClick(dialog.dataCompass()[kSameCellImage], Qt::LeftButton);
        shown = dialog.ui().lblDataCellApply->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringLiteral("$415,000"));
    ASSERT_TRUE(captureAgain(QStringLiteral("LASTLISTPRICE")));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("LASTLISTPRICE"))), QStringLiteral("0.25 ACRES"));

    // A click on the value opens its prompt again.
    inPromptDialog(QStringLiteral("span"), QStringLiteral("$415,000"), [&](frmPromptCellDialog& dialog) {
        addRule(dialog, RuleKind::Prompt, kExtractCategory, QStringLiteral("MATCH LEFT CHARACTERS"),
                QStringLiteral("$"));
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    ASSERT_EQ(gPromptCells->Count(), 1);
    ASSERT_TRUE(captureAgain(QStringLiteral("LASTLISTPRICE")));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("LASTLISTPRICE"))), QStringLiteral("$415,000"));
}

// The report field takes the data cell's rules by itself when the Databook
// tab is left for the Appraisal tab while that report field is the one
// picked; a report field picked after the rules were made has none, and
// Copy Data Rules gives them to it.
TEST_F(LabelLinesRoad, TheReportFieldTakesTheDataRulesWhenTheDatabookTabIsLeftOrByCopyDataRules)
{
    const auto skipTheColon = [&](frmPromptCellDialog& dialog, const QString& field) {
        pickDatabookField(dialog, field);
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), QStringLiteral("1"));
    };
    QString before, copied;
    // The Databook side first, then the report field: nothing is carried.
    inPromptDialog(QStringLiteral("span"), QStringLiteral("Bedrooms"), [&](frmPromptCellDialog& dialog) {
        skipTheColon(dialog, QStringLiteral("BEDROOM"));
        pickReportField(dialog, QStringLiteral("Bedrooms"));
        before = dialog.ui().lblOrvCellApply->text();
        QTest::mouseClick(dialog.ui().cmdCopyDataRules, Qt::LeftButton);
        copied = dialog.ui().lblOrvCellApply->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(before, QStringLiteral(":"));
    EXPECT_EQ(copied, QStringLiteral("5"));

    // The report field first, then the Databook side, then back: carried.
    QString carried;
    inPromptDialog(QStringLiteral("span"), QStringLiteral("Bathrooms"), [&](frmPromptCellDialog& dialog) {
        pickReportField(dialog, QStringLiteral("Baths"));
        skipTheColon(dialog, QStringLiteral("BATH"));
        dialog.ui().TabTarget->setCurrentIndex(kAppraisalTab);
        carried = dialog.ui().lblOrvCellApply->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(carried, QStringLiteral("3"));
    EXPECT_TRUE(dialogs.allAnswered());

    ASSERT_TRUE(captureAgain(QStringLiteral("BATH")));
    for (const char* field : {"BEDROOM", "BATH"}) {
        const auto report = reportCell(QLatin1String(field));
        ASSERT_TRUE(report && report->found) << field;
        EXPECT_EQ(RulesApplied(*report), RulesApplied(*dataCell(QLatin1String(field)))) << field;
    }
}

} // namespace
} // namespace ff::test
