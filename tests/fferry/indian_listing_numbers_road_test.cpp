// An Indian listing site: Ghar Angan writes a price of forty-five lakh
// rupees "₹ 45 Lac" and the area "1800 Sq.ft.". The converters read the
// price as 45 (the word that multiplies it is no digit) and the area as no
// number (the unit's dots join the number's: "1800.."), so W would store a
// price of 45 and an area of 0. Taught the plain way (each value the field
// after its label), W names both before it stores anything: No saves
// nothing and keeps the values in the grid, Yes stores them as read and
// tells nothing more after (the area was asked about, not found out). The
// mass transfer over the site's results page, split into record pages,
// stores such values as read and names their records when it ends, and
// says nothing of a listing written "₹ 85,00,000", "1,200 sq ft".
// Taught as docs/teaching-tips.md says (the unit cut off at the blank), the
// area is stored as 1800 and only the price is named.
#include "road_fixture.h"

namespace ff::test {
namespace {

const QString kListing = QStringLiteral("kharadi_flat_listing");
const QString kResults = QStringLiteral("kharadi_results");
const QString kLabels = QStringLiteral(".fact__label");
const QString kSite = QStringLiteral("WWW.GHARANGAN.EXAMPLE");
const QString kRecordBreak = QStringLiteral("<hr class=\"listing-break\">");

class IndianListingRoad : public RoadTest {
protected:
    // The program started on a new user's drive root, the listing handed
    // over with its style sheet, capture mode on, its address and price
    // taught (each the field after its label).
    void startOn()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        RoadTest::handOverSaved(kListing + QStringLiteral(".htm"), kListing + QStringLiteral("_files/site.css"),
                                [] { return bool(cellReading(QStringLiteral("Super Built-up Area"))); });
        ASSERT_NO_FATAL_FAILURE(switchCaptureOn());
        EXPECT_EQ(teachNextCell(kLabels, QStringLiteral("Address"), QStringLiteral("ADDRESS")),
                  QStringLiteral("FLAT 704, GANGA RESIDENCY, KHARADI, PUNE"));
        EXPECT_EQ(teachNextCell(kLabels, QStringLiteral("Price"), QStringLiteral("SELLINGPR")),
                  QStringLiteral("₹ 45 LAC"));
    }
};

const QString kPriceLine = QStringLiteral("SELLINGPR: \"₹ 45 LAC\" reads as 45 (\"LAC\" multiplies it)\n");

QString Question(const QString& lines)
{
    return QStringLiteral("These values may not be the numbers the page means:\n") + lines
        + QStringLiteral("\nStore them as read?  No saves nothing: change them in the grid's last column, or give "
                         "their fields a rule, and save again.  (A rule reads a value as the page writes it, whatever "
                         "capitals show here.)");
}

TEST_F(IndianListingRoad, WNamesALakhPriceAndADottedAreaBeforeItStoresThem)
{
    ASSERT_NO_FATAL_FAILURE(startOn());
    EXPECT_EQ(teachNextCell(kLabels, QStringLiteral("Super Built-up Area"), QStringLiteral("GLA")),
              QStringLiteral("1800 SQ.FT."));
    ASSERT_NO_FATAL_FAILURE(saveAndLink(QStringLiteral("gharangan.mdb"), QStringLiteral("GLA")));

    const QString question = Question(
        kPriceLine
        + QStringLiteral("GLA: \"1800 SQ.FT.\" reads as 0 (the dots or dashes in \"SQ.FT.\" are read with it)\n"));
    dialogs.answer(Answer::No);
    writeDatabook();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_TRUE(comps({"CENTRALKEY"}).isEmpty());
    EXPECT_TRUE(bookColumn(3).contains(QStringLiteral("GLA=1800 SQ.FT."))) << bookColumn(3).join(u' ').toStdString();

    // Yes stores them as read, and the area's 0 is not told of again.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    writeDatabook();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(comps({"CENTRALKEY", "SELLINGPR", "GLA"}),
              QStringList{QStringLiteral("FLAT 704, GANGA RESIDENCY, KHARADI, PUNE|45|0")});

    // The site's results page, a record page a listing at the line between
    // its listings (the page break of the site's link).
    ASSERT_NO_FATAL_FAILURE(setPageBreak(kSite, kRecordBreak));
    ASSERT_NO_FATAL_FAILURE(liftRecordPages(kResults + QStringLiteral(".htm"),
                                            kListing + QStringLiteral("_files/site.css"), QStringLiteral("FLAT 1102")));
    ASSERT_EQ(labelText(QStringLiteral("lblRecordCount")), QStringLiteral("2"));

    dialogs.clear();
    find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral(
                  "Stored, but these records hold values their pages may mean as other numbers; check them in the "
                  "Databook:\n"
                  "FLAT 1102, EON HEIGHTS, KHARADI, PUNE - SELLINGPR: \"₹ 1.25 CRORE\" reads as 1.25 (\"CRORE\" "
                  "multiplies it); GLA: \"2,450 SQ.FT.\" reads as 0 (the dots or dashes in \"SQ.FT.\" are read "
                  "with it)")});
    QStringList records = comps({"CENTRALKEY", "SELLINGPR", "GLA"});
    records.sort();
    EXPECT_EQ(records, (QStringList{QStringLiteral("FLAT 1102, EON HEIGHTS, KHARADI, PUNE|1.25|0"),
                                    QStringLiteral("FLAT 305, SAI KRIPA APARTMENTS, KHARADI, PUNE|8500000|1200"),
                                    QStringLiteral("FLAT 704, GANGA RESIDENCY, KHARADI, PUNE|45|0")}));
}

TEST_F(IndianListingRoad, TheAreaTaughtAsTheTipsSayIsStoredAsThePageMeansIt)
{
    ASSERT_NO_FATAL_FAILURE(startOn());
    EXPECT_EQ(teachNextCell(kLabels, QStringLiteral("Super Built-up Area"), QStringLiteral("GLA"),
                            [&](frmPromptCellDialog& dialog) {
                                addRule(dialog, RuleKind::Data, kRemoveCategory,
                                        QStringLiteral("REMOVE RIGHT OF CHARACTER(S)"), QStringLiteral(" "));
                            }),
              QStringLiteral("1800"));
    ASSERT_NO_FATAL_FAILURE(saveAndLink(QStringLiteral("gharangan.mdb"), QStringLiteral("GLA")));

    dialogs.answer(Answer::Yes);
    writeDatabook();
    EXPECT_EQ(dialogs.texts(), QStringList{Question(kPriceLine)});
    EXPECT_EQ(comps({"CENTRALKEY", "SELLINGPR", "GLA"}),
              QStringList{QStringLiteral("FLAT 704, GANGA RESIDENCY, KHARADI, PUNE|45|1800")});
}

} // namespace
} // namespace ff::test
