/*
 * Tests the upkeep around a Databook. It covers the address helpers used when old neighbourhood
 * text is moved into new fields, and how the target path follows the vendor setting and ini files.
 * It runs Check4NewListingFields on older, new, empty and foreign databases on each engine, and
 * compares the server schema with the file's. It also checks that indexes comparing keys without
 * case are rebuilt, and what is said when a server cannot be reached. Settings live in g-prefixed
 * globals, which the tests touching them clear with ResetDatabookGlobals at start and end.
 */
#include "common/settings_files.h"
#include "databook/ado_fields.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/nocase_collation.h"
#include "databook_engines.h"
#include "older_databook.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ff;
using namespace ff::test;

// The city is the text before the first comma, and a line without one leaves all three empty. The
// state is kept only when the dot-free word is a valid state code. The zip is cut and padded as
// ReturnProperZip below does.
TEST(DatabookAddressParts, CityStateAndZipAsTheOldNeighbourhoodTextHoldsThem)
{
    struct Case {
        const char* text;
        const char* city;
        const char* state;
        const char* zip;
    };
    const Case cases[] = {
        {"Springfield, IL 62701", "Springfield", "IL", "62701"},
        {"Dover, DE, 19901-1234", "Dover", "DE", "19901"},
        {"Dover, Del 19901", "Dover", "", "19901"},       // no state code
        {"Dover, D.E. 19901", "Dover", "DE", "19901"},    // dots dropped
        {"Springfield", "", "", ""},                      // no comma: nothing
        {"Reno, NV", "Reno", "NV", ""},
        {"Reno, 89501", "Reno", "", "89501"},
        {"Reno, 89501-0001", "Reno", "", "89501"},
        {"Reno, Nevada", "Reno", "", ""},
        {"Boise, Ida 8370A", "Boise", "", "08370"},       // no code; four digits padded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The outputs start as "x" to prove that every call overwrites all three, even with the
        // empty string.
        QString city = QStringLiteral("x"), state = QStringLiteral("x"), zip = QStringLiteral("x");
        GetFULLCityStateZIP(QString::fromLatin1(c.text), city, state, zip);
        EXPECT_EQ(city, QString::fromLatin1(c.city));
        EXPECT_EQ(state, QString::fromLatin1(c.state));
        EXPECT_EQ(zip, QString::fromLatin1(c.zip));
    }

    // The first five characters are kept. Four digits followed by a letter are padded on the left,
    // so 6270A gives 06270. Letters, three digits or 00000 give empty text.
    const std::pair<const char*, const char*> zips[] = {
        {"62701-1234", "62701"}, {"6270A", "06270"}, {"ABCDE", ""}, {"627", ""}, {"00000", ""}};
    for (const auto& [text, zip] : zips)
        EXPECT_EQ(ReturnProperZip(QString::fromLatin1(text)), QString::fromLatin1(zip)) << text;

    // The code must be two letters exactly, in either case, with no blanks, and must be a real
    // state; XX and "L," are refused.
    for (const char* yes : {"me", "NV", "dc", "WY"})
        EXPECT_TRUE(IsValidState(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"IL ", " IL", "ILL", "XX", "", "L,"})
        EXPECT_FALSE(IsValidState(QString::fromLatin1(no))) << no;
}

