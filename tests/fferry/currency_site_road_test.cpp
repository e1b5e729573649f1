// A site whose header repeats the listing's labels: Dune Homes (prices in
// AED, areas in square feet) shows a currency button "Currency / AED / Area
// Unit / Square Feet" before each listing's "AED 2,520,000", and its
// address stands a few fields after the "Share" menu. Taught as
// docs/teaching-tips.md says ("A value with no label of its own"):
// - the price clicked at its own "AED": the prompt dialog shows what a
//   capture takes, which is found from the header's "AED", the label's
//   first copy, and says so; SKIP THIS MANY FIELDS counted from there
//   reaches the price, and the capture takes what the dialog showed;
// - the address from "Share" with SKIP THIS MANY FIELDS, given to ADDRESS
//   and to the key CENTRALKEY: each listing is stored under its own address.
#include "road_fixture.h"

#include "mining/page_clicks.h"

#include <QLabel>

namespace ff::test {
namespace {

const QString kVilla = QStringLiteral("frond_k_villa_listing");
const QString kApartment = QStringLiteral("marina_gate_listing");

// The price's distance from the header's "AED": the fields between are the
// header's, the breadcrumbs, the actions, the title and the address.
const QString kPriceSkip = QStringLiteral("15");
// The address's distance from "Share": the share menu's four entries and
// the title come between.
const QString kAddressSkip = QStringLiteral("5");

class CurrencySiteRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        handOverSaved(kVilla, QStringLiteral("Villa 12, Frond K, Palm Jumeirah, Dubai"));
        switchCaptureOn();
    }

    // The listing saved whole with its own sheet; walked once the address
    // is a web cell.
    void handOverSaved(const QString& name, const QString& address)
    {
        RoadTest::handOverSaved(name + QStringLiteral(".htm"), name + QStringLiteral("_files/site.css"),
                                [address] { return bool(cellReading(address)); });
    }

    // The data cell shown in the dialog: its value with its rules applied.
    static QString shownValue(frmPromptCellDialog& dialog) { return dialog.ui().lblDataCellApply->text().trimmed(); }
};

// The price clicked at the "AED" before it, "Next cell": the dialog shows
// the field after the header's "AED", which is what the capture takes, and
// says why; counted on with SKIP THIS MANY FIELDS from there, the dialog
// and the capture both reach the price.
TEST_F(CurrencySiteRoad, TheDialogShowsWhatTheCaptureTakesWhenTheLabelStandsTwice)
{
    QString nextCell;
    QString note;
    inPromptDialog(QStringLiteral(".price__currency"), QStringLiteral("AED"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("SELLINGPR"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        nextCell = shownValue(dialog);
        if (const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblFirstCopy")))
            note = label->text();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(nextCell.toUpper(), QStringLiteral("AREA UNIT"));
    EXPECT_TRUE(note.startsWith(QLatin1String("\"AED\" stands 2 times on this page"))) << note.toStdString();
    ASSERT_TRUE(captureAgain(QStringLiteral("SELLINGPR")));
    EXPECT_EQ(captured(QStringLiteral("SELLINGPR")), nextCell);

    QString counted;
    inPromptDialog(QStringLiteral(".price__currency"), QStringLiteral("AED"), [&](frmPromptCellDialog& dialog) {
        chooseDataCell(dialog, QStringLiteral("SELLINGPR"));
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), kPriceSkip);
        counted = shownValue(dialog);
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(counted, QStringLiteral("2,520,000"));
    ASSERT_TRUE(captureAgain(QStringLiteral("SELLINGPR")));
    EXPECT_EQ(captured(QStringLiteral("SELLINGPR")), counted);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The tips' road for an address with no label: ADDRESS from "Share" with
// SKIP THIS MANY FIELDS, then the key CENTRALKEY given the same rule. The
// layout saved and linked, two listings of the site handed over and each
// written with W: two records, each under its own address.
TEST_F(CurrencySiteRoad, ATaughtLayoutStoresEachListingUnderItsOwnAddress)
{
    QString address;
    QString key;
    inPromptDialog(QStringLiteral(".action__label"), QStringLiteral("Share"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("ADDRESS"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        chooseDataCell(dialog, QStringLiteral("ADDRESS"));
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), kAddressSkip);
        address = shownValue(dialog);
        chooseDataCell(dialog, QStringLiteral("CENTRALKEY"));
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), kAddressSkip);
        key = shownValue(dialog);
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(address, QStringLiteral("VILLA 12, FROND K, PALM JUMEIRAH, DUBAI"));
    EXPECT_EQ(key, address);
    inPromptDialog(QStringLiteral(".price__currency"), QStringLiteral("AED"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("SELLINGPR"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        chooseDataCell(dialog, QStringLiteral("SELLINGPR"));
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), kPriceSkip);
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/dunehomes.mdb"))));
    linkTheNewSite();
    QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);
    ASSERT_FALSE(gCaptureMode);

    ASSERT_TRUE(captureAgain(QStringLiteral("SELLINGPR")));
    dialogs.clear();
    writeDatabook();
    handOverSaved(kApartment, QStringLiteral("Apartment 2304, Marina Gate 1, Dubai Marina, Dubai"));
    ASSERT_TRUE(WaitFor([] { return captured(QStringLiteral("ADDRESS")).startsWith(u"APARTMENT 2304"); }, kRoadWaitMs))
        << captured(QStringLiteral("ADDRESS")).toStdString();
    writeDatabook();

    EXPECT_EQ(comps({"CENTRALKEY", "ADDRESS", "SELLINGPR"}),
              (QStringList{"VILLA 12, FROND K, PALM JUMEIRAH, DUBAI|VILLA 12, FROND K, PALM JUMEIRAH, DUBAI|2520000",
                           "APARTMENT 2304, MARINA GATE 1, DUBAI MARINA, DUBAI|APARTMENT 2304, MARINA GATE 1, DUBAI "
                           "MARINA, DUBAI|1875000"}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
