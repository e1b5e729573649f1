// The address-part search's index on a Databook file: the search finds with
// it exactly what the comparison alone finds (short texts, letters of either
// case with accents, letters whose case changes their length, quotes and
// pattern characters), keeps in step as records change, and is added to an
// older Databook by the check.
#include "databook/address_search.h"
#include "databook/comps_search.h"
#include "databook/databook_check.h"
#include "databook/nocase_collation.h"
#include "databook_engines.h"
#include "search_run.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

// Addresses stored in both books, most in pairs that differ only in case or in how a letter is
// written: accented capitals, ß against SS, dotted capital I, and a combining accent after the a
// of Main. Others carry quote, percent and underscore characters, which mean something in SQL text
// or LIKE patterns.
const char16_t* const kAddresses[] = {
    u"12 MAIN ST",        u"120 Main Street",     u"7 Rue de l'École",   u"8 RUE DE L'ÉCOLE",
    u"9 rue Montréal",    u"10 MONTRÉAL BLVD",    u"11 Straße am Tor",   u"12 STRASSE AM TOR",
    u"13 Élan Way",       u"14 élan way",         u"15 O'Neil Rd",       u"16 5\" Pipe Ln",
    u"17 100% Lane",      u"18 Under_Score Way",  u"19 İstanbul Cd",     u"20 PIZZA ROW",
    u"21 Ŀlama Ct",       u"22 Ærø Gade",         u"23 ÆRØ GADE",        u"24 Çay Sk",
    u"25 Ma\u0301in St", // an accent written as its own character
};

// Search texts: short ones, words of either case, accents, letters whose
// case changes their length, quotes and pattern characters.
const char16_t* const kTexts[] = {
    u"m",        u"ST",        u"É",          u"12",        u"main",      u"MAIN ST",  u"main street",
    u"École",    u"L'ÉCOLE",   u"montréal",   u"MONTRÉAL",  u"STRASSE",   u"straße",   u"ÉLAN",
    u"élan way", u"O'Neil",    u"5\" Pipe",   u"100%",      u"_Score",    u"%",        u"ISTANBUL",
    u"istanbul", u"pızza",     u"ærø",        u"ÆRØ GADE",  u"çay",       u"ŀlama",    u"In St",
    u"no such street",
};

// Two Databooks hold the same records, one with the address-search index and one without it, so
// every search can be checked against the answer of the plain comparison.
class AddressSearch : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        // Both books are made before any records go in. The index is dropped from the second book
        // first, so its triggers never see the inserts and only the first book's index gets
        // filled.
        withIndex = newDatabook();
        without = newDatabook();
        DbConnection db;
        db.openDataSource(without);
        DropIndex(db);
        ASSERT_FALSE(HasAddressSearchIndex(db));
        for (const QString& book : {withIndex, without}) {
            DbConnection w;
            w.openDataSource(book);
            int n = 0;
            for (const char16_t* a : kAddresses) {
                const QString address = QString::fromUtf16(a);
                // CENTRALKEY gets the upper-cased address, which is what key searches compare
                // against. The sale day is ++n % 28 + 1, zero-padded: the first record gets 02 and
                // the 27th gets 01, so every day stays within 01..28.
                w.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS, SALEDATE) VALUES (?, ?, ?)"),
                       {address.toUpper(), address, QStringLiteral("2004-01-%1").arg(++n % 28 + 1, 2, 10, QLatin1Char('0'))});
            }
        }
    }

    // Removes the index's three triggers, its search table and both wide indexes, leaving the book
    // as it would be without the index. Each statement runs on its own.
    static void DropIndex(DbConnection& db)
    {
        for (const char* s : {"DROP TRIGGER COMPS_ADDRESS_SEARCH_INSERT", "DROP TRIGGER COMPS_ADDRESS_SEARCH_DELETE",
                              "DROP TRIGGER COMPS_ADDRESS_SEARCH_UPDATE", "DROP TABLE COMPS_ADDRESS_SEARCH",
                              "DROP INDEX COMPS_CENTRALKEY_WIDE", "DROP INDEX COMPS_ADDRESS_WIDE"})
            db.exec(QString::fromLatin1(s));
    }

    // The addresses a search finds, in the result's order, and its SQL.
    static QStringList Found(const QString& book, const CompsSearchCriteria& k, QString* sql = nullptr)
    {
        DbConnection db;
        db.openDataSource(book);
        const CompsSearchQuery q = BuildSearchSql(k, db);
        if (sql)
            *sql = q.sql;
        QSqlQuery run = test::RunSearch(db, q);
        QStringList out;
        while (run.next())
            out << run.value(2).toString();
        return out;
    }

    // Puts the text in the search-key box when key is true, which is matched against CENTRALKEY,
    // and otherwise in the address box.
    static CompsSearchCriteria ByAddress(const QString& text, bool key)
    {
        CompsSearchCriteria k;
        (key ? k.cboSearchKey : k.cboAddr) = text;
        return k;
    }

    QString withIndex, without;
};

} // namespace

