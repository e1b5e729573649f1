#include "databook/ado_fields.h"
#include "databook/databook_save.h"
#include "databook_engines.h"
#include "support/mounted_folder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace ff;
using namespace ff::test;

namespace {

// The Databook grid of a listing page, in the Databook's field order.
FieldValueRows ListingRows(const QString& key)
{
    return FieldValueRows({{QStringLiteral("FRONT"), QString()},
                           {QStringLiteral("CENTRALKEY"), key},
                           {QStringLiteral("ADDRESS"), QStringLiteral("12 Elm St")},
                           {QStringLiteral("CITY"), QStringLiteral("Dover")},
                           {QStringLiteral("ST"), QStringLiteral("DE")},
                           {QStringLiteral("SELLINGPR"), QStringLiteral("$250,000")},
                           {QStringLiteral("SALEDATE"), QStringLiteral("3/7/2004")},
                           {QStringLiteral("BEDROOM"), QStringLiteral("3")},
                           {QStringLiteral("GLA"), QStringLiteral("1,850.5")},
                           {QStringLiteral("NOTES"), QStringLiteral("Corner lot, new roof")},
                           {QStringLiteral("NOSUCHFIELD"), QStringLiteral("ignored")}});
}

// Grid rows whose reading fails once the save has written the first rows
// in its transaction: a save that breaks off half-way. What is read before
// the save writes (the key, the values the save looks over before it asks)
// reads.
class BreakingRows final : public DatabookGridRows {
public:
    BreakingRows(const FieldValueRows& rows, DataControl& dc) : rows_(rows), dc_(dc) {}
    int rowCount() const override { return rows_.rowCount(); }
    QString fieldName(int row) const override { return rows_.fieldName(row); }
    QString valueToSave(int row) const override
    {
        if (row == 1 || dc_.connection().transactionDepth() == 0)
            return rows_.valueToSave(row);
        if (++reads_ > 1)
            throw std::runtime_error("the grid went away");
        return rows_.valueToSave(row);
    }

private:
    const FieldValueRows& rows_;
    DataControl& dc_;
    mutable int reads_ = 0;
};

QString Stored(DataControl& dc, const char* field)
{
    return AdoGetTextByFieldName(dc, QString::fromLatin1(field));
}

} // namespace

class DatabookSave : public OnEachEngine {
protected:
    void savesAndAsksBeforeOverwriting(const QString& book)
    {
        DataControl dc;
        connect(dc, book);
        FieldValueRows rows = ListingRows(QStringLiteral("  12 Elm St, Dover "));

        ASSERT_TRUE(SaveDatabookGrid(dc, rows));
        EXPECT_TRUE(dialogs.shown().isEmpty()); // a new record: no question
        EXPECT_EQ(count(book), 1);
        EXPECT_EQ(dc.recordset().RecordCount(), 1);
        EXPECT_EQ(Stored(dc, "CENTRALKEY"), QStringLiteral("12 ELM ST, DOVER"));
        EXPECT_EQ(Stored(dc, "SELLINGPR"), QStringLiteral("250000"));
        EXPECT_EQ(Stored(dc, "SALEDATE"), QStringLiteral("03/07/2004"));
        EXPECT_EQ(Stored(dc, "GLA"), QStringLiteral("1850.5"));

        rows.set(QStringLiteral("SELLINGPR"), QStringLiteral("262,500"));
        dialogs.answer(Answer::No);
        EXPECT_FALSE(SaveDatabookGrid(dc, rows));
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite 12 Elm St, Dover,  Are you sure?")});
        SelectCompByKey(dc, QStringLiteral("12 elm st, dover"));
        EXPECT_EQ(Stored(dc, "SELLINGPR"), QStringLiteral("250000"));

        dialogs.answer(Answer::Yes);
        EXPECT_TRUE(SaveDatabookGrid(dc, rows));
        EXPECT_EQ(count(book), 1);
        EXPECT_EQ(Stored(dc, "SELLINGPR"), QStringLiteral("262500"));
        EXPECT_TRUE(dialogs.allAnswered());
    }

