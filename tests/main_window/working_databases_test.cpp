// The main window's working databases at start-up: the target Databook
// connected, listed and named in the caption; a target that cannot serve
// named once, leaving a working window without a Databook; the link table's
// site column and where the working databases are looked for.
#include "main_window_fixture.h"

#include "appraisal_link/field_map.h"

#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/databook_files.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "databook/working_connections.h"
#include "main_window/main_shell.h"
#include "main_window/working_databases.h"
#include "support/sqlite_shell.h"

#include <QAction>
#include <QFileInfo>
#include <QTabWidget>

using namespace ff;

namespace {

// Builds on the main-window fixture; the helpers write the comparables program's settings file
// under the test's root folder before the window starts.
class WorkingDatabases : public test::MainWindowTest {
protected:
    // The comparables program's settings naming its Databook (and its
    // program folder).
    void nameDatabook(const QString& folder, const QString& file, const QString& appDir = {})
    {
        // TABLE is always COMPS; an empty appDir leaves "AppDir=" with no value.
        root.write(QStringLiteral("Appraise/zolt700.ini"),
                   QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=%2\nTABLE=COMPS\nAppDir=%3\n")
                       .arg(folder, file, appDir)
                       .toUtf8());
    }
    // A new Databook file, Books/Comps.mdb, named in those settings; empty
    // when it could not be made.
    QString namedNewDatabook()
    {
        const QString books = root.file(QStringLiteral("Books"));
        QDir().mkpath(books);
        const QString databook = books + QStringLiteral("/Comps.mdb");
        // On failure it returns before any settings are written, so the caller's emptiness check
        // stops the test with nothing named.
        if (!CreateDatabookFile(databook))
            return {};
        // The folder is written without a trailing slash, yet the caption check expects books +
        // "/Comps.mdb", so folder and file are expected to be joined with a separator.
        nameDatabook(books, QStringLiteral("Comps.mdb"));
        return databook;
    }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
};

TEST_F(WorkingDatabases, TheTargetDatabookIsConnectedListedAndNamedInTheCaption)
{
    const QString databook = namedNewDatabook();
    ASSERT_FALSE(databook.isEmpty());

    start();

    // A target that serves raises no dialog of any kind.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("  [Data Source: %1]").arg(databook)))
        << form->windowTitle().toStdString();
    // Compare the refused cases below, where this caption gains an "N/A " prefix and the tab is
    // disabled.
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("Fieldferry To Databook (F4)"));
    EXPECT_TRUE(tabs()->isTabEnabled(2));
    EXPECT_TRUE(form->state.lstTables.contains(QStringLiteral("COMPS"), Qt::CaseInsensitive));
    EXPECT_TRUE(form->state.lstDatFields.contains(QStringLiteral("CENTRALKEY"), Qt::CaseInsensitive));
    // Field names and their types are listed side by side, one type per name.
    EXPECT_EQ(form->state.lstDatFields.size(), form->state.lstFieldTypes.size());
    // Of the two target items on the Setup menu, item 3 is ticked and item 4 is not.
    EXPECT_TRUE(find<QAction>(QStringLiteral("SetupMenuItem_3"))->isChecked());
    EXPECT_FALSE(find<QAction>(QStringLiteral("SetupMenuItem_4"))->isChecked());
    // The comparables program's Databook is kept in the settings file.
    EXPECT_EQ(IniRead(gSettingsIniPath, QStringLiteral("Directories"), QStringLiteral("DatabookDataFile"), QString()),
              QStringLiteral("Comps.mdb"));
}

// While a connection holds the Databook file's write lock, the window's own
// openings of it (the check of the target named, the target chosen again
// from the Setup menu: its check, its tables and fields listed, its grid
// filled) leave that lock whole: the engine's shell is kept out throughout.
TEST_F(WorkingDatabases, OpeningTheDatabookLeavesTheLockAnotherConnectionHolds)
{
    const QString databook = namedNewDatabook();
    ASSERT_FALSE(databook.isEmpty());
    start();
    DbConnection writer;
    writer.openFile(databook);
    // From here on the writer holds the file's write lock until the rollback at the end.
    writer.beginWrite();

    // An empty problem text means the locked file still passes the start-up check.
    EXPECT_EQ(StartupDatabookProblem(), QString());
    // The shell failing to take the lock shows the writer still holds it after the check.
    EXPECT_FALSE(test::ShellGetsTheWriteLock(databook));
    form->SetupMenuItem_Click(3);
    EXPECT_FALSE(form->databookRefused());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(test::ShellGetsTheWriteLock(databook));
    // Ends the write without changes, releasing the writer's lock.
    writer.rollback();
}

