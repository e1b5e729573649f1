/*
 * Exercises the Ado-named data functions on a Databook file from the DatabookFile fixture. Covered
 * are key selection and record finding, field checks and appends, table listing, widening a
 * LayoutLink column, refusal of files that are no database, connection lifetime and the record-set
 * cursor, with the SQL text helpers at the end. Several functions take QString arguments by
 * reference and normalise them in place. The tests therefore check those arguments after each call
 * as well as the data.
 */
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/database_file.h"
#include "databook/db_errors.h"
#include "databook_fixture.h"
#include "support/scripted_dialogs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace ff;
using ff::test::DatabookFile;

namespace {

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened.
// Together with the modified time, it shows that a file was left untouched.
QByteArray Fingerprint(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Replaces the file's content with the given bytes, creating the file if needed.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

using AdoConnect = DatabookFile;

TEST_F(AdoConnect, KeyWithQuoteAndStarIsSavedAndFoundAgainWithoutCase)
{
    // Two records differ only where the first has a star. The key search below finds one record
    // only if the star is matched as a plain character.
    const QString key = QStringLiteral("O'Neil*Road");
    {
        DataControl dc;
        open(dc);
        dc.recordset().AddNew();
        AdoSetField(dc, key, QStringLiteral("ADDRESS"));
        dc.recordset().Update();
        dc.recordset().AddNew();
        AdoSetField(dc, QStringLiteral("O'NeilXRoad"), QStringLiteral("ADDRESS")); // "*" is no wildcard
        dc.recordset().Update();
    }
    DataControl dc;
    open(dc);
    // The key is given in lower case with blanks around it; finding its one record shows the key
    // is trimmed and compared without case.
    AdoSelectFieldsKey(dc, QStringLiteral("COMPS"), QStringLiteral("*"), QStringLiteral("address"),
                       QStringLiteral("  o'neil*road "));
    ASSERT_EQ(dc.recordset().RecordCount(), 1);
    EXPECT_EQ(adogetfield(dc, QStringLiteral("ADDRESS")), key);

    AdoSelectFields(dc, QStringLiteral("COMPS"), QStringLiteral("ADDRESS"), QString());
    EXPECT_EQ(dc.recordset().RecordCount(), 2); // a blank value selects everything
    // AdoFindRec also ignores case and lands on the first record, at position 0. A part of the
    // value such as O'Neil is no match and leaves the record set at eof.
    EXPECT_TRUE(AdoFindRec(dc, QStringLiteral("ADDRESS"), QStringLiteral("O'NEIL*ROAD")));
    EXPECT_EQ(dc.recordset().AbsolutePosition(), 0);
    EXPECT_FALSE(AdoFindRec(dc, QStringLiteral("ADDRESS"), QStringLiteral("O'Neil")));
    EXPECT_TRUE(dc.recordset().eof());
}

TEST_F(AdoConnect, FindOnAnEmptyRecordSetIsFalseWithoutAMessage)
{
    test::ScriptedDialogs dialogs;
    DataControl dc;
    open(dc, QStringLiteral("EMPTYONE"));
    // An empty record set, an unknown field name and a control that was never connected each give
    // false, and no dialog is shown for any of them.
    EXPECT_FALSE(AdoFindRec(dc, QStringLiteral("NAME"), QStringLiteral("x")));
    EXPECT_FALSE(AdoFindRec(dc, QStringLiteral("NOSUCH"), QStringLiteral("x")));
    DataControl never;
    EXPECT_FALSE(AdoFindRec(never, QStringLiteral("NAME"), QStringLiteral("x")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AdoConnect, FieldExistsOnEmptyTablesAndNotForUnknownNames)
{
    DataControl dc;
    open(dc, QStringLiteral("EMPTYONE"));
    QString name = QStringLiteral("  name ");
    // AdoFieldexists rewrites its argument, so "  name " becomes NAME. It works on a table with no
    // rows, so the names come from the table itself, not from a record.
    EXPECT_TRUE(AdoFieldexists(dc, name));
    EXPECT_EQ(name, QStringLiteral("NAME"));
    QString missing = QStringLiteral("COLOUR");
    EXPECT_FALSE(AdoFieldexists(dc, missing));
    DataControl full;
    openOnNewRecord(full);
    QString street = QStringLiteral("street");
    EXPECT_TRUE(AdoFieldexists(full, street));
    EXPECT_FALSE(AdoFieldexists(full, missing));
}

TEST_F(AdoConnect, AppendFieldAddsOnceAndLeavesAnExistingColumnAlone)
{
    // Reads the CREATE text SQLite keeps for COMPS, so any change to the table's columns shows up
    // as a changed text.
    const auto schema = [&] {
        DbConnection db;
        db.openFile(path);
        return db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='COMPS'")).toString();
    };
    const QString before = schema();
    QString table = QStringLiteral(" comps "), field = QStringLiteral("street"), type = QStringLiteral("text(200)");
    // The street column already exists, so the table is left as it was. Table and type are still
    // normalised in place: " comps " to COMPS and text(200) to TEXT(200).
    AdoAppendField(path, table, field, type);
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(table, QStringLiteral("COMPS"));
    EXPECT_EQ(type, QStringLiteral("TEXT(200)"));

    // A name or type carrying SQL after a closing bracket must change nothing; the schema text
    // after both calls equals the one before.
    QString bad = QStringLiteral("X); DROP TABLE COMPS; --");
    AdoAppendField(path, table, bad, type);
    QString badType = QStringLiteral("TEXT(10)); DROP TABLE COMPS; --");
    QString other = QStringLiteral("OTHER");
    AdoAppendField(path, table, other, badType);
    EXPECT_EQ(schema(), before);

    QString listing = QStringLiteral("ListingAgent");
    AdoAppendField(path, table, listing, type);
    DataControl dc;
    open(dc);
    EXPECT_EQ(AdoGetSize(dc, QStringLiteral("LISTINGAGENT")), 200);

    // The second call names the same field in another case with size 10. The size stays 80, so a
    // field is added once however its name is cased.
    AdoDbAppendFieldProperties(path, QStringLiteral("COMPS"), QStringLiteral("Remarks2"), 80);
    AdoDbAppendFieldProperties(path, QStringLiteral("COMPS"), QStringLiteral("REMARKS2"), 10);
    dc.Refresh();
    EXPECT_EQ(AdoGetSize(dc, QStringLiteral("Remarks2")), 80);
}

TEST_F(AdoConnect, ListTablesShowsUserTablesOnly)
{
    {
        DbConnection db;
        db.openFile(path);
        db.exec(QStringLiteral("CREATE TABLE MSysNavPaneGroups (x INTEGER)"));
        db.exec(QStringLiteral("CREATE TABLE MSysObjects (x INTEGER)"));
        // AUTOINCREMENT makes SQLite create sqlite_sequence. That table is absent from the
        // expected list while the MSys tables are kept, so only SQLite's own tables are left out.
        db.exec(QStringLiteral("CREATE TABLE AUTOKEYS (id INTEGER PRIMARY KEY AUTOINCREMENT)"));
    }
    QStringList list{QStringLiteral("kept")};
    // A blank path and a missing file leave the list as it was; a real file replaces it, so kept
    // is gone afterwards.
    ListTables(QStringLiteral("  "), list);
    ListTables(dir.filePath(QStringLiteral("missing.mdb")), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")});
    ListTables(path, list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("COMPS"), QStringLiteral("EMPTYONE"),
                                 QStringLiteral("MSysNavPaneGroups"), QStringLiteral("AUTOKEYS")}));
}

TEST_F(AdoConnect, WidenWebsiteKeepsTheRows)
{
    const QString link = dir.filePath(QStringLiteral("LayoutLink.mdb"));
    {
        DbConnection db;
        db.createFile(link);
        db.exec(QStringLiteral("CREATE TABLE LayoutLink (WebSite VARCHAR(50) COLLATE NOCASE NOT NULL,"
                               " LayoutFiles TEXT)"));
        db.exec(QStringLiteral("CREATE UNIQUE INDEX LayoutLinkSite ON LayoutLink (WebSite)"));
        db.exec(QStringLiteral("INSERT INTO LayoutLink VALUES (?, ?)"),
                {QStringLiteral("WWW.EXAMPLE.COM"), QStringLiteral("example.mdb")});
    }
    // The WebSite column starts with length 50 and a unique index. After widening, its size reads
    // 255 and the row is still found by a padded lower-case site. The index still exists and no
    // other table is left in the file.
    WidenLayoutLinkWebsite(link);
    DataControl dc;
    dc.setConnectionString(JetConnectionText(link));
    AdoSelectLayoutLink(dc, QStringLiteral("  www.example.com "));
    ASSERT_EQ(dc.recordset().RecordCount(), 1);
    EXPECT_EQ(AdoGetSize(dc, QStringLiteral("WebSite")), 255);
    EXPECT_EQ(adogetfield(dc, QStringLiteral("LayoutFiles")), QStringLiteral("example.mdb"));
    dc.Close();
    DbConnection db;
    db.openFile(link);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='LayoutLinkSite'")).toInt(), 1);
    EXPECT_EQ(db.tables(), QStringList{QStringLiteral("LayoutLink")});
}

TEST_F(AdoConnect, AFileThatIsNoDatabaseIsNamedAndLeftUnchanged)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // 64 zero bytes with the text "Standard Jet DB" from offset 4. Together with a comma-separated
    // text and an empty file, this gives three files the code must refuse as no database.
    QByteArray access(64, '\0');
    access.replace(4, 15, "Standard Jet DB");
    const Case cases[] = {
        {"x.mdb", QByteArray("ADDRESS,PRICE\n1 Main St,100000\n")},
        {"access.mdb", access},
        {"empty.mdb", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        WriteFile(file, c.bytes);
        const QByteArray before = Fingerprint(file);
        const QDateTime modified = QFileInfo(file).lastModified();

        DataControl dc;
        // Connecting only stores the folder and file name. The error comes on selecting and must
        // carry UnrecognizedFormat and the path in native separators.
        Adoconnect(dc, dir.path() + QLatin1Char('/'), QString::fromLatin1(c.name), QStringLiteral("COMPS"));
        try {
            AdoSelectFields(dc, QStringLiteral("COMPS"), QStringLiteral("*"), QStringLiteral("x"));
            FAIL() << "opening must fail";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), dberr::UnrecognizedFormat);
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(file))) << e.description().toStdString();
        }
        test::ScriptedDialogs dialogs;
        QStringList list;
        ListTables(file, list);
        QString t = QStringLiteral("COMPS"), f = QStringLiteral("NEWCOL"), ty = QStringLiteral("LONG");
        AdoAppendField(file, t, f, ty);
        WidenLayoutLinkWebsite(file);
        // Listing, appending and widening each show one message, three in all, and the first one
        // names the file.
        ASSERT_EQ(dialogs.messages().size(), 3);
        EXPECT_TRUE(dialogs.messages()[0].contains(QDir::toNativeSeparators(file)));

