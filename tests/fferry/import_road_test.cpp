// The import road of the README in the program a person starts, on a new
// user's drive root: a listing service's daily export (a CSV file of three
// listings) saved into the import folder and opened with the toolbar's
// Import, whose dialog lists every kind of file it takes; its records shown
// as record pages, F7 the next and F8 the one before; the first record page
// taught like a web page, the layout saved and associated with the file;
// then, the next day, the program started again and the same file imported:
// its record pages are captured with that layout, and the mass transfer
// stores every one of them in the Databook. And the export imported right
// after a site's listing, before any layout is linked to it: the site's
// prompts stay to be taught on, and the transfer stores what they read there
// only once a layout is saved and associated for the export.
#include "road_fixture.h"

#include "mining/page_clicks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ff::test {
namespace {

const QString kExport = QStringLiteral("daily_export.csv");

// The facts taught on the first record page: the field names the export
// writes, in bold beside their values.
const QString kFieldNames = QStringLiteral("b");
const Taught kTaught[] = {
    {"Address", "412 Juniper Court", "ADDRESS", nullptr},
    {"List Price", "$425,000", "LASTLISTPRICE", nullptr},
    {"Bedrooms", "4", "BEDROOM", nullptr},
};

class ImportRoad : public RoadTest {
protected:
    // The user saves the day's export into the import folder.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        QFile fixture(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + kExport);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        exportFile = root.write(QStringLiteral("Fieldferry/Import/") + kExport, fixture.readAll());
    }

    // The toolbar's Import, the export picked in its dialog; returns once
    // the first record page has been shown and handled by the page road.
    void importTheExport()
    {
        const qsizetype handled = handledPages.size();
        dialogs.pickFile(exportFile);
        QTest::mouseClick(button("imaFieldferry_7"), Qt::LeftButton);
        ASSERT_TRUE(WaitFor(
            [&] {
                for (qsizetype i = handled; i < handledPages.size(); ++i)
                    if (handledPages[i].endsWith(QStringLiteral("/PAGE1.htm"), Qt::CaseInsensitive))
                        return !form->pageArrival().busy();
                return false;
            },
            kRoadWaitMs))
            << handledPages.mid(handled).join(QLatin1Char('|')).toStdString() << " "
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), QStringLiteral("1"));
        EXPECT_EQ(labelText(QStringLiteral("lblRecordCount")), QStringLiteral("3"));
    }

    // Lets the road run until the address captured from the page shown is
    // `address`; true when it is.
    static bool addressCaptured(const QString& address)
    {
        return WaitFor(
            [&] {
                const auto cell = dataCell(QStringLiteral("ADDRESS"));
                return cell && cell->found && QString(cell->Data).trimmed() == address;
            },
            kRoadWaitMs);
    }

    QString exportFile;
};