// SetTargetDatabase fills gTargetDir, gTargetDataFile and gTargetTable. One vendor uses fixed file
// and table names under a folder that may not be known yet. The others read DATADIR, DATAFILE and
// TABLE from the [DIRECTORIES] section of the ini at gZolt700IniPath.
TEST(DatabookTarget, VendorsNameTheirDatabooks)
{
    TempDriveRoot root;
    ResetDatabookGlobals();
    RecordingHost host;
    gZolt700IniPath = root.write(QStringLiteral("Appraise/zolt700.ini"),
                                 "[DIRECTORIES]\nDATADIR=/comps/data\nDATAFILE=Comps2024.mdb\nTABLE=COMPS\n");

    SetTargetDatabase(kClickForms); // before the ClickForms folder is known
    EXPECT_EQ(gTargetDir, QString());
    EXPECT_EQ(gTargetDataFile, QStringLiteral("comparables.mdb"));
    EXPECT_EQ(gTargetTable, QStringLiteral("comps"));
    // With no folder known yet, the path is the bare file name.
    EXPECT_EQ(TargetDatabookPath(), QStringLiteral("comparables.mdb"));

    SetTargetDatabase(kMakersDatabook);
    EXPECT_EQ(TargetDatabookPath(), QStringLiteral("/comps/data/Comps2024.mdb"));
    // Vendor 2 reads the same ini and gets the same file name.
    SetTargetDatabase(2);
    EXPECT_EQ(gTargetDataFile, QStringLiteral("Comps2024.mdb"));

    gZolt700IniPath = root.write(QStringLiteral("Appraise/zolt700.ini"), "[OTHER]\nX=1\n");
    // An ini without [DIRECTORIES] leaves all three globals empty.
    SetTargetDatabase(kMakersDatabook);
    EXPECT_TRUE(gTargetDir.isEmpty() && gTargetDataFile.isEmpty() && gTargetTable.isEmpty());

    // host.ticks records the two menu check marks. Vendor 2 leaves them as preset, while the
    // fixed-name vendor clears the first and keeps the second.
    host.ticks = {true, true};
    CheckTargetMenu(host, 2);
    EXPECT_EQ(host.ticks, std::make_pair(true, true));
    CheckTargetMenu(host, kClickForms);
    EXPECT_EQ(host.ticks, std::make_pair(false, true));

    // The Setup menu's choice holds for the run and for the settings form.
    gSettingsIniPath = root.write(QStringLiteral("Appraise/fferry.ini"), "[VENDOR]\nKMB=1\nBRADFORD=0\n");
    // With KMB=1 under [VENDOR], GetTargetVendor gives the ini-reading vendor.
    EXPECT_EQ(GetTargetVendor(), kMakersDatabook);
    gClickFormsDir = QStringLiteral("/home/ann/ClickForms/Databases/");
    // The choice goes into gTargetVendor and the menu ticks, and the fixed-name path now sits
    // under the folder global set just above.
    ChooseTargetVendor(host, kClickForms);
    EXPECT_EQ(gTargetVendor, kClickForms);
    EXPECT_EQ(host.ticks, std::make_pair(false, true));
    EXPECT_EQ(TargetDatabookPath(), QStringLiteral("/home/ann/ClickForms/Databases/comparables.mdb"));
    EXPECT_EQ(GetTargetVendor(), kClickForms);
    SetTargetVendorReader([] { return 0; }); // the loaded settings form answers
    // Once a reader is set, its answer wins over the remembered choice, and 0 gives the
    // ini-reading vendor.
    EXPECT_EQ(GetTargetVendor(), kMakersDatabook);

    // Both groups of globals are cleared, so later tests start without this test's paths and
    // vendor.
    ResetDatabookGlobals();
    ResetSettingsFileGlobals();
}

