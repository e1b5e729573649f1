// A site that writes a date after words, in the one field: Canalside Homes,
// a UK site, shows when a listing was added as "Added on 04/02/2026", its
// own paragraph after the "Listing history" label, and means 4 February.
// Taught the plain way (the field after its label), the value is no date:
// W names it with the date it would store, the one that stands for none.
// Taught as docs/teaching-tips.md says, REMOVE LEFT OF CHARACTER(S) "on "
// keeps the date, which a slashed date's US reading would store as 2 April,
// and CUSTOM RULE REPLACE "(\d+)/(\d+)/" with "$2/$1/" puts its day and
// month in their US places: W stores 4 February without a question.
#include "road_fixture.h"

namespace ff::test {
namespace {

const QString kListing = QStringLiteral("wharf_road_listing");
const QString kFacts = QStringLiteral(".key-facts__label");
const QString kHistory = QStringLiteral(".listing-history__label");
const QString kAddress = QStringLiteral("FLAT 3, 12 WHARF ROAD, LONDON N1 7GR");

class DatesAfterWordsRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(startProgram());
        dialogs.clear();
        handOverSaved(kListing + QStringLiteral(".htm"), kListing + QStringLiteral("_files/site.css"),
                      [] { return bool(cellReading(QStringLiteral("Added on 04/02/2026"))); });
        ASSERT_NO_FATAL_FAILURE(switchCaptureOn());
        EXPECT_EQ(teachNextCell(kFacts, QStringLiteral("Address"), QStringLiteral("ADDRESS")), kAddress);
    }

    // The data cell shown in the prompt dialog: its value with its rules applied.
    static QString shownValue(frmPromptCellDialog& dialog) { return dialog.ui().lblDataCellApply->text().trimmed(); }

    QStringList stored() const { return comps({"CENTRALKEY", "ORIGLISTDATE"}); }
};

TEST_F(DatesAfterWordsRoad, TaughtPlainWNamesTheValueAsNoDate)
{
    EXPECT_EQ(teachNextCell(kHistory, QStringLiteral("Listing history"), QStringLiteral("ORIGLISTDATE")),
              QStringLiteral("ADDED ON 04/02/2026"));
    ASSERT_NO_FATAL_FAILURE(saveAndLink(QStringLiteral("canalside.mdb"), QStringLiteral("ORIGLISTDATE")));

    dialogs.answer(Answer::No);
    writeDatabook();
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.texts().front().contains(
        QStringLiteral("ORIGLISTDATE: \"ADDED ON 04/02/2026\" reads as 12/30/1899 (no date: the date that stands for "
                       "none)")))
        << dialogs.texts().front().toStdString();
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(DatesAfterWordsRoad, TaughtAsTheTipsSayWStoresTheDayTheSiteMeans)
{
    QString afterWords;
    QString swapped;
    inPromptDialog(kHistory, QStringLiteral("Listing history"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("ORIGLISTDATE"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        addRule(dialog, RuleKind::Data, kRemoveCategory, QStringLiteral("REMOVE LEFT OF CHARACTER(S)"),
                QStringLiteral("on "));
        afterWords = shownValue(dialog);
        addRule(dialog, RuleKind::Data, kReplaceCategory, QStringLiteral("CUSTOM RULE REPLACE"),
                QStringLiteral("(\\d+)/(\\d+)/"), QStringLiteral("$2/$1/"));
        swapped = shownValue(dialog);
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(afterWords, QStringLiteral("04/02/2026"));
    EXPECT_EQ(swapped, QStringLiteral("02/04/2026"));
    ASSERT_NO_FATAL_FAILURE(saveAndLink(QStringLiteral("canalside.mdb"), QStringLiteral("ORIGLISTDATE")));

    writeDatabook();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(), QStringList{kAddress + QStringLiteral("|2026-02-04")});
}

} // namespace
} // namespace ff::test
