/*
 * Tests the commands that open and create Databook files, FileOpenDatabase and FileNewDatabase,
 * and the marking CreateDatabookFile puts on a new file. Each test starts with dc connected to a
 * freshly written template, Current.mdb, under a temporary drive root, with the export folder
 * made. Scripted dialogs supply the picked file and the Yes/No answers. After each command the
 * tests check the recorded messages and file requests, the file's bytes, the connected data source
 * and the host's counts. Databook globals are reset before and after each test, so folder settings
 * cannot leak between tests.
 */
#include "databook/databook_check.h"
#include "databook/databook_files.h"
#include "databook/nocase_collation.h"
#include "databook_engines.h"
#include "older_databook.h"
#include "support/other_program_hold.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

class DatabookFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDatabookGlobals();
        // FileNewDatabase offers this folder in its picker, checked later as this path plus a
        // slash; it is made on disk so picks inside it are real paths.
        gZolt700ExportDir = root.file(QStringLiteral("Export"));
        QDir().mkpath(gZolt700ExportDir);
        current = root.file(QStringLiteral("Current.mdb"));
        WriteDatabookTemplate(current);
        // dc is connected and refreshed before any command runs, so each test can check that a
        // refused, cancelled or failed command leaves dc on current and still usable.
        ConnectDestination(dc, current);
        dc.Refresh();
    }
    void TearDown() override { ResetDatabookGlobals(); }

    // A missing or unreadable file reads as the marker "<missing>", so a path that must stay
    // absent compares equal before and after instead of failing the check.
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TempDriveRoot root;
    ScriptedDialogs dialogs;
    RecordingHost host;
    DataControl dc;
    QString current;
};

} // namespace

TEST_F(DatabookFiles, OpenDatabaseRefusesWhatIsNoDatabookAndKeepsTheOneConnected)
{
    // A COMPS table without CENTRALKEY, refused with the same required-field message as a file
    // with no COMPS table at all.
    const QString noKey = root.file(QStringLiteral("Export/nokey.mdb"));
    {
        DbConnection db;
        db.createFile(noKey);
        db.exec(QStringLiteral("CREATE TABLE COMPS (FRONT VARCHAR(10), ADDRESS VARCHAR(50))"));
        db.exec(QStringLiteral("INSERT INTO COMPS VALUES ('f', '1 Elm St')"));
    }
    const QString noComps = root.file(QStringLiteral("Export/layout.mdb"));
    {
        DbConnection db;
        db.createFile(noComps);
        db.exec(QStringLiteral("CREATE TABLE PromptCells (PromptName VARCHAR(255))"));
    }
    struct Case {
        QString path;
        QString message;
    };
    // Plain text, a missing key field, no COMPS table, an empty file and an absent path; the empty
    // file is reported as not found, just as the absent one is.
    const Case cases[] = {
        {root.write(QStringLiteral("Export/x.mdb"), "This is a plain text file.\n"), QStringLiteral("is not a database")},
        {noKey, QStringLiteral("A required field 'CentralKey' in '")},
        {noComps, QStringLiteral("A required field 'CentralKey' in '")},
        {root.write(QStringLiteral("Export/empty.mdb"), QByteArray()), QStringLiteral("' was not found.  Please retry.")},
        {root.file(QStringLiteral("Export/gone.mdb")), QStringLiteral("' was not found.  Please retry.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Taken before the command so the check below proves a refusal writes nothing; for the
        // absent path both reads give "<missing>", so no file was created.
        const QByteArray before = bytes(c.path);
        // Cleared each round so exactly one message is counted for this case alone.
        dialogs.clear();
        dialogs.pickFile(c.path);
        FileOpenDatabase(host, dc);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(c.message)) << dialogs.messages()[0].toStdString();
        EXPECT_EQ(bytes(c.path), before);
        EXPECT_EQ(dc.dataSource(), current);
        EXPECT_EQ(host.titles, 0);
    }
    dc.Refresh(); // still usable
    EXPECT_EQ(dc.recordset().table(), QStringLiteral("COMPS"));

    // A cancelled pick shows no message; the last file request still carries the open dialog's
    // title and filter.
    dialogs.pickFile(std::nullopt); // cancelled: nothing at all
    dialogs.clear();
    FileOpenDatabase(host, dc);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.fileRequests().last().title, QStringLiteral("Open A Database"));
    EXPECT_EQ(dialogs.fileRequests().last().filter, QStringLiteral("Databooks (*.mdb)"));
}

