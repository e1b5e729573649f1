// A listing site whose page shows no label at all, only its six facts (the
// price, beds, baths, living area, street and city of Bay Nest Homes), in
// the program a person starts. The price is the one cell a prompt can find
// by its look: taught with a match rule that takes the cell starting with
// "$", by either road docs/teaching-tips.md tells, the layout is saved and
// linked and two more listings of the site are handed over and written
// with W. The prompt is found on each listing at a cell that reads
// otherwise than the one it was taught on; its targets must read that
// listing's values, each record stored under its own address. A listing
// where the label is found with nothing after it says so in the status bar.
#include "road_fixture.h"

#include "mining/mining_host.h"
#include "mining/page_clicks.h"

#include <QStatusBar>

namespace ff::test {
namespace {

const QString kSheet = QStringLiteral("bay_nest_site.css");
const QString kPrices = QStringLiteral("div");

// A listing: its saved page and its street as the page writes it.
struct Listing {
    const char* page;
    const char* street;
};
const Listing kTaughtListing{"main_st_listing.htm", "123 Main St"};
const Listing kOtherListings[] = {{"oak_ave_listing.htm", "456 Oak Ave"}, {"pine_st_listing.htm", "789 Pine St"}};

class UnlabelledListing;

// One road of teaching the site: what the appraiser does in capture mode on
// the first listing, the Databook fields a record is read by, and what W
// stores of the three listings.
struct Road {
    const char* name;
    void (*teach)(UnlabelledListing&);
    QStringList fields;
    QStringList records;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

class UnlabelledListing : public RoadTest {
public:
    // A prompt taught on the price "$1,250,000", found on any listing by
    // MATCH LEFT CHARACTERS "$" in the prompt's own rule strip, its
    // compass at `image`; `targets` picks its Databook fields and rules.
    void teachFromThePrice(int image, const std::function<void(frmPromptCellDialog&)>& targets)
    {
        teachAt(QStringLiteral("$1,250,000"), image, kExtractCategory, QStringLiteral("MATCH LEFT CHARACTERS"),
                QStringLiteral("$"), targets);
    }

    // A prompt taught on the cell reading `label`, its compass at `image`,
    // with the prompt rule `rule` of `category` answered `parameter`.
    void teachAt(const QString& label, int image, int category, const QString& rule, const QString& parameter,
                 const std::function<void(frmPromptCellDialog&)>& targets)
    {
        inPromptDialog(kPrices, label, [&](frmPromptCellDialog& dialog) {
            targets(dialog);
            QTest::mouseClick(dialog.dataCompass()[image], Qt::LeftButton);
            addRule(dialog, RuleKind::Prompt, category, rule, parameter);
            QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
        });
    }

    // The Databook field `field` picked, and given SKIP THIS MANY FIELDS
    // `skip` when it is not the field right after the label.
    void pick(frmPromptCellDialog& dialog, const QString& field, const QString& skip = {})
    {
        pickDatabookField(dialog, field);
        if (skip.isEmpty())
            return;
        chooseDataCell(dialog, field);
        addRule(dialog, RuleKind::Data, kExtractCategory, QStringLiteral("SKIP THIS MANY FIELDS"), skip);
    }

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        ASSERT_NO_FATAL_FAILURE(handOverListing(kTaughtListing));
        switchCaptureOn();
    }

    void handOverListing(const Listing& listing)
    {
        const QString street = QLatin1String(listing.street);
        handOverSaved(QLatin1String(listing.page), kSheet, [street] { return bool(cellReading(street)); });
    }

    // The key the layout reads from the page shown now.
    static bool keyReads(const Listing& listing)
    {
        return captured(QStringLiteral("CENTRALKEY")) == QString::fromLatin1(listing.street).toUpper();
    }

    // The hits and misses of the last matching pass.
    static QString hitMisses() { return CurrentMiningHost().caption(QStringLiteral("lblHitMisses")); }

