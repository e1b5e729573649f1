// An export imported right after a site's listing, with no layout linked to
// it: the site's prompts stay loaded (the user may teach the file on them),
// but what they read on the export's record pages is stored neither by the
// mass transfer nor, without the user's word, by W; a layout saved for the
// export makes its records the transfer's.
#include "listing_pages_fixture.h"

#include "common/dialog_results.h"
#include "layouts/page_road_globals.h"
#include "main_window/main_window_forms.h"

#include <QAction>
#include <QTabWidget>
#include <QToolButton>

namespace ff::test {
namespace {

// Another service's export: the listing's own address stands under
// "Property Address", while the office's address block is labelled as the
// site labels a listing's. The site's layout ("Address:" gives the key)
// reads the office's address on every record page.
const QByteArray kOfficeExport = "MLS Number,Property Address,Price,Office,Address:,City:\r\n"
                                 "24-2001,12 Oak Ave,\"$310,000\",Brook Realty,100 Broker Way,Bath\r\n"
                                 "24-2002,14 Elm Rd,\"$295,000\",Brook Realty,100 Broker Way,Bath\r\n";

class ImportWithoutLayout : public ListingPagesWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ListingPagesWindow::SetUp());
        gMainWindowForms.askOverwrite = [this](QWidget*, const QString& question) {
            overwriteAsked << question;
            return std::int16_t{kYesNoNo};
        };
        exportFile = root.write(QStringLiteral("Fieldferry/Import/office_export.csv"), kOfficeExport);
        importTheExport();
    }
    void TearDown() override
    {
        gMainWindowForms = {};
        ListingPagesWindow::TearDown();
    }

    // The toolbar's Import of the export, which no layout is linked to;
    // returns once its first record page has been read with the prompts
    // still loaded, the site's.
    void importTheExport()
    {
        const qsizetype handled = handledPages.size();
        dialogs.pickFile(exportFile);
        button("imaFieldferry_7")->click();
        ASSERT_TRUE(WaitFor([&] { return handledPages.size() > handled && !form->pageArrival().busy(); }, 30000));
        ASSERT_TRUE(waitForKey(QStringLiteral("100 BROKER WAY"))) << minedValues().toStdString();
        ASSERT_EQ(labelText(QStringLiteral("lblRecordCount")), QStringLiteral("2"));
        ASSERT_TRUE(gCurrentLayoutFile.isEmpty()) << gCurrentLayoutFile.toStdString();
        dialogs.clear();
    }

    QToolButton* button(const char* name) const { return find<QToolButton>(QLatin1String(name)); }
    void massTransfer() { find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger(); }

    QString exportFile;
    QStringList overwriteAsked;
};

const QString kBefore = QStringLiteral("1 ASH ST=Old A|3 CEDAR ST=Old C");
// The record the site's layout reads on the export, under the office's address.
const QString kWithTheOffice = QStringLiteral("1 ASH ST=Old A|100 BROKER WAY=BATH|3 CEDAR ST=Old C");

TEST_F(ImportWithoutLayout, TheTransferStoresNothingTheSiteLayoutReadsThereAndSaysWhyUntilALayoutIsSavedForIt)
{
    massTransfer();

    EXPECT_EQ(Records(databook), kBefore);
    EXPECT_TRUE(overwriteAsked.isEmpty()) << overwriteAsked.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const QString told = dialogs.messages().front();
    EXPECT_TRUE(told.startsWith(QStringLiteral("No record was stored: no layout is linked to office_export.csv")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("the layout listings.mdb"))) << told.toStdString();
    // The prompts stay loaded for the user to teach the export on.
    EXPECT_EQ(shownKey(), QStringLiteral("100 BROKER WAY"));

    // Saved as the export's own layout (as it stands: the user's word), its
    // records are the transfer's.
    dialogs.clear();
    dialogs.pickFile(root.file(QStringLiteral("Fieldferry/office_export.mdb")));
    button("imaFieldferry_3")->click();
    ASSERT_FALSE(gCurrentLayoutFile.isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    massTransfer();
    EXPECT_EQ(Records(databook), kWithTheOffice);
    EXPECT_EQ(overwriteAsked, QStringList{QStringLiteral("Overwrite 100 BROKER WAY?")});
}

// W saves what the grid's value column holds, which the page filled: it asks
// first, naming the layout, and saves only on Yes.
TEST_F(ImportWithoutLayout, WAsksBeforeItSavesWhatTheSiteLayoutReadThere)
{
    const struct {
        const char* name;
        Answer answer;
        QString records;
    } cases[] = {
        {"No", Answer::No, kBefore},
        {"Yes", Answer::Yes, kWithTheOffice},
    };
    const QString question = QStringLiteral("No layout is linked to office_export.csv: the page's values were read "
                                            "with the layout listings.mdb, made for another kind of page.  Save "
                                            "them into the Databook anyway?");
    auto* tabs = find<QTabWidget>(QStringLiteral("TabFieldferry"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        tabs->setCurrentIndex(2);
        dialogs.answer(c.answer);
        button("imaDataWrite_1")->click();
        EXPECT_EQ(dialogs.texts(), QStringList{question});
        EXPECT_EQ(Records(databook), c.records);
        tabs->setCurrentIndex(0);
    }
}

} // namespace
} // namespace ff::test