    // A key saved again in another spelling finds the record stored under
    // the first wherever either engine counts the two equal: a file folds
    // "ß" and "ẞ" as "ss", so a server does too, whichever spelling came
    // first and however many "ss" the key holds. The first is stored by W
    // (upper-cased: "ß" stays "ß", "ẞ" stays "ẞ") or as the mass transfer
    // stores a key, as its page gave it; the second by W.
    void keySpellingsEitherEngineCountsEqualAreOneRecord(const QString& book)
    {
        DataControl dc;
        connect(dc, book);
        enum By { W, Transfer };
        const struct {
            const char* first;
            By by;
            const char* second;
            bool oneRecord;
        } cases[] = {
            {"9 Große Straße", W, "9 GROSSE STRASSE", true},
            {"10 GROSSE STRASSE", W, "10 große straße", true},
            {"11 Großmann Strasse, Lassen", Transfer, "11 grossmann straße, laßen", true},
            {"12 Rue Émile", W, "12 RUE ÉMILE", true},
            {"13 Große Straße", W, "13 GROẞE STRAẞE", true},
            {"16 GROẞE STRAẞE", Transfer, "16 grosse strasse", true},
            {"17 Schloßstraße", Transfer, "17 SCHLOẞSTRASSE", true},
            // More "ss" than a look-up could ask for each spelling of.
            {"1 ßßßßßßßßßß St", Transfer, "1 SSSSSSSSSSSSSSSSSSSS ST", true},
            {"3 SSSSSSSSSSSSSSSSSSSS ST", W, "3 ßßßßßßßßßß St", true},
            {"Großgasse 9, Grossmessestrasse Schlossstrasse Essen Grossrosseln", Transfer,
             "GROSSGASSE 9, GROSSMESSESTRASSE SCHLOSSSTRASSE ESSEN GROSSROSSELN", true},
            {"14 Rue Émile", W, "14 Rue Emile", false},
            {"15 Große Straße", W, "15 Grose Strase", false},
            {"2 ßßßßßßßßßß St", Transfer, "2 ßßßßßßßßßß Rd", false},
        };
        int records = count(book);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.second);
            dialogs.clear();
            const QString first = QString::fromUtf8(c.first);
            if (c.by == W)
                ASSERT_TRUE(SaveDatabookGrid(dc, ListingRows(first)));
            else
                ASSERT_TRUE(SaveCompRecord(dc, ListingRows(first), first, false, KeySelection::SelectFirst,
                                           StoredKey::AsTheRowsGiveIt));
            if (c.oneRecord)
                dialogs.answer(Answer::Yes);
            ASSERT_TRUE(SaveDatabookGrid(dc, ListingRows(QString::fromUtf8(c.second))));
            records += c.oneRecord ? 1 : 2;
            EXPECT_EQ(count(book), records);
            EXPECT_EQ(dialogs.texts().size(), c.oneRecord ? 1 : 0) << dialogs.texts().join(u'\n').toStdString();
            EXPECT_TRUE(dialogs.allAnswered());
            SelectCompByKey(dc, first);
            EXPECT_EQ(dc.recordset().RecordCount(), 1);
        }
    }
};
INSTANTIATE_TEST_SUITE_P(Engines, DatabookSave, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(DatabookSave, SavingAddsOneRecordAndSavingAgainAsksBeforeOverwritingIt)
{
    savesAndAsksBeforeOverwriting(newDatabook());
}

// W's overwrite question waits with nothing held, and another program may
// save, change or remove the record meanwhile (its own W, an office's tool).
// The user's Yes holds only for the record as they were asked about it:
// another version is asked about again, No (the default then) keeping it; a
// record removed leaves nothing to overwrite, and W stores its record as it
// stores a new key's.
TEST_P(DatabookSave, WOverwritesOnlyTheRecordItsUserWasAskedAbout)
{
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    enum Meanwhile { Nothing, SavedByW, Changed, Removed };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        QList<Answer> answers;
        bool saved;
        const char* price; // the key's record's at the end
    } cases[] = {
        {"nothing meanwhile", Nothing, {Answer::Yes}, true, "262500"},
        {"another program's W saved it, Yes again", SavedByW, {Answer::Yes, Answer::Yes}, true, "262500"},
        {"another program's W saved it, No", SavedByW, {Answer::Yes, Answer::No}, false, "199000"},
        {"a tool changed it, Yes again", Changed, {Answer::Yes, Answer::Yes}, true, "262500"},
        {"a tool changed it, No", Changed, {Answer::Yes, Answer::No}, false, "1"},
        {"a tool removed it", Removed, {Answer::Yes}, true, "262500"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("%1 Office Ln").arg(++n);
        ASSERT_TRUE(SaveDatabookGrid(dc, ListingRows(key)));
        dialogs.clear();
        for (Answer a : c.answers)
            dialogs.answer(a);
        dialogs.whileAsking([&] {
            if (c.meanwhile == SavedByW) {
                DataControl other;
                connect(other, book);
                FieldValueRows theirs = ListingRows(key);
                theirs.set(QStringLiteral("SELLINGPR"), QStringLiteral("199000"));
                ASSERT_TRUE(SaveCompRecord(other, theirs, key, true));
            } else if (c.meanwhile != Nothing) {
                DbConnection tool;
                tool.openDataSource(book);
                tool.exec(c.meanwhile == Changed ? QStringLiteral("UPDATE \"COMPS\" SET \"SELLINGPR\" = 1 WHERE \"CENTRALKEY\" = ?")
                                                 : QStringLiteral("DELETE FROM \"COMPS\" WHERE \"CENTRALKEY\" = ?"),
                          {key.toUpper()});
            }
        });
        FieldValueRows rows = ListingRows(key);
        rows.set(QStringLiteral("SELLINGPR"), QStringLiteral("262,500"));
        EXPECT_EQ(SaveDatabookGrid(dc, rows), c.saved);

        const QString question = QStringLiteral("Overwrite %1,  Are you sure?").arg(key);
        QStringList asked{question};
        if (c.answers.size() > 1)
            asked << QStringLiteral("Another program saved or changed the record of %1 since you were asked.\n\n").arg(key)
                         + question;
        EXPECT_EQ(dialogs.texts(), asked);
        if (c.answers.size() > 1 && dialogs.shown().size() > 1) {
            EXPECT_EQ(dialogs.shown()[1].defaultButton, Answer::No);
        }
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(count(book), n);
        SelectCompByKey(dc, key);
        ASSERT_EQ(dc.recordset().RecordCount(), 1);
        EXPECT_EQ(Stored(dc, "SELLINGPR"), QString::fromLatin1(c.price));
    }
}

TEST_P(DatabookSave, KeySpellingsEitherEngineCountsEqualAreOneRecordOnBoth)
{
    keySpellingsEitherEngineCountsEqualAreOneRecord(newDatabook());
}

// A server Databook made without the collation nocase is taken as a
// Databook (its check passes, the upgrade adds its fields), so it takes a
// save like any other.
using ServerDatabookWithoutNoCase = DatabookSave;
INSTANTIATE_TEST_SUITE_P(Server, ServerDatabookWithoutNoCase, ::testing::Values(Engine::Postgres), EngineName);

TEST_P(ServerDatabookWithoutNoCase, TakesASaveAndAsksBeforeOverwriting)
{
    const QString book = newServerDatabookWithoutNoCase();
    savesAndAsksBeforeOverwriting(book);
    keySpellingsEitherEngineCountsEqualAreOneRecord(book);
}

TEST_P(DatabookSave, KeysAreBoundAndFoundAgainExactly)
{
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    // Decoys that the old quoting or a pattern would have matched.
    for (const char* decoy : {"12 X MAIN", "O''NEIL ROAD", "%"})
        ASSERT_TRUE(SaveDatabookGrid(dc, ListingRows(QString::fromLatin1(decoy))));
    const int before = count(book);

    for (const char* key : {"O'Neil Road", "12 * Main", "100% Oak_Lane", "'; DROP TABLE COMPS;--"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(SaveDatabookGrid(dc, ListingRows(QString::fromLatin1(key))));
        SelectCompByKey(dc, QString::fromLatin1(key).toLower());
        ASSERT_EQ(dc.recordset().RecordCount(), 1);
        EXPECT_EQ(Stored(dc, "CENTRALKEY"), QString::fromLatin1(key).toUpper());
    }
    EXPECT_EQ(count(book), before + 4);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(DatabookSave, ASaveThatBreaksOffHalfWayLeavesTheRecordAsItWas)
{
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    FieldValueRows rows = ListingRows(QStringLiteral("12 Elm St, Dover"));
    ASSERT_TRUE(SaveDatabookGrid(dc, rows));
    const QStringList saved = dump(book);

    rows.set(QStringLiteral("CITY"), QStringLiteral("Camden"));
    rows.set(QStringLiteral("SELLINGPR"), QStringLiteral("1"));
    const BreakingRows breaking(rows, dc);
    dialogs.answer(Answer::Yes);
    EXPECT_FALSE(SaveDatabookGrid(dc, breaking));
    EXPECT_EQ(dump(book), saved);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("could not be saved")));

    // A new record that breaks off is not added at all.
    FieldValueRows other = ListingRows(QStringLiteral("9 Oak Ave"));
    EXPECT_FALSE(SaveDatabookGrid(dc, BreakingRows(other, dc)));
    EXPECT_EQ(dump(book), saved);
}

TEST_P(DatabookSave, NumbersKeepTheirPrecisionAndABlankNumberIsNull)
{
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    FieldValueRows rows = ListingRows(QStringLiteral("1 Precise Way"));
    rows.set(QStringLiteral("SELLINGPR"), QStringLiteral("1234567.89"));
    rows.set(QStringLiteral("GLA"), QStringLiteral("2,017.125"));
    rows.set(QStringLiteral("YEARBUILT"), QStringLiteral("1987"));
    rows.set(QStringLiteral("BEDROOM"), QStringLiteral("  "));
    rows.set(QStringLiteral("TAXES"), QString());
    rows.set(QStringLiteral("HOAFEE"), QStringLiteral("0"));
    ASSERT_TRUE(SaveDatabookGrid(dc, rows));

    EXPECT_EQ(Stored(dc, "SELLINGPR"), QStringLiteral("1234567.89"));
    EXPECT_EQ(Stored(dc, "GLA"), QStringLiteral("2017.125"));
    EXPECT_EQ(Stored(dc, "YEARBUILT"), QStringLiteral("1987"));
    EXPECT_EQ(Stored(dc, "HOAFEE"), QStringLiteral("0"));
    EXPECT_TRUE(dc.recordset().value(QStringLiteral("BEDROOM")).isNull());
    EXPECT_TRUE(dc.recordset().value(QStringLiteral("TAXES")).isNull());
}

TEST_P(DatabookSave, BlankKeysAndRepeatedKeys)
{
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);

    EXPECT_FALSE(SaveDatabookGrid(dc, ListingRows(QStringLiteral("   "))));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No address was present.  Nothing to Save")});
    EXPECT_EQ(count(book), 0);

    // Two stored records of one key: neither is overwritten, a third is added.
    {
        DbConnection db;
        db.openDataSource(book);
        for (int i = 0; i < 2; ++i)
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS"))),
                                                                     DbConnection::quoted(QStringLiteral("CENTRALKEY"))),
                    {QStringLiteral("5 TWIN CT")});
    }
    dialogs.clear();
    EXPECT_TRUE(SaveDatabookGrid(dc, ListingRows(QStringLiteral("5 Twin Ct"))));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(count(book), 3);
}

