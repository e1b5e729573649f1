#include "layouts/local_file_import.h"

#include "layouts/import_globals.h"
#include "layouts/import_host.h"
#include "layouts/page_road_globals.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"
#include "layouts/xls_reader_process.h"
#include "recording_page_view.h"
#include "support/mounted_folder.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include "common/error_handling.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ff;
using ff::test::FolderContents;
using ff::test::WriteFile;

namespace {

class FakeImportHost final : public ImportHost {
public:
    // RecordPageView
    QString recordNumberText() const override { return number; }
    void setRecordNumberText(const QString& text) override { number = text; }
    void setRecordCountText(const QString& text) override { count = text; }
    void navigate(const QUrl& page) override { navigations << page; }
    void reCaptureIfLayoutExists() override {}
    void yieldEvents(int) override {}
    // ImportHost
    QString appDir() const override { return app; }
    QString importDir() const override { return imports; }
    QString userDir() const override { return user; }
    // Returns an empty optional while `chosen` is unset, which the tests use as a cancelled
    // dialog.
    std::optional<QString> chooseOpenFile(const QString& initialDir, const QStringList& filters,
                                          const QString& initialName) override
    {
        dialogDir = initialDir;
        dialogFilters = filters;
        dialogName = initialName;
        return chosen;
    }
    QString addressText() const override { return address; }
    void setAddressText(const QString& text) override { address = text; }
    void showRecordCount(bool visible) override { counterShown = visible; }
    void displayUrl(const QString& text) override { urlLabel = text; }
    void setLayoutFileLabel(const QString& text) override { layoutLabel = text; }
    void setDefaultPointer() override {}
    // Every lookup is logged with both of its arguments. Matching trims and upper-cases the site
    // key, so tests insert upper-case keys into links.
    QString findLayoutLink(const QString& siteKey, const QString& current) override
    {
        lookups << QStringList{siteKey, current};
        return links.value(siteKey.trimmed().toUpper());
    }
    void loadLayout(const QString& layoutFile) override { loaded << layoutFile; }
    void reCapture() override { ++reCaptures; }

    QString app, imports, user;
    std::optional<QString> chosen;
    QString dialogDir, dialogName;
    QStringList dialogFilters;
    QString number, count, address, urlLabel, layoutLabel;
    bool counterShown = false;
    QList<QUrl> navigations;
    QList<QStringList> lookups;
    QHash<QString, QString> links; // site key -> layout file
    QStringList loaded;
    // Counts calls to reCapture, one per layout loaded in the tests below.
    int reCaptures = 0;
};

class LocalFileImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetImportGlobals();
        ResetPageRoadGlobals();
        host.app = appDir.path();
        host.imports = importDir.path();
        host.user = userDir.path();
        // A web address to start from, so a test can tell whether a command replaced it.
        host.address = QStringLiteral("http://before.example.com/");
        csv = importDir.filePath(QStringLiteral("list.csv"));
        // A header line and one record, both ended with CRLF.
        WriteFile(csv, "Address,City,Price,Beds,Baths\r\n12 Elm St,Dover,150000,3,2\r\n");
    }
    void TearDown() override
    {
        ResetImportGlobals();
        ResetPageRoadGlobals();
    }

    QTemporaryDir appDir, importDir, userDir;
    FakeImportHost host;
    test::ScriptedDialogs dialogs;
    QString csv;
};

// The record pages of an earlier import of four listings, and what the
// user folder holds then.
QMap<QString, QByteArray> ImportFourListings(FakeImportHost& host)
{
    // Imports the fixture's listing file, which the callers expect to give four records and four
    // files.
    host.chosen = QStringLiteral(FF_FIXTURES_DIR "/layouts/listings.csv");
    Import(host);
    // Cleared so that a later dialog without a new choice behaves as cancelled.
    host.chosen.reset();
    return FolderContents(host.user);
}