TEST_F(DatabookFiles, OpenDatabaseConnectsAnOlderDatabookAfterItsUpgrade)
{
    // The mixed-case name with a space and an upper-case extension shows the stored path is kept
    // exactly. The table lacks ORIGLISTPRICE, which the upgrade must add before dc can see it.
    const QString old = root.file(QStringLiteral("Export/Old Comps.MDB"));
    {
        DbConnection db;
        db.createFile(old);
        db.exec(QStringLiteral("CREATE TABLE COMPS (FRONT VARCHAR(10), CENTRALKEY VARCHAR(255), NEIGHBORHD VARCHAR(100))"));
    }
    dialogs.pickFile(old);
    FileOpenDatabase(host, dc);
    EXPECT_EQ(dc.dataSource(), old); // the path keeps its case
    EXPECT_EQ(host.titles, 1);
    EXPECT_EQ(dialogs.messages().size(), 2);
    dc.Refresh();
    EXPECT_GE(dc.recordset().fieldIndex(QStringLiteral("ORIGLISTPRICE")), 0);
}

// A Databook another program holds past the check's wait (the engine's shell
// in an EXCLUSIVE transaction) is the user's choice all the same: connected,
// the user told who holds it and that it is opened once free, the window
// told its check was put off.
TEST_F(DatabookFiles, OpenDatabaseTakesADatabookAnotherProgramHoldsAndPutsItsCheckOff)
{
    const QString held = root.file(QStringLiteral("Export/Held.mdb"));
    WriteDatabookTemplate(held);
    // The hold lasts for this object's scope, so the file stays held throughout FileOpenDatabase.
    OtherProgramHold other(held);
    ASSERT_TRUE(other.held());
    dialogs.pickFile(held);
    FileOpenDatabase(host, dc);
    EXPECT_EQ(dc.dataSource(), held);
    EXPECT_EQ(host.titles, 1);
    // One databookConnected call, with true for a check put off.
    EXPECT_EQ(host.connected, QList<bool>{true});
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(
        QStringLiteral("The Databook %1 was not opened: another program %2").arg(held, other.namedAs())))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("Fieldferry opens it once the other program has let go "
                                                              "of it, and says so; a save, a look-up or a search "
                                                              "meanwhile waits for it again.")))
        << dialogs.messages()[0].toStdString();
}

