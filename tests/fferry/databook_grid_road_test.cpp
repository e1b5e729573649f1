// The Databook grid stands for the page shown, on the roads where it used to
// stay on an earlier page: a listing whose grid was looked at (and a value of
// it typed, not yet written) before the next listing came, and a CSV
// import's record pages stepped through, looked at and mass-transferred
// before a web listing came. W (Write Databook) then stores the listing
// shown, read back from the Databook file.
#include "road_fixture.h"

#include "main_window/preference_globals.h"
#include "mining/page_clicks.h"
#include "platform/controls/flex_grid.h"
#include "platform/page_network/address_judge.h"
#include "platform/page_network/capture_moment.h"
#include "support/http_test_server.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "support/other_program_hold.h"
#include "support/png_picture.h"
#include "support/recorded_notices.h"
#include "support/slow_site.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ff::test {
namespace {

const Taught kHarborFacts[] = {
    {"Address:", "88 Harbor View Drive", "ADDRESS", nullptr},
    {"Price:", "$612,500", "SELLINGPR", nullptr},
    {"Living Area:", "2,140", "GLA", nullptr},
};
const QStringList kStored{"CENTRALKEY", "ADDRESS", "SELLINGPR", "GLA"};
const QString kHarborRecord = QStringLiteral("88 HARBOR VIEW DRIVE|88 HARBOR VIEW DRIVE|612500|2140");

class DatabookGridRoad : public RoadTest {
protected:
    // The appraiser teaches the harbor site on its listing, saves the
    // layout and links the site to it, and goes back to Idle.
    void teachTheHarborSite()
    {
        startProgram();
        handOverTheListing();
        switchCaptureOn();
        for (const Taught& t : kHarborFacts)
            EXPECT_EQ(teach(QStringLiteral("span"), t).trimmed(), QLatin1String(t.value)) << t.label;
        ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/harborhomes.mdb"))));
        linkTheNewSite();
        QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);
        ASSERT_FALSE(gCaptureMode);
    }