namespace {

// A Databook of an older version: no listing fields yet.
const QList<ColumnSpec> kOldComps = {
    {QStringLiteral("FRONT"), QStringLiteral("TEXT(255)")},     {QStringLiteral("CENTRALKEY"), QStringLiteral("TEXT(255)")},
    {QStringLiteral("ADDRESS"), QStringLiteral("TEXT(255)")},   {QStringLiteral("ADDRESS2"), QStringLiteral("TEXT(255)")},
    {QStringLiteral("CITY"), QStringLiteral("TEXT(50)")},       {QStringLiteral("ST"), QStringLiteral("TEXT(2)")},
    {QStringLiteral("ZIP"), QStringLiteral("TEXT(10)")},        {QStringLiteral("NEIGHBORHD"), QStringLiteral("TEXT(255)")},
    {QStringLiteral("CONTRKDATE"), QStringLiteral("DATE")},     {QStringLiteral("OTHERAREA1"), QStringLiteral("TEXT(100)")},
    {QStringLiteral("ERCFINAL"), QStringLiteral("TEXT(50)")},   {QStringLiteral("SALEDATE"), QStringLiteral("DATE")}};

// Inserts one row into the old table, binding values in kOldComps order, so values may hold no
// more entries than kOldComps. The text <null> binds a NULL, which leaves a date unset.
void AddOldRecord(const QString& source, const QStringList& values)
{
    DbConnection db;
    db.openDataSource(source);
    QStringList names, marks;
    QVariantList bound;
    for (int i = 0; i < values.size(); ++i) {
        names << DbConnection::quoted(kOldComps[i].first);
        marks << QStringLiteral("?");
        bound << (values[i] == u"<null>" ? QVariant() : QVariant(values[i]));
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS"))), names.join(QLatin1Char(',')),
                     marks.join(QLatin1Char(','))),
            bound);
}

} // namespace

using DatabookUpgrade = OnEachEngine;
// Each TEST_P of DatabookUpgrade runs on SQLite and on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, DatabookUpgrade, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(DatabookUpgrade, AnOlderDatabookGetsTheListingFieldsWithItsValuesCarriedOver)
{
    const QString book = newDatabase();
    createTable(book, QStringLiteral("COMPS"), kOldComps);
    //                     FRONT CENTRALKEY ADDRESS ADDRESS2 CITY ST ZIP NEIGHBORHD CONTRKDATE OTHERAREA1 ERCFINAL SALEDATE
    AddOldRecord(book, {"", "A", "1 A St", "", "", "", "", "Springfield, IL 62701", "<null>", "$189,900", "185000", "2004-03-07"});
    AddOldRecord(book, {"", "B", "2 B St", "", "", "", "", "Oak Hills", "2004-03-07", "", "", "<null>"});
    AddOldRecord(book, {"", "C", "3 C St", "Apt 4", "Dover", "DE", "19901", "Dover, DE 19901", "<null>", "abc", "", "<null>"});

    DataControl dc;
    connect(dc, book);
    // ASSERT, because the reads below need the new columns. The two messages announce and confirm
    // the upgrade.
    ASSERT_TRUE(Check4NewListingFields(dc));
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("New Listing Fields will be added to your database for compatibility."),
                                               QStringLiteral("The New Listing Fields were added successfully.")}));

    DataControl rec;
    connect(rec, book);
    // Selects the one record with the given key and refreshes before each read, so every value
    // comes from that record.
    const auto field = [&](const char* key, const char* name) {
        rec.setRecordSource(RecordSource::all(QStringLiteral("COMPS")).filter(QStringLiteral("CENTRALKEY"), QString::fromLatin1(key)));
        rec.Refresh();
        return AdoGetTextByFieldName(rec, QString::fromLatin1(name));
    };
    // Record A's neighbourhood held a whole city line and its address fields were empty. The line
    // moves to ADDRESS2 and is split into city, state and zip, and NEIGHBORHD is cleared.
    // "$189,900" from OTHERAREA1 becomes ORIGLISTPRICE 189900, ERCFINAL becomes LASTLISTPRICE, and
    // a Null contract date becomes 1/1/1900.
    EXPECT_EQ(field("A", "ADDRESS2"), QStringLiteral("Springfield, IL 62701"));
    EXPECT_EQ(field("A", "CITY"), QStringLiteral("Springfield"));
    EXPECT_EQ(field("A", "ST"), QStringLiteral("IL"));
    EXPECT_EQ(field("A", "ZIP"), QStringLiteral("62701"));
    EXPECT_EQ(field("A", "NEIGHBORHD"), QString());
    EXPECT_EQ(field("A", "ORIGLISTPRICE"), QStringLiteral("189900"));
    EXPECT_EQ(field("A", "LASTLISTPRICE"), QStringLiteral("185000"));
    EXPECT_EQ(adogetfieldDate(rec, QStringLiteral("LASTLISTDATE")), QDate(1900, 1, 1));
    // A plain name fills the second line and stays where it was.
    EXPECT_EQ(field("B", "ADDRESS2"), QStringLiteral("Oak Hills"));
    EXPECT_EQ(field("B", "NEIGHBORHD"), QStringLiteral("Oak Hills"));
    // B's contract date carries over as its last list date, and its empty OTHERAREA1 gives a price
    // of 0.
    EXPECT_EQ(field("B", "LASTLISTDATE"), QStringLiteral("03/07/2004"));
    EXPECT_EQ(field("B", "ORIGLISTPRICE"), QStringLiteral("0"));
    // Its text copied nowhere (the second line was taken): it is kept.
    EXPECT_EQ(field("C", "ADDRESS2"), QStringLiteral("Apt 4"));
    EXPECT_EQ(field("C", "NEIGHBORHD"), QStringLiteral("Dover, DE 19901"));

    // Done once: a second check changes nothing and says nothing.
    const QStringList upgraded = dump(book);
    dialogs.clear();
    DataControl again;
    connect(again, book);
    EXPECT_TRUE(Check4NewListingFields(again));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(dump(book), upgraded);
}