TEST_F(ImportRoad, AnExportTaughtSavedAndAssociatedIsCapturedWithItsLayoutWhenImportedAgain)
{
    startProgram();

    // The Import dialog opens in the import folder and, as it opens, lists
    // every kind of file Import takes.
    importTheExport();
    ASSERT_FALSE(dialogs.fileRequests().isEmpty());
    const FileDialogRequest asked = dialogs.fileRequests().last();
    EXPECT_EQ(QDir(asked.folder), QFileInfo(exportFile).absoluteDir());
    const QString shownFirst = asked.filter.section(QStringLiteral(";;"), 0, 0);
    for (const char* kind : {"*.txt", "*.csv", "*.xls", "*.xml"})
        EXPECT_TRUE(shownFirst.contains(QLatin1String(kind))) << kind << " not in " << asked.filter.toStdString();

    // The first record page is taught as a page of a site is.
    switchCaptureOn();
    for (const Taught& t : kTaught)
        EXPECT_EQ(teach(kFieldNames, t).trimmed(), QLatin1String(t.value)) << t.label;
    const QString layout = root.file(QStringLiteral("Fieldferry/daily_export.mdb"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(layout));
    linkTheNewSite();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The next day: the program started again and the day's export, saved
    // over the last one, imported. Only the link can name the layout now.
    restart();
    ASSERT_TRUE(gCurrentLayoutFile.isEmpty());
    importTheExport();
    ASSERT_TRUE(addressCaptured(QStringLiteral("412 Juniper Court")))
        << "layout " << gCurrentLayoutFile.toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(gCurrentLayoutFile).canonicalFilePath(), QFileInfo(layout).canonicalFilePath());
    EXPECT_EQ(labelText(QStringLiteral("lblLayoutFile")).compare(layout, Qt::CaseInsensitive), 0)
        << labelText(QStringLiteral("lblLayoutFile")).toStdString();
    for (const Taught& t : kTaught) {
        const auto data = dataCell(QLatin1String(t.databookField));
        ASSERT_TRUE(data && data->found) << t.databookField;
        EXPECT_EQ(QString(data->Data).trimmed(), QLatin1String(t.value));
    }

    // F7 shows the next record page, F8 the one before, each captured.
    QTest::keyClick(form->windowHandle(), Qt::Key_F7);
    EXPECT_TRUE(addressCaptured(QStringLiteral("9 Quarry Lane")));
    EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), QStringLiteral("2"));
    QTest::keyClick(form->windowHandle(), Qt::Key_F8);
    EXPECT_TRUE(addressCaptured(QStringLiteral("412 Juniper Court")));
    EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), QStringLiteral("1"));

    // Fieldferry > Mass Fieldferry (Database) stores every record page, by
    // its address, in the new user's empty Databook.
    find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
    EXPECT_EQ(comps({"CENTRALKEY", "ADDRESS", "LASTLISTPRICE", "BEDROOM"}),
              (QStringList{QStringLiteral("412 JUNIPER COURT|412 JUNIPER COURT|425000|4"),
                           QStringLiteral("9 QUARRY LANE|9 QUARRY LANE|389900|3"),
                           QStringLiteral("77 MILL POND ROAD, UNIT 4|77 MILL POND ROAD, UNIT 4|299000|2")}))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), QStringLiteral("3"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// A site whose facts stand in a table, each name beside its value, as the
// export's record pages show them.
const QString kSitePage = QStringLiteral("ashford_realty_listing.htm");
const Taught kSiteTaught[] = {
    {"Address", "18 Birch Hollow Road", "ADDRESS", nullptr},
    {"List Price", "$449,000", "LASTLISTPRICE", nullptr},
    {"Bedrooms", "3", "BEDROOM", nullptr},
};

TEST_F(ImportRoad, AnExportImportedAfterASiteIsTransferredOnceItIsTaughtAndNotBefore)
{
    startProgram();
    const QStringList fields{"CENTRALKEY", "LASTLISTPRICE", "BEDROOM", "GLA"};

    // The site taught, saved and associated; the next day its listing is
    // handed over and captured with that layout.
    handOver(kSitePage, [] { return bool(cellReading(QStringLiteral("Living Area"))); });
    switchCaptureOn();
    for (const Taught& t : kSiteTaught)
        EXPECT_EQ(teach(QStringLiteral("td"), t).trimmed(), QLatin1String(t.value)) << t.label;
    ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/ashford.mdb"))));
    linkTheNewSite();
    restart();
    handOver(kSitePage, [] { return bool(cellReading(QStringLiteral("Living Area"))); });
    ASSERT_TRUE(waitForDataCell(QStringLiteral("BEDROOM")));

    // The day's export imported: no layout is linked to it, and the site's
    // prompts read its first record page.
    importTheExport();
    ASSERT_TRUE(addressCaptured(QStringLiteral("412 Juniper Court")));
    ASSERT_TRUE(gCurrentLayoutFile.isEmpty()) << gCurrentLayoutFile.toStdString();
    dialogs.clear();

    // Not before it is taught: nothing stored, and the user is told why.
    find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
    EXPECT_TRUE(comps(fields).isEmpty()) << comps(fields).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages().front().startsWith(
        QStringLiteral("No record was stored: no layout is linked to daily_export.csv")))
        << dialogs.messages().front().toStdString();

    // Taught on from the site's prompts (Capture keeps them: No), one more
    // fact added, the layout saved and associated with the export.
    dialogs.clear();
    dialogs.answer(Answer::No);
    QTest::mouseClick(button("imaFieldferry_1"), Qt::LeftButton);
    ASSERT_TRUE(gCaptureMode);
    EXPECT_EQ(teach(kFieldNames, {"Living Area", "2,310", "GLA", nullptr}).trimmed(), QStringLiteral("2,310"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/daily_export.mdb"))));
    linkTheNewSite();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Transferred after it is taught: every record page, by its address.
    dialogs.clear();
    find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
    EXPECT_EQ(comps(fields), (QStringList{QStringLiteral("412 JUNIPER COURT|425000|4|2310"),
                                          QStringLiteral("9 QUARRY LANE|389900|3|1864"),
                                          QStringLiteral("77 MILL POND ROAD, UNIT 4|299000|2|1120")}))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