// A file whose pages would take more than one import may write: every
// record page repeats every field name, and a file of about 235 KB with 30
// names of 8,000 characters and 300 records of one value would write 70 MB
// of them (and at 32,767 records, gigabytes). With the budget lowered, the
// import ends with a message naming the file, and the user folder holds the
// earlier import's pages as they were: no new page among them, no part of
// one left over.
TEST_F(LocalFileImportTest, AFileWhosePagesWouldPassTheBudgetEndsWithAMessageAndKeepsTheEarlierPages)
{
    // 30 names, each "FieldN" plus 8,000 N's, make a header of about 240 KB.
    QByteArray names;
    for (int c = 1; c <= 30; ++c)
        names += (c > 1 ? "," : "") + QByteArray("Field") + QByteArray::number(c) + QByteArray(8000, 'N');
    QByteArray longNames = names + "\r\n";
    for (int r = 1; r <= 300; ++r)
        longNames += QByteArray::number(r) + "\r\n";

    // The current budget is saved here so it can be put back at the end.
    const qint64 budget = RecordPagesByteBudget();
    // 16 << 20 bytes is 16 MiB, the "16 MB" the expected message names.
    RecordPagesByteBudget() = qint64(16) << 20;
    const XlsReaderLimits limits = CurrentXlsReaderLimits();
    // The .xls case is read through the program set here, given the content listed for it below.
    CurrentXlsReaderLimits().program = QStringLiteral(FF_BINARY_DIR "/tests/xls_reader_faults");
    const struct {
        const char* file;
        QByteArray content;
    } cases[] = {
        {"long-names.csv", longNames},
        {"long-names.xls", "wide\n"}, // the same sheet, from the reader's stand-in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from a fresh four-listing import, whose folder contents are the
        // baseline.
        const QMap<QString, QByteArray> before = ImportFourListings(host);
        ASSERT_EQ(host.count, QStringLiteral("4"));
        const QString address = host.address;
        const qsizetype navigations = host.navigations.size();
        dialogs.clear();
        const QString source = importDir.filePath(QLatin1String(c.file));
        WriteFile(source, c.content);
        host.chosen = source;

        Import(host);

        // On failure, every dialog text is printed, joined with '|'.
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs.messages()[0],
                  QStringLiteral("The file %1 would make more than 16 MB of record pages, more than one import "
                                 "may write, so it was not imported.  The record pages from before are kept.")
                      .arg(source));
        EXPECT_EQ(FolderContents(userDir.path()), before);
        EXPECT_EQ(host.count, QStringLiteral("4"));
        // No new navigation may happen, so the refused file is never shown.
        EXPECT_EQ(host.navigations.size(), navigations);
        EXPECT_EQ(host.address, address); // no layout is looked up for it
    }
    // The reader settings and the budget are restored so that later tests run with the normal
    // limits.
    CurrentXlsReaderLimits() = limits;
    RecordPagesByteBudget() = budget;
}

// A disk that fills part way through an import is named as a full disk and
// asks Abort, Retry or Ignore; Abort and Ignore both end it with the earlier
// pages as they were.
TEST_F(LocalFileImportTest, AnImportThatRunsOutOfRoomKeepsTheEarlierPages)
{
    // A file system of its own, 512k in size, so the import fills it.
    test::SmallDisk disk("512k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system of its own can be mounted here";
    const QString user = disk.path();
    host.user = user;
    const QString many = importDir.filePath(QStringLiteral("many.csv"));
    QByteArray text = "Address,City,Price,Beds,Baths\r\n";
    // 2000 records give far more pages than the small disk holds.
    for (int r = 1; r <= 2000; ++r)
        text += QByteArray::number(r) + " Elm St,Dover,150000,3,2\r\n";
    WriteFile(many, text);

    // Abort and Ignore are each answered once. Each run starts again from a fresh earlier import.
    for (const Answer answer : {Answer::Abort, Answer::Ignore}) {
        const QMap<QString, QByteArray> before = ImportFourListings(host);
        ASSERT_EQ(before.size(), 4);
        dialogs.clear();
        dialogs.answer(answer);
        host.chosen = many;

        Import(host);

        // The scripted answer must have been used, so exactly one question was asked.
        ASSERT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(dialogs.shown().size(), 1);
        const QString text = dialogs.shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot write ") + user)) << text.toStdString();
        // The message names the disk as full and carries error 61 with the module name.
        EXPECT_TRUE(text.contains(QStringLiteral(": the disk is full.\r\nError # 61 in module ParseCSV2Html")))
            << text.toStdString();
        EXPECT_EQ(FolderContents(user), before);
        EXPECT_EQ(host.count, QStringLiteral("4"));
    }
}

TEST_F(LocalFileImportTest, ImportConvertsTheFileAndLoadsTheLayoutLinkedToItsAddress)
{
    // An upper-case page1.JPG that the import must leave in place.
    WriteFile(userDir.filePath(QStringLiteral("page1.JPG")), "picture");
    const QString address = QStringLiteral("FILE:///") + csv;
    host.links.insert(address.toUpper(), QStringLiteral("/layouts/comps.mdb"));
    gCurrentLayoutFile = QStringLiteral("/layouts/before.mdb");
    host.chosen = csv;

    Import(host);

    // Import opens its dialog in the import folder, given with a trailing slash.
    EXPECT_EQ(host.dialogDir, importDir.path() + QLatin1Char('/'));
    // Every kind Import takes is listed as the dialog opens.
    EXPECT_EQ(host.dialogFilters,
              (QStringList{"Exports (*.txt *.csv *.xls *.xml)", "*.txt", "*.csv", "*.xls", "*.xml"}));
    EXPECT_EQ(host.dialogName, QString());
    EXPECT_TRUE(QFileInfo::exists(userDir.filePath(QStringLiteral("page1.JPG")))); // not the program's
    EXPECT_TRUE(QFileInfo::exists(RecordPagePath(userDir.path(), 1)));
    EXPECT_TRUE(host.counterShown);
    EXPECT_EQ(gImportFile, csv);
    EXPECT_EQ(host.address, address);
    EXPECT_EQ(host.urlLabel, csv.toUpper()); // the path after "FILE:///"
    ASSERT_EQ(host.lookups.size(), 1);
    // Import passes the current layout file as the lookup's second argument.
    EXPECT_EQ(host.lookups[0], (QStringList{address.toUpper(), QStringLiteral("/layouts/before.mdb")}));
    EXPECT_EQ(gCurrentLayoutFile, QStringLiteral("/layouts/comps.mdb"));
    EXPECT_EQ(host.loaded, QStringList{QStringLiteral("/layouts/comps.mdb")});
    EXPECT_EQ(host.reCaptures, 1);
    // The layout label shows the loaded file's path in upper case.
    EXPECT_EQ(host.layoutLabel, QStringLiteral("/LAYOUTS/COMPS.MDB"));
}

// With no user folder set, nothing lands in (or goes from) the folder the
// program was started from: the import stops with its message, which names
// the page it did not write.
TEST_F(LocalFileImportTest, ABlankUserFolderIsNeverTheCurrentFolder)
{
    QTemporaryDir current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    WriteFile(current.filePath(QStringLiteral("page7.htm")), "the user's own page");
    WriteFile(current.filePath(QStringLiteral("page1.jpg")), "the user's own picture");
    // An empty name, blanks only, and the relative "user/" are all treated as no user folder.
    for (const QString& user : {QString(), QStringLiteral("   "), QStringLiteral("user/")}) {
        SCOPED_TRACE(user.toStdString());
        host.user = user;
        host.chosen = csv;
        dialogs.clear();
        // Import runs through RunEvent, and the test expects exactly one message from it.
        RunEvent("Import", [&] { Import(host); });
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(
            QStringLiteral("No user folder is set, so the page PAGE1.htm was not written.")))
            << dialogs.messages()[0].toStdString();
        EXPECT_EQ(QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("page1.jpg"), QStringLiteral("page7.htm")}));
    }
    // Restores the working folder that the other tests expect.
    QDir::setCurrent(before);
}