TEST_F(DatabookFiles, NewDatabaseMakesADatabookAndAsksBeforeReplacingOne)
{
    // The proposed file name is taken from this report path: its base name, upper-cased and
    // without extension, gives "SMITH-12".
    host.reportPath = QStringLiteral("/home/ann/Reports/Smith-12.rpt");
    const QString made = root.file(QStringLiteral("Export/Smith.mdb"));
    dialogs.pickFile(made);
    FileNewDatabase(host, dc);
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Create a New Database"));
    EXPECT_EQ(dialogs.fileRequests()[0].fileName, QStringLiteral("SMITH-12"));
    EXPECT_EQ(dialogs.fileRequests()[0].folder, gZolt700ExportDir + QLatin1Char('/'));
    EXPECT_EQ(dc.dataSource(), made);
    EXPECT_EQ(host.titles, 1);
    dc.Refresh();
    // The second field is CENTRALKEY, the template's layout, showing the new file was written and
    // connected.
    EXPECT_EQ(dc.recordset().field(1).name, QStringLiteral("CENTRALKEY"));

    // An existing Databook is replaced only on Yes.
    const QByteArray before = bytes(current);
    // Answering No to the overwrite question must keep both the file's bytes and the connection on
    // made.
    dialogs.pickFile(current).answer(Answer::No);
    FileNewDatabase(host, dc);
    EXPECT_EQ(bytes(current), before);
    EXPECT_EQ(dc.dataSource(), made);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Overwrite ") + current);

    // An empty file counts as absent; the template's own content is copied.
    gZolt700AppDir = root.file(QStringLiteral("ZOLT700/"));
    QDir().mkpath(gZolt700AppDir);
    {
        // The extra SITEMARK table marks this template, so finding it in the new file proves the
        // template was copied rather than the built-in schema written.
        WriteDatabookTemplate(DatabookTemplatePath());
        DbConnection db;
        db.openFile(DatabookTemplatePath());
        db.exec(QStringLiteral("CREATE TABLE SITEMARK (X INTEGER)"));
    }
    // An empty file raises no overwrite question, and with no report path the proposed name is
    // empty.
    const QString empty = root.write(QStringLiteral("Export/empty.mdb"), QByteArray());
    host.reportPath.clear();
    dialogs.clear();
    dialogs.pickFile(empty);
    FileNewDatabase(host, dc);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(dialogs.fileRequests().last().fileName, QString());
    DbConnection db;
    db.openFile(empty);
    EXPECT_TRUE(db.tables().contains(QStringLiteral("SITEMARK")));
    EXPECT_EQ(dc.dataSource(), empty);

    // A folder that is not there: told, and nothing connected.
    dialogs.clear();
    // The folder does not exist, so creation fails with one message and dc stays on the previous
    // file.
    dialogs.pickFile(root.file(QStringLiteral("nowhere/new.mdb")));
    FileNewDatabase(host, dc);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("could not be created")));
    EXPECT_EQ(dc.dataSource(), empty);
    // Every scripted answer was consumed, so no question went unasked.
    EXPECT_TRUE(dialogs.allAnswered());
}

// A Databook this build makes is marked as built under today's folding of
// its keys, from the built-in schema or from a template an older version
// wrote: its first opening has nothing to rebuild.
TEST_F(DatabookFiles, ANewDatabookIsMarkedWithTodaysFoldingOfItsKeys)
{
    // Marked means user_version equals kNoCaseFolding, the file passes its integrity check and a
    // rebuild reports its indexes as already current.
    const auto expectMarked = [](const QString& path) {
        DbConnection db;
        db.openFile(path);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), kNoCaseFolding);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(RebuildNoCaseIndexes(db).outcome, NoCaseRebuild::Current);
    };
    const QString fromSchema = root.file(QStringLiteral("Export/schema.mdb"));
    ASSERT_TRUE(CreateDatabookFile(fromSchema));
    expectMarked(fromSchema);
    expectMarked(current);

    gZolt700AppDir = root.file(QStringLiteral("ZOLT700/"));
    QDir().mkpath(gZolt700AppDir);
    // A template written under an older folding; the copy made from it must still be marked
    // current, while the template's own bytes stay unchanged and no dialog text appears.
    WriteOlderDatabook(DatabookTemplatePath(), OlderFolding::CapitalSharpSAsSharpS,
                       {QString::fromUtf8("9 GROẞE STRASSE"), QStringLiteral("9 GROTTO WAY"), QStringLiteral("9 GROU LANE")});
    const QByteArray olderTemplate = bytes(DatabookTemplatePath());
    const QString fromTemplate = root.file(QStringLiteral("Export/template.mdb"));
    ASSERT_TRUE(CreateDatabookFile(fromTemplate));
    expectMarked(fromTemplate);
    EXPECT_EQ(bytes(DatabookTemplatePath()), olderTemplate);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}