TEST_P(DatabookUpgrade, ADatabookWithoutItsKeyIsRefusedAndLeftAsItWas)
{
    const QString book = newDatabase();
    QList<ColumnSpec> noKey = kOldComps;
    // Index 1 of kOldComps is CENTRALKEY.
    noKey.removeAt(1);
    createTable(book, QStringLiteral("COMPS"), noKey);
    const QStringList before = dump(book);

    DataControl dc;
    connect(dc, book);
    EXPECT_FALSE(Check4NewListingFields(dc));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The one message names the missing field and the file's name, and neither the rows nor the
    // column count change.
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("A required field 'CentralKey' in '")));
    EXPECT_TRUE(dialogs.messages()[0].contains(book.section(QLatin1Char('/'), -1)));
    EXPECT_EQ(dump(book), before);
    DbConnection db;
    db.openDataSource(book);
    EXPECT_EQ(db.columns(db.resolveTable(QStringLiteral("COMPS"))).size(), noKey.size());
}

TEST_P(DatabookUpgrade, TheNewDatabookSchemaNeedsNoUpgrade)
{
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    EXPECT_TRUE(Check4NewListingFields(dc));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(DatabookUpgrade, AnEmptyServerDatabaseBecomesADatabookAndNoOtherIsChanged)
{
    // On PostgreSQL an empty database is made into a Databook and the check succeeds. On SQLite
    // the empty file is refused. Either way exactly one message is shown.
    const bool server = GetParam() == Engine::Postgres;
    const QString empty = newDatabase();
    {
        // Scoped so that this DataControl is gone before the database is opened again to list its
        // tables.
        DataControl dc;
        connect(dc, empty);
        EXPECT_EQ(Check4NewListingFields(dc), server);
    }
    ASSERT_EQ(dialogs.messages().size(), 1);
    DbConnection db;
    db.openDataSource(empty);
    if (server) {
        EXPECT_EQ(dialogs.messages()[0], QStringLiteral("The empty database '%1' is now a Databook.").arg(empty));
        EXPECT_EQ(db.tables(), QStringList{QStringLiteral("COMPS")});
        // Made once: the next check finds a Databook and says nothing.
        dialogs.clear();
        DataControl again;
        connect(again, empty);
        EXPECT_TRUE(Check4NewListingFields(again));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    } else {
        // An empty file is no Databook; File, New Database makes one.
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("A required field 'CentralKey' in '")));
        EXPECT_TRUE(db.tables().isEmpty());
    }

    // A database that holds another program's tables is left as it is.
    const QString other = newDatabase();
    // Its only table, ORDERS, must still be its only table after the refused check.
    createTable(other, QStringLiteral("ORDERS"), {{QStringLiteral("ID"), QStringLiteral("LONG")}});
    dialogs.clear();
    DataControl dc;
    connect(dc, other);
    EXPECT_FALSE(Check4NewListingFields(dc));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("A required field 'CentralKey' in '")));
    DbConnection otherDb;
    otherDb.openDataSource(other);
    EXPECT_EQ(otherDb.tables(), QStringList{QStringLiteral("ORDERS")});
}