    // The layout taught saved and linked to the site, capture mode off.
    void saveAndLink()
    {
        ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/baynest.mdb"))));
        linkTheNewSite();
        QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);
        ASSERT_FALSE(gCaptureMode);
    }
};

class UnlabelledListingRoad : public UnlabelledListing, public ::testing::WithParamInterface<Road> {};

// "Next cell" from the price: the beds are the field right after it, the
// street three fields further; ADDRESS gives the key CENTRALKEY, which takes
// the same rule.
void NextCellFromThePrice(UnlabelledListing& t)
{
    t.teachFromThePrice(kIndexImage, [&](frmPromptCellDialog& dialog) {
        t.pick(dialog, QStringLiteral("BEDROOM"));
        t.pick(dialog, QStringLiteral("ADDRESS"), QStringLiteral("3"));
        t.pick(dialog, QStringLiteral("CENTRALKEY"), QStringLiteral("3"));
    });
}

// "Same cell" twice: the price is the cell that starts with "$", the street
// the fifth field of the page; ADDRESS gives the key CENTRALKEY.
void SameCellPriceAndStreet(UnlabelledListing& t)
{
    t.teachFromThePrice(kSameCellImage,
                        [&](frmPromptCellDialog& dialog) { t.pick(dialog, QStringLiteral("SELLINGPR")); });
    t.teachAt(QStringLiteral("123 Main St"), kSameCellImage, kMiscCategory, QStringLiteral("MATCH FIELD NUMBER"),
              QStringLiteral("5"), [&](frmPromptCellDialog& dialog) { t.pick(dialog, QStringLiteral("ADDRESS")); });
}

const Road kRoads[] = {
    {"NextCellLabelFoundByMatchLeftCharacters",
     NextCellFromThePrice,
     {"CENTRALKEY", "ADDRESS", "BEDROOM"},
     {"123 MAIN ST|123 MAIN ST|3", "456 OAK AVE|456 OAK AVE|4", "789 PINE ST|789 PINE ST|2"}},
    {"SameCellPromptsWithMatchRules",
     SameCellPriceAndStreet,
     {"CENTRALKEY", "ADDRESS", "SELLINGPR"},
     {"123 MAIN ST|123 MAIN ST|1250000", "456 OAK AVE|456 OAK AVE|1480000", "789 PINE ST|789 PINE ST|975000"}},
};

// Taught on the first listing, saved and linked: each later listing handed
// over is captured with that listing's values and W stores it under its own
// address, with nothing asked or said.
TEST_P(UnlabelledListingRoad, EachListingIsStoredWithItsOwnValues)
{
    const Road& road = GetParam();
    road.teach(*this);
    ASSERT_NO_FATAL_FAILURE(saveAndLink());
    ASSERT_TRUE(captureAgain(QStringLiteral("CENTRALKEY")));
    ASSERT_TRUE(keyReads(kTaughtListing)) << captured(QStringLiteral("CENTRALKEY")).toStdString();
    dialogs.clear();
    writeDatabook();

    for (const Listing& listing : kOtherListings) {
        SCOPED_TRACE(listing.page);
        ASSERT_NO_FATAL_FAILURE(handOverListing(listing));
        EXPECT_TRUE(WaitFor([&] { return keyReads(listing); }, kRoadWaitMs))
            << "the key reads \"" << captured(QStringLiteral("CENTRALKEY")).toStdString() << "\"";
        writeDatabook();
    }

    EXPECT_EQ(comps(road.fields), road.records);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(form->statusBar()->isVisible()) << form->statusBar()->currentMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, UnlabelledListingRoad, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return info.param.name; });

// A listing of the site shaped otherwise: "Coming soon" shows only its
// price, so the label is found but nothing stands after it. The status bar
// names the label and the fields that read nothing; the next listing
// captured takes the word away.
TEST_F(UnlabelledListing, ALabelFoundWhoseValuesReadNothingIsNamedInTheStatusBar)
{
    NextCellFromThePrice(*this);
    ASSERT_NO_FATAL_FAILURE(saveAndLink());
    dialogs.clear();

    handOverSaved(QStringLiteral("lake_st_coming_soon.htm"), kSheet,
                  [] { return bool(cellReading(QStringLiteral("$2,150,000"))); });
    ASSERT_TRUE(waitForDataCell(QStringLiteral("CENTRALKEY")));
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:1"));
    EXPECT_TRUE(WaitFor([this] { return form->statusBar()->isVisible(); }, kRoadWaitMs));
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Labels found without a value: \"$1,250,000\" "
                                                                  "(BEDROOM, ADDRESS, CENTRALKEY)"));

    ASSERT_NO_FATAL_FAILURE(handOverListing(kOtherListings[0]));
    EXPECT_TRUE(WaitFor([] { return keyReads(kOtherListings[0]); }, kRoadWaitMs));
    EXPECT_FALSE(form->statusBar()->isVisible()) << form->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