// Only the SQLite engine is run here.
INSTANTIATE_TEST_SUITE_P(Engines, AddressSearch, ::testing::Values(Engine::Sqlite), EngineName);

TEST_P(AddressSearch, FindsExactlyWhatTheComparisonAloneFinds)
{
    int narrowed = 0;
    // Each of the 29 texts is tried on the address and on the key, 58 searches in all. Each search
    // must return the same addresses in the same order with and without the index.
    for (const bool key : {false, true}) {
        for (const char16_t* t : kTexts) {
            const QString text = QString::fromUtf16(t);
            SCOPED_TRACE((key ? "key contains " : "address contains ") + text.toStdString());
            QString sql;
            const QStringList found = Found(withIndex, ByAddress(text, key), &sql);
            EXPECT_EQ(found, Found(without, ByAddress(text, key)));
            // Counts the searches whose SQL reaches into the index table; the bool adds 0 or 1.
            narrowed += sql.contains(QStringLiteral("COMPS_ADDRESS_SEARCH"));
            // Three plain letters in a row are looked up in the index.
            if (text == u"main" || text == u"MONTRÉAL") {
                EXPECT_TRUE(sql.contains(QStringLiteral("COMPS_ADDRESS_SEARCH")));
            }
            // The index is used only from three characters on, so the SQL for shorter texts such
            // as "m" or "12" must not touch it.
            if (text.size() < 3) {
                EXPECT_FALSE(sql.contains(QStringLiteral("COMPS_ADDRESS_SEARCH")));
            }
        }
    }
    // More than 20 of the 58 searches must use the index. Otherwise the equality checks above
    // could pass only because every search fell back to the plain comparison.
    EXPECT_GT(narrowed, 20);
    // A few results as the appraiser sees them.
    EXPECT_EQ(Found(withIndex, ByAddress(QStringLiteral("O'Neil"), false)), QStringList{QStringLiteral("15 O'Neil Rd")});
    EXPECT_EQ(Found(withIndex, ByAddress(QStringLiteral("5\" Pipe"), true)), QStringList{QStringLiteral("16 5\" Pipe Ln")});
}