// The server's schema makes the file's table: the same fields in the same
// order with the same kinds and sizes, and keys that compare without case
// for every letter, accents kept apart.
TEST(DatabookServerSchema, MakesTheFilesTableWithKeysComparedWithoutCase)
{
    ScriptedDialogs dialogs;
    PostgresTestServer* server = PostgresTestServer::instance();
    // Skips when no PostgreSQL test server can be had, and gives the reason.
    if (!server)
        GTEST_SKIP() << PostgresTestServer::unavailableReason().toStdString();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("comps.mdb"));
    WriteDatabookTemplate(file);
    const QString source = server->createDatabase(QStringLiteral("schema_pair"));
    DbConnection onServer, onFile;
    onServer.openDataSource(source);
    WriteDatabookSchema(onServer);
    onFile.openFile(file);
    // Lists each column as name, type and defined size in table order, so the comparison checks
    // order as well as kind and size.
    const auto shape = [](DbConnection& db) {
        QStringList out;
        for (const ColumnInfo& c : db.columns(db.resolveTable(QStringLiteral("COMPS"))))
            out << QStringLiteral("%1 %2 %3").arg(c.name).arg(c.type).arg(c.definedSize);
        return out;
    };
    EXPECT_EQ(shape(onServer), shape(onFile));
    EXPECT_EQ(shape(onServer).size(), 67);

    onServer.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\", \"CITY\") VALUES (?, ?)"),
                  {QStringLiteral("12 RUE DE L'ÉLAN"), QStringLiteral("Montréal")});
    const struct {
        const char* column;
        const char* value;
        int found;
    } keys[] = {{"CENTRALKEY", "12 rue de l'élan", 1}, {"CENTRALKEY", "12 Rue De L'Élan", 1},
                {"CENTRALKEY", "12 RUE DE L'ELAN", 0}, {"CITY", "MONTRÉAL", 1}, {"CITY", "montreal", 0}};
    // A plain = on the server ignores case, so É matches é, but removing the accent changes the
    // letter: ELAN and montreal find nothing.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.value);
        // A plain comparison, as another program of the office would write it.
        EXPECT_EQ(onServer.scalar(QStringLiteral("SELECT COUNT(*) FROM \"COMPS\" WHERE %1 = ?")
                                      .arg(DbConnection::quoted(QLatin1String(k.column))),
                                  {QString::fromUtf8(k.value)}).toInt(),
                  k.found);
    }
}

// The template path lies under gZolt700AppDir. Template and book start as the same three-column
// COMPS table, and one check of the book upgrades the template too. The template adds no messages
// to the book's two.
TEST(DatabookTemplate, IsUpgradedInTheSamePassAsADatabook)
{
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    ResetDatabookGlobals();
    gZolt700AppDir = root.file(QStringLiteral("ZOLT700"));
    QDir().mkpath(gZolt700AppDir);
    const QString tpl = DatabookTemplatePath();
    const QString book = root.file(QStringLiteral("old.mdb"));
    for (const QString& path : {tpl, book}) {
        DbConnection db;
        db.createFile(path);
        db.exec(QStringLiteral("CREATE TABLE COMPS (FRONT VARCHAR(10), CENTRALKEY VARCHAR(255), OTHERAREA1 VARCHAR(10))"));
    }
    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(dc));
    DbConnection db;
    db.openFile(tpl);
    QStringList names;
    for (const ColumnInfo& c : db.columns(QStringLiteral("COMPS")))
        names << c.name;
    EXPECT_TRUE(names.contains(QStringLiteral("ORIGLISTPRICE"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("LISTCANCELDATE")));
    EXPECT_EQ(dialogs.messages().size(), 2); // the template's upgrade says nothing
    ResetDatabookGlobals();
}