// With no link found, the current layout is cleared, but the label and the loaded layout stay as
// they were. The file is still shown by one navigation.
TEST_F(LocalFileImportTest, AFileWithoutALinkedLayoutIsShownButNotMined)
{
    gCurrentLayoutFile = QStringLiteral("/layouts/before.mdb");
    host.layoutLabel = QStringLiteral("BEFORE");
    host.chosen = csv;

    Import(host);

    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
    EXPECT_TRUE(host.loaded.isEmpty());
    EXPECT_EQ(host.reCaptures, 0);
    EXPECT_EQ(host.layoutLabel, QStringLiteral("BEFORE"));
    EXPECT_EQ(host.navigations.size(), 1);
}

// `chosen` is never set, so both commands see a cancelled dialog and must change no state.
TEST_F(LocalFileImportTest, CancellingTheDialogChangesNothing)
{
    gImportFile = QStringLiteral("/earlier.csv");
    Import(host);
    Browse(host);
    EXPECT_EQ(host.address, QStringLiteral("http://before.example.com/"));
    EXPECT_EQ(gImportFile, QStringLiteral("/earlier.csv"));
    EXPECT_FALSE(host.counterShown);
    EXPECT_TRUE(host.navigations.isEmpty());
    EXPECT_TRUE(host.lookups.isEmpty());
}

TEST_F(LocalFileImportTest, AnUnknownKindOfFileIsShownOnlyWhenTheUserAgrees)
{
    const QString doc = importDir.filePath(QStringLiteral("notes.doc"));
    WriteFile(doc, "some notes");
    const QString question =
        QStringLiteral("The filename ") + doc + QStringLiteral(" appears to be invalid.  Continue anyway?");
    host.chosen = doc;

    dialogs.answer(Answer::No);
    Browse(host);
    EXPECT_EQ(host.address, QStringLiteral("http://before.example.com/"));
    EXPECT_TRUE(host.navigations.isEmpty());

    dialogs.answer(Answer::Yes);
    Browse(host);
    EXPECT_EQ(host.address, QStringLiteral("FILE:///") + doc);
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(doc)});
    EXPECT_EQ(dialogs.texts(), (QStringList{question, question}));
}