// A Databook that cannot serve gives one message naming it; the window
// opens without a Databook and the file is left as it was.
TEST_F(WorkingDatabases, ATargetThatCannotServeIsNamedOnceAndTheWindowWorksWithout)
{
    // The "sqlite" and "noise" contents are markers that pick a branch below, not bytes written as
    // they stand.
    const struct {
        const char* name;
        const char* file;
        QByteArray content; // empty: no file
        const char* said;
    } cases[] = {
        {"missing", "Gone.mdb", {}, " does not exist."},
        {"no database", "Text.mdb", "Comparables, exported as text\r\n", "is not"},
        {"another program's database", "Other.mdb", "sqlite", "appears to be invalid"},
        {"noise inside it", "Damaged.mdb", "noise", " is damaged and could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh state and an empty dialog record, so the count of one
        // message belongs to that case alone.
        ResetAll();
        dialogs.clear();
        const QString path = root.file(QStringLiteral("Books/") + QLatin1String(c.file));
        if (c.content == "sqlite") {
            QDir().mkpath(root.file(QStringLiteral("Books")));
            DbConnection db;
            // A valid database with an unrelated table and no COMPS table.
            db.createFile(path);
            db.exec(QStringLiteral("CREATE TABLE Orders (Id INTEGER, Item TEXT)"));
        } else if (c.content == "noise") {
            // A Databook of a few hundred records with noise written over
            // its pages after the first (which keeps the file's header).
            QDir().mkpath(root.file(QStringLiteral("Books")));
            // Three hundred records make the file span many pages, so the overwritten bytes land
            // inside the data.
            ASSERT_TRUE(CreateDatabookFile(path));
            {
                DbConnection db;
                db.openFile(path);
                for (int k = 0; k < 300; ++k)
                    db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"),
                            {QStringLiteral("K%1").arg(k), QStringLiteral("%1 Elm St").arg(k)});
            }
            QByteArray bytes = root.read(QStringLiteral("Books/") + QLatin1String(c.file));
            for (qsizetype i = 4096; i < bytes.size(); i += 7)
                bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
            root.write(QStringLiteral("Books/") + QLatin1String(c.file), bytes);
        } else if (!c.content.isEmpty()) {
            // The "no database" case: a text file under a database's name.
            root.write(QStringLiteral("Books/") + QLatin1String(c.file), c.content);
        }
        // The missing case leaves this empty, which skips the final check that the file is
        // unchanged.
        const QByteArray before = QFileInfo::exists(path) ? root.read(QStringLiteral("Books/") + QLatin1String(c.file))
                                                          : QByteArray();
        nameDatabook(root.file(QStringLiteral("Books")), QLatin1String(c.file));

        start();

        // Exactly one message, not one per attempt to open the target.
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(QLatin1String(c.file))) << dialogs.messages()[0].toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(QLatin1String(c.said))) << dialogs.messages()[0].toStdString();
        EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("  Fieldferry works without a Databook until one "
                                                                   "is chosen (Setup, Configuration or File, Open "
                                                                   "Database).")))
            << dialogs.messages()[0].toStdString();
        EXPECT_TRUE(form->isVisible());
        // The window stays open, marks the Databook refused, shows an empty data source, and
        // disables the Databook tab while showing the first tab.
        EXPECT_TRUE(form->databookRefused());
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("  [Data Source: ]"))) << form->windowTitle().toStdString();
        EXPECT_EQ(tabs()->tabText(2), QStringLiteral("N/A Fieldferry To Databook (F4)"));
        EXPECT_FALSE(tabs()->isTabEnabled(2));
        EXPECT_EQ(tabs()->currentIndex(), 0);
        closeWindow();
        // Whatever the failure, the program has not written to the file.
        if (!before.isEmpty()) {
            EXPECT_EQ(root.read(QStringLiteral("Books/") + QLatin1String(c.file)), before);
        }
    }
}