// A Databook file written before "ẞ" folded as "ss" keeps every record
// found: its first check rebuilds the indexes that compare keys without
// case, once, so a key stands where today's folding looks for it.
TEST(DatabookFileOfAnOlderBuild, KeepsEveryKeyFoundAndItsIndexesSound)
{
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    ResetDatabookGlobals();
    // Keys about the one that moves, so a look-up walks past where it was.
    const QStringList keys{QStringLiteral("GROSSE STRASSE 8"), QStringLiteral("GROSSE STRASSE 9"),
                           QStringLiteral("GROT 1"),           QStringLiteral("GROU 2"),
                           QString::fromUtf8("GROẞE STRAẞE 7"), QString::fromUtf8("12 RUE DE L'ÉCOLE"),
                           QStringLiteral("HAMMER 3")};
    // Each pass writes a fresh older file in one of the two older foldings. The first check must
    // rebuild silently, leave integrity_check at ok and set user_version to kNoCaseFolding.
    for (const OlderFolding folding : {OlderFolding::EnginesOwn, OlderFolding::CapitalSharpSAsSharpS}) {
        SCOPED_TRACE(folding == OlderFolding::EnginesOwn ? "the engine's own" : "capital sharp s as sharp s");
        dialogs.clear();
        QTemporaryDir dir;
        const QString book = dir.filePath(QStringLiteral("older.mdb"));
        WriteOlderDatabook(book, folding, keys);

        DataControl dc;
        Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
        ASSERT_TRUE(Check4NewListingFields(dc));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        {
            DbConnection db;
            db.openFile(book);
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), kNoCaseFolding);
        }
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            // Every key is looked up in lower case, so each must be found through the case-free
            // comparison, exactly once.
            SelectCompByKey(dc, key.toLower());
            EXPECT_EQ(dc.recordset().RecordCount(), 1);
        }
        // W's save of the key in another spelling finds the record and asks.
        dialogs.answer(Answer::Yes);
        // The grid row gives the key in mixed case with ß. The save must find the stored GROẞE
        // key, ask once before overwriting, and add no row.
        ASSERT_TRUE(SaveDatabookGrid(dc, FieldValueRows({{QStringLiteral("FRONT"), QString()},
                                                         {QStringLiteral("CENTRALKEY"), QString::fromUtf8("Große Straße 7")}})));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Overwrite Große Straße 7,  Are you sure?")});
        DbConnection db;
        db.openFile(book);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM COMPS")).toInt(), keys.size());
    }
    ResetDatabookGlobals();
}

// A server Databook made before its key had the index of its fold with "ß"
// as "ss" gets it at its check, with the collation nocase and without. A key
// with "ss" is looked up through it, any other key through the index on
// lower(), as before.
using ServerKeySpellingIndex = OnEachEngine;
INSTANTIATE_TEST_SUITE_P(Server, ServerKeySpellingIndex, ::testing::Values(Engine::Postgres), EngineName);

