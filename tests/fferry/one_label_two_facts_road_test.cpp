// One label feeding two facts, as docs/teaching-tips.md teaches a value
// without a label of its own: on the Maple Key Homes listing the menu's
// "Homes for sale" is followed by the status, the address heading, "Asking
// price" and the price, so "Next cell" with SKIP THIS MANY FIELDS 1 gives
// the address and 3 the price. Each report field must take the rules of
// its own Databook field (the one the field map names for the same fact),
// by either road of the tips: leaving the Databook tab after the report
// fields were picked, or Copy Data Rules on each report field. The report
// (the report peer's first sales slot) then receives both facts right.
#include "road_fixture.h"

namespace ff::test {
namespace {

class OneLabelTwoFactsRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        handOver(QStringLiteral("birch_lane_listing.htm"), [] { return bool(cellReading(QStringLiteral("Year built"))); });
        switchCaptureOn();
    }

    // The Databook side of the prompt: price and address taken from the
    // label's next fields, three and one fields on. ADDRESS makes the key
    // CENTRALKEY too; each rule goes to the data cell chosen in the list.
    void teachTheDatabookSide(frmPromptCellDialog& dialog)
    {
        pickDatabookField(dialog, QStringLiteral("SELLINGPR"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        chooseDataCell(dialog, QStringLiteral("SELLINGPR"));
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), QStringLiteral("3"));
        pickDatabookField(dialog, QStringLiteral("ADDRESS"));
        chooseDataCell(dialog, QStringLiteral("ADDRESS"));
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), QStringLiteral("1"));
    }

    // The page captured with the prompt, then Write Comp #1: what the
    // report's first sales slot received.
    QString sendToTheReport()
    {
        EXPECT_TRUE(captureAgain(QStringLiteral("ADDRESS")));
        tabs()->setCurrentIndex(1);
        EXPECT_EQ(tabs()->currentIndex(), 1);
        peer->clearLog();
        QTest::mouseClick(button("ImaCompWrite_1"), Qt::LeftButton);
        return peer->log().join(QLatin1Char('\n'));
    }

    // The slot's Address and Sale Price fields (the field map's cells of
    // the first comparable) got the listing's address and price.
    static void expectBothFactsRight(const QString& log)
    {
        for (const char* poke : {"poke DT3|8|2 = 14 BIRCH LANE, SPRINGFIELD -> ok", "poke DT3|11|2 = $415,000 -> ok"})
            EXPECT_TRUE(log.contains(QLatin1String(poke))) << poke << "\n" << log.toStdString();
    }
};

// The report fields picked first, then the data cells' rules made, then
// back to the Appraisal tab: both report cells take their own data cell's
// rules, whichever of them the tab shows.
TEST_F(OneLabelTwoFactsRoad, LeavingTheDatabookTabGivesEachReportFieldItsOwnFieldsRules)
{
    QString shownAddress;
    inPromptDialog(QStringLiteral("a"), QStringLiteral("Homes for sale"), [&](frmPromptCellDialog& dialog) {
        pickReportField(dialog, QStringLiteral("Sale Price"));
        pickReportField(dialog, QStringLiteral("Address"));
        teachTheDatabookSide(dialog);
        dialog.ui().TabTarget->setCurrentIndex(kAppraisalTab);
        chooseReportCell(dialog, QStringLiteral("ADDRESS"));
        shownAddress = dialog.ui().lblOrvCellApply->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(shownAddress, QStringLiteral("14 BIRCH LANE, SPRINGFIELD"));
    expectBothFactsRight(sendToTheReport());
    EXPECT_TRUE(dialogs.allAnswered());
}

// The data cells' rules made first, then the report fields picked, then
// Copy Data Rules on each report field, chosen in the list of the prompt's
// report cells: each takes its own data cell's rules, not those of the data
// cell last edited.
TEST_F(OneLabelTwoFactsRoad, CopyDataRulesGivesTheReportFieldItsOwnFieldsRules)
{
    QString copied;
    inPromptDialog(QStringLiteral("a"), QStringLiteral("Homes for sale"), [&](frmPromptCellDialog& dialog) {
        teachTheDatabookSide(dialog);
        pickReportField(dialog, QStringLiteral("Sale Price"));
        pickReportField(dialog, QStringLiteral("Address"));
        for (const char* report : {"SELLINGPR", "ADDRESS"}) {
            chooseReportCell(dialog, QLatin1String(report));
            QTest::mouseClick(dialog.ui().cmdCopyDataRules, Qt::LeftButton);
        }
        copied = dialog.ui().lblOrvCellApply->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(copied, QStringLiteral("14 BIRCH LANE, SPRINGFIELD"));
    expectBothFactsRight(sendToTheReport());
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