TEST_P(DatabookSave, ClickFormsRecordsTakeTheNextIdAndReportTypeZero)
{
    const QString book = newDatabase();
    createTable(book, QStringLiteral("comps"),
                {{QStringLiteral("COMPSID"), QStringLiteral("LONG")},
                 {QStringLiteral("REPORTTYPE"), QStringLiteral("LONG")},
                 {QStringLiteral("ADDRESS"), QStringLiteral("TEXT(100)")},
                 {QStringLiteral("SALESPRICE"), QStringLiteral("DOUBLE")}});
    {
        DbConnection db;
        db.openDataSource(book);
        db.exec(QStringLiteral("INSERT INTO %1 VALUES (41, 2, 'old', 1)").arg(DbConnection::quoted(QStringLiteral("comps"))));
    }
    gTargetVendor = kClickForms;
    DataControl dc;
    connect(dc, book, QStringLiteral("comps"));
    const FieldValueRows rows({{QStringLiteral("COMPSID"), QStringLiteral("41")}, // the grid's stale id
                               {QStringLiteral("REPORTTYPE"), QStringLiteral("7")},
                               {QStringLiteral("ADDRESS"), QStringLiteral("7 Mill Rd")},
                               {QStringLiteral("SALESPRICE"), QStringLiteral("199,900")}});
    ASSERT_TRUE(SaveDatabookGrid(dc, rows));
    ASSERT_TRUE(SaveDatabookGrid(dc, rows));
    EXPECT_EQ(AddCompRecord(dc, rows), 44);
    EXPECT_EQ(dc.recordset().RecordCount(), 1);
    EXPECT_EQ(Stored(dc, "ADDRESS"), QStringLiteral("7 Mill Rd"));
    EXPECT_EQ(Stored(dc, "REPORTTYPE"), QStringLiteral("0"));
    EXPECT_EQ(Stored(dc, "SALESPRICE"), QStringLiteral("199900"));
    EXPECT_EQ(count(book, QStringLiteral("comps")), 4);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(DatabookSave, FieldListFollowsTheTableWithTheKeySecond)
{
    const QString book = newDatabook();
    DbConnection db;
    db.openDataSource(book);
    QStringList fields{QStringLiteral("left over")}, types;
    LstFieldNames(db, QStringLiteral("comps"), fields, types);
    ASSERT_EQ(fields.size(), types.size());
    ASSERT_GT(fields.size(), 2);
    EXPECT_EQ(fields[1].toUpper(), QStringLiteral("CENTRALKEY"));
    const auto typeOf = [&](const char* f) { return types.value(fields.indexOf(QString::fromLatin1(f))); };
    EXPECT_EQ(typeOf("SELLINGPR"), QStringLiteral("5"));
    EXPECT_EQ(typeOf("SALEDATE"), QStringLiteral("7"));
    EXPECT_EQ(typeOf("BEDROOM"), QStringLiteral("3"));
    EXPECT_EQ(typeOf("CITY"), QStringLiteral("202"));
    EXPECT_EQ(typeOf("NOTES"), QStringLiteral("203"));

    DbConnection closed;
    LstFieldNames(closed, QStringLiteral("COMPS"), fields, types);
    EXPECT_EQ(fields[1].toUpper(), QStringLiteral("CENTRALKEY")); // unchanged
}

// W on a Databook file that another program keeps busy, or whose disk is
// full, when its save comes to be kept (the file's write lock is taken at
// the save's start; its commit waits for the file's readers): said in the
// program's words, never the engine's, and the Databook left as it was.
class DatabookFileSave : public OnEachEngine {};
INSTANTIATE_TEST_SUITE_P(Files, DatabookFileSave, ::testing::Values(Engine::Sqlite), EngineName);

TEST_P(DatabookFileSave, AFileKeptBusyOrFullAtTheCommitIsToldInTheProgramsWords)
{
    const QString book = newDatabook();
    {
        DbConnection reader;
        reader.openDataSource(book);
        reader.begin();
        reader.scalar(QStringLiteral("SELECT count(*) FROM \"COMPS\"")); // reads on, past the save's wait
        DataControl dc;
        connect(dc, book);
        EXPECT_FALSE(SaveDatabookGrid(dc, ListingRows(QStringLiteral("12 Elm St"))));
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("The record of 12 ELM ST could not be saved: another program kept the "
                                             "Databook busy for longer than Fieldferry waits for it (5 seconds); try "
                                             "again once it has let go of it.  The Databook was left as it was.")});
        reader.rollback();
        EXPECT_EQ(count(book), 0);
    }

    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here for the full disk";
    const QString full = disk.path() + QStringLiteral("/Comps.mdb");
    ASSERT_TRUE(QFile::copy(book, full));
    disk.fill();
    dialogs.clear();
    DataControl dc;
    connect(dc, full);
    EXPECT_FALSE(SaveDatabookGrid(dc, ListingRows(QStringLiteral("12 Elm St"))));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The record of 12 ELM ST could not be saved: the disk "
                                                             "holding the Databook is full.  The Databook was left "
                                                             "as it was.")});
    dc.Close();
    EXPECT_EQ(count(full), 0);
}