TEST_P(ServerKeySpellingIndex, ADatabookMadeBeforeGetsItAndEveryKeyIsLookedUpThroughAnIndex)
{
    // Runs on a Databook made now and on one made without the nocase collation.
    for (const QString& book : {newDatabook(), newServerDatabookWithoutNoCase()}) {
        SCOPED_TRACE(book.toStdString());
        DbConnection db;
        db.openDataSource(book);
        db.exec(QStringLiteral("SET enable_seqscan = off")); // an index wherever one serves, however few rows
        // The index the look-up of a key goes through, as the program writes it.
        const auto indexOf = [&](const char* key) {
            QVariantList values;
            QString where = db.textEquals(QStringLiteral("\"CENTRALKEY\""), QString::fromUtf8(key), values);
            for (const QVariant& v : values)
                where.replace(where.indexOf(u'?'), 1, QStringLiteral("'%1'").arg(v.toString()));
            QSqlQuery q(db.database());
            EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN SELECT * FROM \"COMPS\" WHERE ") + where)) << where.toStdString();
            QString plan;
            while (q.next())
                plan += q.value(0).toString() + QLatin1Char('\n');
            static const QRegularExpression index(QStringLiteral("\"(COMPS_CENTRALKEY\\w*)\""));
            return index.match(plan).captured(1);
        };
        // Before the drop, a plain key goes through COMPS_CENTRALKEY and a key with ß through
        // COMPS_CENTRALKEY_SS.
        EXPECT_EQ(indexOf("9 ELM ST"), QStringLiteral("COMPS_CENTRALKEY"));
        EXPECT_EQ(indexOf("1 ßßßßßßßßßß St"), QStringLiteral("COMPS_CENTRALKEY_SS"));

        // Dropping the _SS index makes the book like one made before it, so the check must
        // recreate it without a message.
        db.exec(QStringLiteral("DROP INDEX \"COMPS_CENTRALKEY_SS\""));
        DataControl dc;
        connect(dc, book);
        ASSERT_TRUE(Check4NewListingFields(dc));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        // The capital ẞ is folded too, so this key now goes through the recreated _SS index.
        EXPECT_EQ(indexOf("GROẞE STRAẞE 7"), QStringLiteral("COMPS_CENTRALKEY_SS"));
        EXPECT_EQ(indexOf("9 Elm St"), QStringLiteral("COMPS_CENTRALKEY"));
    }
}

// The target Databook on a server nothing listens on (stopped, or the
// settings name the wrong port): the start says the server is out of reach
// and names its address, not that a Databook could not be made there; W
// says the same in its own message.
TEST(ServerDatabookOutOfReach, IsToldAsOutOfReachNamingItsAddress)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        GTEST_SKIP() << "Qt's PostgreSQL driver is not installed";
    ResetDatabookGlobals();
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    // The probe listens on a port the system picks and closes when the block ends, which leaves a
    // local port with no listener.
    int port = 0;
    {
        QTcpServer probe; // a port nothing listens on once the probe goes
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const QString source = QStringLiteral("postgresql://ffadmin@127.0.0.1:%1/office").arg(port);
    const QString outOfReach = QStringLiteral("the Databook's server at 127.0.0.1:%1 is out of reach (no server "
                                              "answers there: it is not running, or not on that port).")
                                   .arg(port);
    DataControl dc;
    Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
    EXPECT_FALSE(Check4NewListingFields(dc));
    // The start's message is the out-of-reach text with a capital first letter, followed by the
    // sentence naming the Databook that was not opened.
    EXPECT_EQ(dialogs.messages(), QStringList{QLatin1Char('T') + outOfReach.mid(1)
                                              + QStringLiteral("  The Databook '%1' was not opened.").arg(source)});

    dialogs.clear();
    // A save to the same server fails. Its message names the key in upper case, repeats the
    // out-of-reach text and says the Databook was left unchanged.
    EXPECT_FALSE(SaveDatabookGrid(dc, FieldValueRows({{QStringLiteral("CENTRALKEY"), QStringLiteral("12 Elm St")}})));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The record of 12 ELM ST could not be saved: ")
                                              + outOfReach + QStringLiteral("  The Databook was left as it was.")});
    ResetDatabookGlobals();
}