    FlexGrid& grid() const { return form->msfDatabook(); }
    int rowOf(const QString& field) const
    {
        for (int row = 0; row < grid().Rows(); ++row)
            if (grid().TextMatrix(row, 0).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                return row;
        ADD_FAILURE() << "no row " << field.toStdString();
        return 0;
    }
    QString toSave(const QString& field) const { return grid().TextMatrix(rowOf(field), 3).trimmed(); }
    // A click on the field's value cell and `text` typed into the edit box
    // it opens, left there uncommitted.
    void typeToSave(const QString& field, const QString& text)
    {
        const QModelIndex cell = grid().model()->index(rowOf(field), 3);
        grid().scrollTo(cell);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, grid().visualRect(cell).center());
        auto* box = find<QLineEdit>(QStringLiteral("txtDataBookGridText"));
        ASSERT_TRUE(box->isVisible());
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The Databook tab, and a click on W.
    void writeDatabook()
    {
        tabs()->setCurrentIndex(2);
        ASSERT_EQ(tabs()->currentIndex(), 2);
        QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    }

    // The data cell of ADDRESS holds `value` once the page shown was captured.
    static bool addressReads(const QString& value)
    {
        const auto cell = dataCell(QStringLiteral("ADDRESS"));
        return cell && cell->found && QString(cell->DataRulesApplied).trimmed() == value;
    }
    bool stepTo(Qt::Key key, const QString& address)
    {
        QTest::keyClick(form->windowHandle(), key);
        return WaitFor([&] { return addressReads(address); }, kRoadWaitMs);
    }
};

// Listing 1's grid looked at, a value typed into its value column and left
// in the edit box; listing 2 handed over: W stores listing 2 alone, with its
// own values, and asks nothing.
TEST_F(DatabookGridRoad, WStoresTheListingHandedOverAfterTheGridOfTheOneBefore)
{
    ASSERT_NO_FATAL_FAILURE(teachTheHarborSite());
    ASSERT_TRUE(captureAgain(QStringLiteral("GLA")));
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(toSave(QStringLiteral("ADDRESS")), QStringLiteral("88 HARBOR VIEW DRIVE"));
    ASSERT_NO_FATAL_FAILURE(typeToSave(QStringLiteral("GLA"), QStringLiteral("2150")));
    dialogs.clear();

    handOver(QStringLiteral("mooring_lane_listing.htm"),
             [] { return addressReads(QStringLiteral("12 MOORING LANE")); });
    writeDatabook();

    EXPECT_EQ(comps(kStored), QStringList{QStringLiteral("12 MOORING LANE|12 MOORING LANE|489000|1760")});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The mooring-lane listing with a gallery whose photo comes late from the
// site, and whose script moves the page's address (`move`) a second after
// it is read: the page is shown and captured long before its load ends.
QByteArray MooringLaneGallery(const QString& photo, const QString& move)
{
    QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/mooring_lane_listing.htm"));
    if (!saved.open(QIODevice::ReadOnly))
        return {};
    QString markup = QString::fromUtf8(saved.readAll());
    markup.replace(QStringLiteral("    </div>\n  </body>"),
                   QStringLiteral("      <div class=\"gallery\">\n"
                                  "        <img class=\"gallery__photo\" src=\"%1\" alt=\"Front of the house\">\n"
                                  "      </div>\n    </div>\n"
                                  "    <script>\n"
                                  "      setTimeout(function () {\n"
                                  "        %2\n"
                                  "      }, 1000);\n"
                                  "    </script>\n  </body>")
                       .arg(photo, move));
    return markup.toUtf8();
}

// A listing handed over whose script moves its address (a hash, or
// replaceState of a hash or a query) while its photo still comes: the road
// handles it once, and the value the appraiser is typing into its grid
// stays when the photo has come and the load has ended.
TEST_F(DatabookGridRoad, AListingThatMovesItsAddressIsHandledOnceAndKeepsTheValueBeingTyped)
{
    SlowSite site([](const QByteArray&) {
        return HttpReply("200 OK", "Content-Type: image/png\r\nCache-Control: max-age=3600\r\n", PngPicture(4, 3));
    });
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    ASSERT_NO_FATAL_FAILURE(teachTheHarborSite());
    int told = 0;
    QObject::connect(CaptureMoment::of(web()->page()), &CaptureMoment::ready, web(), [&] { ++told; });
    const QString moves[] = {
        QStringLiteral("location.hash = 'photos';"),
        QStringLiteral("history.replaceState(null, '', '#photo-2');"),
        QStringLiteral("history.replaceState(null, '', '?view=photos');"),
    };
    int number = 0;
    for (const QString& move : moves) {
        tabs()->setCurrentIndex(0);
        const int toldBefore = told;
        const qsizetype handledBefore = handledPages.size();
        handOverPage(QStringLiteral("12-mooring-lane.htm"),
                     MooringLaneGallery(site.base() + QStringLiteral("/slow/4000/img/front-%1.png").arg(++number), move),
                     [] { return addressReads(QStringLiteral("12 MOORING LANE")); });
        ASSERT_FALSE(HasFatalFailure()) << move.toStdString();
        tabs()->setCurrentIndex(2);
        ASSERT_EQ(toSave(QStringLiteral("ADDRESS")), QStringLiteral("12 MOORING LANE")) << move.toStdString();
        const QModelIndex area = grid().model()->index(rowOf(QStringLiteral("GLA")), 3);
        grid().scrollTo(area);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, grid().visualRect(area).center());
        auto* box = find<QLineEdit>(QStringLiteral("txtDataBookGridText"));
        ASSERT_TRUE(box->isVisible());
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1765"));

        ASSERT_TRUE(WaitFor([&] { return !web()->page()->isLoading(); }, kRoadWaitMs)) << move.toStdString();
        EXPECT_NE(form->browserAddress(), handledPages.value(handledBefore)) << move.toStdString() << ": it moved";
        // Whatever the load's end was to say has been said, and the road has
        // taken it.
        inPage(QStringLiteral("'settled'"));
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(WaitFor([&] { return !form->pageArrival().busy(); }, kRoadWaitMs));
        EXPECT_EQ(told - toldBefore, 1) << move.toStdString();
        EXPECT_EQ(handledPages.size() - handledBefore, 1)
            << move.toStdString() << ": " << handledPages.mid(handledBefore).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(box->isVisible()) << move.toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("1765")) << move.toStdString();
        EXPECT_EQ(toSave(QStringLiteral("ADDRESS")), QStringLiteral("12 MOORING LANE")) << move.toStdString();
        box->clear();
        QTest::keyClick(box, Qt::Key_Escape);
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    TakeServerAsSite(QUrl(site.base()), false);
}

// The listing is in the Databook; its living area corrected and W pressed
// again, the overwrite question stays open while the next listing is handed
// over and the hand-over timer ticks. Yes stores the first listing's key
// with the values it had when W was pressed; the next listing is taken
// after the answer, and W then stores it as a record of its own.
TEST_F(DatabookGridRoad, AListingHandedOverWhileWAsksWaitsForTheAnswer)
{
    ASSERT_NO_FATAL_FAILURE(teachTheHarborSite());
    ASSERT_TRUE(captureAgain(QStringLiteral("GLA")));
    // The grid keeps what was saved, to be corrected and saved again.
    gDatabaseClearDatabaseColumn = false;
    gDatabaseClearFieldferryColumn = false;
    ASSERT_NO_FATAL_FAILURE(writeDatabook());
    ASSERT_EQ(comps(kStored), QStringList{kHarborRecord}) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(typeToSave(QStringLiteral("GLA"), QStringLiteral("2150")));
    dialogs.clear();

    const int taken = handOversTaken;
    int ticks = 0;
    const auto counting = QObject::connect(&form->timFieldferry(), &QTimer::timeout, [&] { ++ticks; });
    dialogs
        .whileAsking([&] {
            ASSERT_NO_FATAL_FAILURE(liftFixture(QStringLiteral("mooring_lane_listing.htm")));
            ticks = 0;
            // Long enough for the timer to take it and the page to be
            // captured, had anything let it in.
            WaitFor(
                [&] {
                    return addressReads(QStringLiteral("12 MOORING LANE")) || (ticks >= 2 && handOversTaken == taken);
                },
                kRoadWaitMs);
        })
        .answer(Answer::Yes);
    ASSERT_NO_FATAL_FAILURE(writeDatabook());
    QObject::disconnect(counting);

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite 88 HARBOR VIEW DRIVE,  Are you sure?")});
    EXPECT_EQ(comps(kStored), QStringList{QStringLiteral("88 HARBOR VIEW DRIVE|88 HARBOR VIEW DRIVE|612500|2150")});

    ASSERT_TRUE(WaitFor(
        [&] {
            return handOversTaken > taken && addressReads(QStringLiteral("12 MOORING LANE"))
                   && !form->pageArrival().busy() && toSave(QStringLiteral("ADDRESS")) == QLatin1String("12 MOORING LANE");
        },
        kRoadWaitMs))
        << "hand-overs taken " << handOversTaken - taken << " " << toSave(QStringLiteral("ADDRESS")).toStdString();
    dialogs.clear();
    ASSERT_NO_FATAL_FAILURE(writeDatabook());
    EXPECT_EQ(comps(kStored), (QStringList{QStringLiteral("88 HARBOR VIEW DRIVE|88 HARBOR VIEW DRIVE|612500|2150"),
                                           QStringLiteral("12 MOORING LANE|12 MOORING LANE|489000|1760")}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// Another program (the engine's shell, in an EXCLUSIVE transaction) holds
// the Databook when the appraiser looks up the shown listing's record on the
// Databook tab, and lets go of it within the look-up's wait. A listing
// handed over while the look-up waits (the hand-over timer ticks meanwhile)
// is taken after it: the record shown is the one of the listing it was
// looked up for, and nothing is said.
TEST_F(DatabookGridRoad, AListingHandedOverWhileALookUpWaitsForTheDatabookComesAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(teachTheHarborSite());
    ASSERT_TRUE(captureAgain(QStringLiteral("GLA")));
    ASSERT_NO_FATAL_FAILURE(writeDatabook());
    ASSERT_EQ(comps(kStored), QStringList{kHarborRecord}) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    dialogs.clear();

    OtherProgramHold other(TargetDatabookPath());
    ASSERT_TRUE(other.held());
    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, [&] { other.letGo(); });
    const int taken = handOversTaken;
    RecordedNotices notices;
    notices.onBegin = [&] { liftFixture(QStringLiteral("mooring_lane_listing.htm")); };
    letGo.start(DbConnection::kFileBusySeconds * 1000 - 1000);
    QTest::mouseClick(button("imaDataDatabook_1"), Qt::LeftButton);

    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_EQ(handOversTaken, taken);
    EXPECT_EQ(grid().TextMatrix(rowOf(QStringLiteral("ADDRESS")), 1).trimmed(), QStringLiteral("88 HARBOR VIEW DRIVE"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(WaitFor([&] { return handOversTaken > taken && addressReads(QStringLiteral("12 MOORING LANE")); },
                        kRoadWaitMs));
}

// A CSV export of three listings imported, taught, stepped to its last
// record and looked at on the Databook tab, stepped back to its first and
// mass-transferred; then a listing of a taught site handed over: the record
// counter no longer names the CSV's pages, and W stores the listing as a
// new record, leaving the CSV's records as they were.
TEST_F(DatabookGridRoad, AfterACsvImportAndItsMassTransferWStoresTheListingHandedOver)
{
    ASSERT_NO_FATAL_FAILURE(teachTheHarborSite());
    restart();

    QFile csv(QStringLiteral(FF_FIXTURES_DIR "/fferry/listing_export.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString file = root.write(QStringLiteral("Downloads/listing_export.csv"), csv.readAll());
    dialogs.pickFile(file);
    QTest::mouseClick(button("imaFieldferry_7"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return bool(cellReading(QStringLiteral("4 Quarry Road"))); }, kRoadWaitMs))
        << form->browserAddress().toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(find<QLabel>(QStringLiteral("lblRecordCount"))->text(), QStringLiteral("3"));

    switchCaptureOn();
    for (const Taught& t : {Taught{"Address", "4 Quarry Road", "ADDRESS", nullptr},
                            Taught{"List Price", "$389,000", "SELLINGPR", nullptr}})
        EXPECT_EQ(teach(QStringLiteral("td"), t).trimmed(), QLatin1String(t.value)) << t.label;
    QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);

    ASSERT_TRUE(stepTo(Qt::Key_F7, QStringLiteral("17 ANCHOR WAY")));
    ASSERT_TRUE(stepTo(Qt::Key_F7, QStringLiteral("230 WHARF STREET, UNIT 2")));
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(toSave(QStringLiteral("ADDRESS")), QStringLiteral("230 WHARF STREET, UNIT 2"));
    tabs()->setCurrentIndex(0);
    ASSERT_TRUE(stepTo(Qt::Key_F8, QStringLiteral("17 ANCHOR WAY")));
    ASSERT_TRUE(stepTo(Qt::Key_F8, QStringLiteral("4 QUARRY ROAD")));
    find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
    const QStringList csvRecords{QStringLiteral("4 QUARRY ROAD|389000"), QStringLiteral("17 ANCHOR WAY|725000"),
                                 QStringLiteral("230 WHARF STREET, UNIT 2|455000")};
    ASSERT_EQ(comps({"CENTRALKEY", "SELLINGPR"}), csvRecords) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    dialogs.clear();
    handOverTheListing();
    ASSERT_TRUE(waitForDataCell(QStringLiteral("GLA")));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("fraRecordCount"))->isVisibleTo(form.get()));
    writeDatabook();

    EXPECT_EQ(comps({"CENTRALKEY", "SELLINGPR"}), csvRecords + QStringList{QStringLiteral("88 HARBOR VIEW DRIVE|612500")});
    EXPECT_TRUE(comps(kStored).contains(kHarborRecord)) << comps(kStored).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