TEST_F(WorkingDatabases, ClickFormsTargetWithoutItsComparablesFile)
{
    const QString clickForms = root.file(QStringLiteral("ClickForms/Databases"));
    QDir().mkpath(clickForms);
    // The registry is emulated by an ini file; the key holds the current user's name, and its
    // value points at a folder left without comparables.mdb.
    root.write(QStringLiteral("Windows/registry.ini"),
               QStringLiteral("[HKEY_CURRENT_USER\\Software\\Bradford\\ClickForms\\%1]\nPathDirDatabases=%2\n")
                   .arg(UserName(), clickForms)
                   .toUtf8());
    // The vendor section switches the target away from the Databook to the second vendor's
    // comparables.
    writeSettings(defaultSettings() + QStringLiteral("[VENDOR]\nKMB=0\nBRADFORD=1\n"));

    start();

    // The folder read from the emulated registry is taken as given, although its comparables file
    // is missing.
    EXPECT_EQ(gClickFormsDir, clickForms);
    // The only message names the missing file by its full path.
    EXPECT_EQ(dialogs.messages(),
              QStringList{clickForms + QStringLiteral("/comparables.mdb does not exist.  Please reinstall the "
                                                      "software or contact your software provider.")});
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("N/A Fieldferry To Comparables"));
    EXPECT_FALSE(tabs()->isTabEnabled(2));
    // The target stays as the preferences set it; no target item is ticked.
    EXPECT_FALSE(find<QAction>(QStringLiteral("SetupMenuItem_3"))->isChecked());
    EXPECT_FALSE(find<QAction>(QStringLiteral("SetupMenuItem_4"))->isChecked());
}

TEST_F(WorkingDatabases, TheProgramFoldersCopyElseTheComparablesProgramsElseANewOne)
{
    const QString comparables = root.file(QStringLiteral("Zolt700/"));
    const QString program = root.file(QStringLiteral("Fieldferry/"));
    // used refers to one of the two local folder strings, which outlive the array.
    const struct {
        const char* name;
        bool inProgram;
        bool inComparables;
        const QString& used;
    } cases[] = {
        {"program folder only", true, false, program},
        {"comparables program's only", false, true, comparables},
        {"both", true, true, program},
        {"neither: made in the program folder", false, false, program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        // Both folders are wiped and made again, so files made in an earlier case cannot decide a
        // later one.
        for (const QString& folder : {program, comparables}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
        // Puts a link table and a field map in each folder the case names.
        for (const auto& [there, folder] : {std::pair{c.inProgram, program}, std::pair{c.inComparables, comparables}}) {
            if (!there)
                continue;
            DbConnection db;
            db.createFile(folder + QStringLiteral("LayoutLink.mdb"));
            // An older link table: its site column is narrower.
            db.exec(QStringLiteral("CREATE TABLE LayoutLink (WebSite VARCHAR(50) COLLATE NOCASE, LAYOUTlinkS TEXT, "
                                   "PageBreak VARCHAR(255), LayoutLink VARCHAR(255), ContainsFrames INTEGER, "
                                   "UserName VARCHAR(100))"));
            WriteFieldMapFile(folder + QStringLiteral("Comp2vrn.mdb"));
        }
        // DATADIR and DATAFILE are empty; only AppDir points at the comparables program's folder.
        nameDatabook(QString(), QString(), comparables);

        start();

        EXPECT_TRUE(gLayoutLinkConnection.contains(QStringLiteral("Data Source=%1LayoutLink.mdb;").arg(c.used)))
            << gLayoutLinkConnection.toStdString();
        EXPECT_TRUE(gFieldMapConnection.contains(QStringLiteral("Data Source=%1Comp2vrn.mdb;").arg(c.used)))
            << gFieldMapConnection.toStdString();
        // The field-map data control uses the very connection string that was chosen.
        EXPECT_EQ(form->adoComp2vrn10.connectionString(), gFieldMapConnection);
        DbConnection db;
        db.openFile(c.used + QStringLiteral("LayoutLink.mdb"));
        // If the file has no WebSite column, the loop checks nothing; in the "neither" case it
        // reads the table the program made.
        for (const ColumnInfo& column : db.columns(db.resolveTable(QStringLiteral("LayoutLink")))) {
            if (column.name == QLatin1String("WebSite")) {
                EXPECT_EQ(column.definedSize, 255);
            }
        }
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        closeWindow();
    }
}

} // namespace
