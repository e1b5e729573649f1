// Facts a site writes as list items holding value and label in one text, as
// a Mexican listing site writes its features ("3 rec.", "110 m² constr."),
// in the program a person starts. A click on such an item opens nothing,
// and no label of its own stands beside the value. A prompt taught on a
// label the click takes, with the value in its own cell ("Same cell") and
// MATCH RIGHT CHARACTERS with the item's ending, then given the item's text
// in the raw prompt editor, takes every cell that ends as its text does;
// REMOVE RIGHT OF CHARACTER(S) keeps the number. The road is the one
// docs/teaching-tips.md tells the user.
#include "road_fixture.h"

#include "editors/prompt_editor_session.h"
#include "mining/page_clicks.h"

#include <QApplication>

namespace ff::test {
namespace {

const QString kFeatureList = QStringLiteral("casa_del_carmen_listing.htm");
// Labels of the page the click takes: the titles of its sections.
const QString kSectionTitles = QStringLiteral("div");

class ListItemFactsRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        handOver(kFeatureList, [] { return bool(cellReading(QStringLiteral("110 m² constr."))); });
        switchCaptureOn();
    }

    // The fact of the list item `item`, taught from the section title
    // `title` into the Databook `field`: "Same cell", MATCH RIGHT CHARACTERS
    // with the item's `ending`, the value cut where `cut` starts; then the
    // item as the prompt's text (Maintenance > Edit Prompt Cell(s)).
    void teachListItem(const QString& title, const QString& field, const QString& item, const QString& ending,
                       const QString& cut)
    {
        inPromptDialog(kSectionTitles, title, [&](frmPromptCellDialog& dialog) {
            pickDatabookField(dialog, field);
            QTest::mouseClick(dialog.dataCompass()[kSameCellImage], Qt::LeftButton);
            addRule(dialog, RuleKind::Prompt, kExtractCategory, QStringLiteral("MATCH RIGHT CHARACTERS"), ending);
            addRule(dialog, RuleKind::Data, kRemoveCategory, QStringLiteral("REMOVE RIGHT OF CHARACTER(S)"), cut);
            QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs.allAnswered());
        ASSERT_NO_FATAL_FAILURE(editLastPrompt(item));
    }
};

TEST_F(ListItemFactsRoad, AListItemsFactIsTaughtFromALabelWithSameCellAndMatchRightCharacters)
{
    // The list item itself takes no click: nothing opens.
    ASSERT_NO_FATAL_FAILURE(waitUntilThePageTakesClicks());
    gClickDoneTime.clear(); // set again once the click was handled
    ASSERT_TRUE(clickLabel(QStringLiteral("li"), QStringLiteral("3 rec.")));
    ASSERT_TRUE(WaitFor([] { return !gClickDoneTime.isEmpty(); }, kRoadWaitMs));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(gPromptCells->Count(), 0);

    teachListItem(QStringLiteral("Características"), QStringLiteral("BEDROOM"), QStringLiteral("3 rec."),
                  QStringLiteral("rec."), QStringLiteral(" rec"));
    ASSERT_TRUE(captureAgain(QStringLiteral("BEDROOM")));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("BEDROOM"))), QStringLiteral("3"));

    // A same-cell prompt keeps the place of the label it was taught on: the
    // next fact of the list is taught from another label.
    teachListItem(QStringLiteral("Descripción"), QStringLiteral("GLA"), QStringLiteral("110 m² constr."),
                  QStringLiteral("constr."), QStringLiteral(" m"));
    ASSERT_EQ(gPromptCells->Count(), 2);
    ASSERT_TRUE(captureAgain(QStringLiteral("GLA")));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("GLA"))), QStringLiteral("110"));
    EXPECT_EQ(RulesApplied(*dataCell(QStringLiteral("BEDROOM"))), QStringLiteral("3"));
}

} // namespace
} // namespace ff::test