TEST_P(AddressSearch, TheEngineReadsTheIndexNotTheTable)
{
    DbConnection db;
    db.openDataSource(withIndex);
    const CompsSearchQuery q = BuildSearchSql(ByAddress(QStringLiteral("Main St"), false), db);
    QSqlQuery plan(db.database());
    // EXPLAIN QUERY PLAN is given the same bound values the search uses; column 3 of its rows is
    // SQLite's text for each step.
    ASSERT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql));
    for (const QVariant& v : q.values)
        plan.addBindValue(v);
    ASSERT_TRUE(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    const QString text = steps.join(QLatin1Char('|'));
    EXPECT_TRUE(text.contains(QStringLiteral("VIRTUAL TABLE INDEX"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COMPS_ADDRESS_WIDE"))) << text.toStdString();
    // A step reading exactly SCAN COMPS would mean every record is walked. The plan must instead
    // go through the index's virtual table and COMPS_ADDRESS_WIDE.
    EXPECT_FALSE(steps.contains(QStringLiteral("SCAN COMPS"))) << text.toStdString(); // no walk of every record
}

TEST_P(AddressSearch, KeepsInStepAsRecordsAreChangedAddedAndDeleted)
{
    // The same changes go to both books. Afterwards the indexed book must still answer as the
    // plain one, which it can only do if its triggers followed the update, the delete and the
    // insert.
    for (const QString& book : {withIndex, without}) {
        DbConnection db;
        db.openDataSource(book);
        db.exec(QStringLiteral("UPDATE COMPS SET ADDRESS = '12 Elm St', CENTRALKEY = '12 ELM ST' WHERE ADDRESS = '12 MAIN ST'"));
        db.exec(QStringLiteral("DELETE FROM COMPS WHERE ADDRESS = '120 Main Street'"));
        db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES ('30 MAINE AVE', '30 Maine Ave')"));
        // This update touches only CITY on the new record; the later searches show it is neither
        // lost from nor doubled in the index.
        db.exec(QStringLiteral("UPDATE COMPS SET CITY = 'Dover' WHERE ADDRESS = '30 Maine Ave'"));
    }
    for (const char* text : {"main", "elm st", "maine", "street"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Found(withIndex, ByAddress(QString::fromLatin1(text), false)),
                  Found(without, ByAddress(QString::fromLatin1(text), false)));
    }
    EXPECT_EQ(Found(withIndex, ByAddress(QStringLiteral("main"), false)), QStringList{QStringLiteral("30 Maine Ave")});
}

TEST_P(AddressSearch, TheCheckGivesAnOlderDatabookTheIndexAndHidesItsTables)
{
    DataControl dc;
    connect(dc, without);
    // The check must add the index to the book that lacks it without showing any dialog.
    // db.tables() must still list only COMPS, so the index's own table stays out of the table
    // list.
    ASSERT_TRUE(Check4NewListingFields(dc));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    DbConnection db;
    db.openDataSource(without);
    EXPECT_TRUE(HasAddressSearchIndex(db));
    EXPECT_EQ(db.tables(), QStringList{QStringLiteral("COMPS")});
    // The records there before are found through it.
    QString sql;
    EXPECT_EQ(Found(without, ByAddress(QStringLiteral("rue de l'école"), false), &sql),
              Found(withIndex, ByAddress(QStringLiteral("rue de l'école"), false)));
    EXPECT_TRUE(sql.contains(QStringLiteral("COMPS_ADDRESS_SEARCH")));

    // A part dropped by hand: the check makes the whole index afresh.
    db.exec(QStringLiteral("DROP TRIGGER COMPS_ADDRESS_SEARCH_UPDATE"));
    // This update runs while the update trigger is gone, so the index no longer holds the new
    // address, and HasAddressSearchIndex reports the index incomplete.
    db.exec(QStringLiteral("UPDATE COMPS SET ADDRESS = '1 Quiet Close' WHERE ADDRESS = '12 MAIN ST'"));
    EXPECT_FALSE(HasAddressSearchIndex(db));
    DataControl again;
    connect(again, without);
    ASSERT_TRUE(Check4NewListingFields(again));
    EXPECT_TRUE(HasAddressSearchIndex(db));
    // Finding "quiet" shows the check rebuilt the index from the records as they are now;
    // restoring the trigger alone would not have caught the earlier update.
    EXPECT_EQ(Found(without, ByAddress(QStringLiteral("quiet"), false)), QStringList{QStringLiteral("1 Quiet Close")});
}

TEST(AddressSearchLetters, FoldAlikeInTheIndexAndInTheSearch)
{
    // For every plain letter: the search folds it to one plain letter, and
    // the index finds a text holding the letter by that folded letter.
    DbConnection db;
    db.createFile(QStringLiteral(":memory:"));
    // An in-memory FTS5 table with the trigram tokenizer; case_sensitive 0 makes its matching
    // ignore case.
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE t USING fts5(a, tokenize='trigram case_sensitive 0')"));
    QList<QChar> plain;
    // Collects every character in the basic multilingual plane that counts as a plain search
    // letter. More than 250 are required, so an empty or tiny set cannot pass by default.
    for (int u = 0; u < 0x10000; ++u) {
        if (IsPlainSearchLetter(QChar(u)))
            plain << QChar(u);
    }
    ASSERT_GT(plain.size(), 250);
    for (const QChar c : plain)
        db.exec(QStringLiteral("INSERT INTO t (rowid, a) VALUES (?, ?)"), {int(c.unicode()), QStringLiteral("q%1q").arg(c)});
    for (const QChar c : plain) {
        const QString folded = FoldNoCase(QString(c));
        // The folded form must be one character that is itself a plain letter. A fold that changed
        // length, as ß to ss, would give the search a different trigram from the one in the index.
        ASSERT_EQ(folded.size(), 1) << "U+" << std::hex << int(c.unicode());
        ASSERT_TRUE(IsPlainSearchLetter(folded[0])) << "U+" << std::hex << int(c.unicode());
        QString phrase = QStringLiteral("q%1q").arg(folded);
        // Inside an FTS5 phrase a double quote is written twice, and the whole phrase is wrapped
        // in quotes so its characters are read as text, not as query syntax.
        phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QVariant found = db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE t MATCH ? AND rowid = ?"),
                                         {QLatin1Char('"') + phrase + QLatin1Char('"'), int(c.unicode())});
        // The match is limited to the letter's own row. The count is 1 only if the folded phrase
        // finds the text that was stored with the unfolded letter.
        EXPECT_EQ(found.toInt(), 1) << "U+" << std::hex << int(c.unicode());
    }
}