        // Contents and modified time are unchanged, and SQLite's -journal and -wal side files were
        // never made.
        EXPECT_EQ(Fingerprint(file), before);
        EXPECT_EQ(QFileInfo(file).lastModified(), modified);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    }
}

TEST_F(AdoConnect, MissingFileIsNotCreated)
{
    const QString file = dir.filePath(QStringLiteral("none.mdb"));
    DataControl dc;
    dc.setConnectionString(JetConnectionText(file));
    dc.setRecordSource(RecordSource::all(QStringLiteral("COMPS")));
    // Refresh must fail and must not create the file, which an SQLite open does by default for a
    // missing path.
    EXPECT_THROW(dc.Refresh(), AppError);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(AdoConnect, ControlsOpenSideBySideAndRemoveTheirConnectionsOnClose)
{
    const QStringList before = QSqlDatabase::connectionNames();
    {
        DataControl a, b;
        open(a);
        open(b, QStringLiteral("EMPTYONE"));
        // Each control holds its own named connection, two more than before.
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);
        a.recordset().AddNew();
        a.recordset().setValue(QStringLiteral("ADDRESS"), QStringLiteral("2 Side St"));
        a.recordset().Update();
        // Closing b removes its connection while a keeps working. Leaving the block removes a's
        // connection too, restoring the exact list from before.
        b.Close();
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
        EXPECT_EQ(adogetfield(a, QStringLiteral("ADDRESS")), QStringLiteral("2 Side St"));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(AdoConnect, RecordSetCursorAndEditing)
{
    DataControl dc;
    open(dc);
    Recordset& rs = dc.recordset();
    EXPECT_TRUE(rs.eof());
    for (const char* a : {"1 A St", "2 B St", "3 C St"}) {
        rs.AddNew();
        rs.setValue(QStringLiteral("ADDRESS"), QString::fromLatin1(a));
        rs.Update();
    }
    AdoGotoTop(dc);
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveNext();
    rs.setValue(QStringLiteral("ROOMS"), 5);
    // Moving on from the second record saves the ROOMS edit made there; the later find reads 5
    // back from the file.
    rs.MoveNext(); // moving on saves the edit
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    // Past the last record, reading a field raises an AppError instead of returning a value.
    EXPECT_THROW(rs.value(QStringLiteral("ADDRESS")), AppError);
    dc.Refresh(); // a new record set: the old one is gone
    ASSERT_TRUE(AdoFindRec(dc, QStringLiteral("ADDRESS"), QStringLiteral("2 b st")));
    EXPECT_EQ(adogetfieldInteger(dc, QStringLiteral("ROOMS")), 5);
    dc.recordset().Delete();
    // After Delete, a Refresh sees two records left.
    dc.Refresh();
    EXPECT_EQ(dc.recordset().RecordCount(), 2);
    dc.setRecordSource(RecordSource::all(QStringLiteral("NOPE")));
    try {
        dc.Refresh();
        FAIL() << "no such table";
    } catch (const AppError& e) {
        // An unknown table in the record source is reported as TableNotFound on Refresh.
        EXPECT_EQ(e.number(), dberr::TableNotFound);
    }
}

TEST(SqlTexts, TableNameAndDataSource)
{
    QString withWhere = QStringLiteral("Select * from Comps Where Address = 'x'");
    // SqlTableName upper-cases its argument in place and returns the word after FROM. When a WHERE
    // follows, the blank after COMPS stays on; the trailing blanks of a plain query are trimmed.
    EXPECT_EQ(SqlTableName(withWhere), QStringLiteral("COMPS "));
    EXPECT_EQ(withWhere, QStringLiteral("SELECT * FROM COMPS WHERE ADDRESS = 'X'"));
    QString plain = QStringLiteral("select * from  comps  ");
    EXPECT_EQ(SqlTableName(plain), QStringLiteral("COMPS"));
    // AdoGetDataSourceFromConnection returns the Data Source in upper case, whatever the provider
    // text. DataSourceOfConnection keeps the path's case.
    EXPECT_EQ(AdoGetDataSourceFromConnection(
                  QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Comps.mdb")),
              QStringLiteral("/DATA/COMPS.MDB"));
    EXPECT_EQ(AdoGetDataSourceFromConnection(JetConnectionText(QStringLiteral("/a/b.mdb"))),
              QStringLiteral("/A/B.MDB"));
    EXPECT_EQ(DataSourceOfConnection(JetConnectionText(QStringLiteral("/a/Mixed Case.mdb"))),
              QStringLiteral("/a/Mixed Case.mdb"));
}