// The page-address test shows that data.backup.csv has the extension BACKUP.CSV, not CSV. The file
// is therefore navigated to as it is: no record page is written and gImportFile is left empty.
TEST_F(LocalFileImportTest, ADoubleExtensionIsShownWithoutConversion)
{
    const QString backup = importDir.filePath(QStringLiteral("data.backup.csv"));
    WriteFile(backup, "Address,City,Price,Beds,Baths\r\n1 A St,B,1,2,3\r\n");
    host.chosen = backup;

    Browse(host);

    EXPECT_FALSE(QFileInfo::exists(RecordPagePath(userDir.path(), 1)));
    EXPECT_TRUE(gImportFile.isEmpty());
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(backup)});
}

TEST_F(LocalFileImportTest, BrowseFromTheToolbarLooksTheLayoutUpUnderTheFileAddress)
{
    QTemporaryDir layouts;
    const QString layout = layouts.filePath(QStringLiteral("comps.mdb"));
    WriteFile(layout, "layout");
    const QString address = QStringLiteral("FILE:///") + csv;
    host.links.insert(address.toUpper(), layout);
    gCurrentLayoutFile = QStringLiteral("/layouts/before.mdb");
    host.chosen = csv;

    BrowseThenLoadLinkedLayout(host);

    // Unlike Import, this command opens its dialog in the application folder.
    EXPECT_EQ(host.dialogDir, appDir.path() + QLatin1Char('/'));
    EXPECT_EQ(host.address, QStringLiteral("File:///") + csv);
    ASSERT_EQ(host.lookups.size(), 1);
    // The second lookup argument is empty here, where Import passes the current layout file.
    EXPECT_EQ(host.lookups[0], (QStringList{address.toUpper(), QString()}));
    EXPECT_EQ(host.loaded, QStringList{layout});
    EXPECT_EQ(host.reCaptures, 1);
}

// Save Association(s) links the site key of the address box, which for an
// opened file is its path alone, while the commands look a file up under
// its whole address: either link is found, the address's first, whether the
// file is imported or browsed.
TEST_F(LocalFileImportTest, AFileLinkedUnderItsAddressOrItsPathFindsItsLayout)
{
    QTemporaryDir layouts;
    const QString byAddress = layouts.filePath(QStringLiteral("by_address.mdb"));
    const QString byPath = layouts.filePath(QStringLiteral("by_path.mdb"));
    WriteFile(byAddress, "layout");
    WriteFile(byPath, "layout");
    const QString address = (QStringLiteral("FILE:///") + csv).toUpper();
    const QString path = csv.toUpper();
    const struct {
        const char* name;
        QHash<QString, QString> links;
        QString layout;
        QStringList keysLookedUp;
    } cases[] = {
        {"under its address", {{address, byAddress}, {path, byPath}}, byAddress, {address}},
        {"under its path", {{path, byPath}}, byPath, {address, path}},
        {"not at all", {}, QString(), {address, path}},
    };
    const struct {
        const char* name;
        void (*run)(ImportHost&);
    } commands[] = {{"Import", Import}, {"Browse", BrowseThenLoadLinkedLayout}};
    for (const auto& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command.name) + " of a file linked " + c.name);
            // Globals are cleared on each pass so one run's current layout cannot carry into the
            // next.
            ResetImportGlobals();
            ResetPageRoadGlobals();
            host.links = c.links;
            host.lookups.clear();
            host.loaded.clear();
            host.chosen = csv;

            command.run(host);

            QStringList keys;
            for (const QStringList& lookup : host.lookups)
                keys << lookup[0];
            EXPECT_EQ(keys, c.keysLookedUp);
            EXPECT_EQ(gCurrentLayoutFile, c.layout);
            EXPECT_EQ(host.loaded, c.layout.isEmpty() ? QStringList() : QStringList{c.layout});
        }
    }
}

// Importing XML shows the file and looks up its layout, but the earlier import file and the record
// number are left as they were.
TEST_F(LocalFileImportTest, ImportingXmlKeepsTheImportFile)
{
    const QString xml = importDir.filePath(QStringLiteral("one.xml"));
    WriteFile(xml, "<a><b>1</b></a>");
    gImportFile = QStringLiteral("/earlier.csv");
    host.number = QStringLiteral("2");
    host.chosen = xml;

    Import(host);

    EXPECT_EQ(gImportFile, QStringLiteral("/earlier.csv"));
    EXPECT_TRUE(host.counterShown);
    EXPECT_EQ(host.number, QStringLiteral("2"));
    EXPECT_EQ(host.address, QStringLiteral("File:///") + xml);
    ASSERT_FALSE(host.lookups.isEmpty());
    EXPECT_EQ(host.lookups[0][0], (QStringLiteral("FILE:///") + xml).toUpper());
}

} // namespace
