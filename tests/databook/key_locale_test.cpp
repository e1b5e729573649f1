// Keys written in letters whose case a database's own locale folds otherwise
// than the Databook's key does: a Turkish "İ" (libc lowers it to "i", ICU to
// "i" and a combining dot), a dotless "ı" (which a Turkish locale gives for
// "I"), "ß" and "ẞ", a Greek final sigma, the digraph "ǅ". W stores each
// key once and finds it again by every spelling, however the server's
// database was made (libc or ICU, C.UTF-8, C or Turkish, with the Databook's
// collation nocase or without it); the look-up stays an index's; two
// programs saving spellings of one key wait for each other.
#include "databook/data_control.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook_engines.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

struct KeyCase {
    const char* name;
    // How W is given the key, the first storing it; each other one must find
    // that record and be asked about it.
    std::vector<const char*> spellings;
    // Spellings that are one key with those only where texts equal but for
    // how their letters are composed compare equal: under the collation
    // nocase and on a file (whose fold writes "İ" as "i" and a combining
    // dot, "i̇" upper-cased as "I" and that dot). A database's own lower()
    // compares bytes.
    std::vector<const char*> composedApart;
    // How a listing page may give it, stored as given by the mass transfer
    // and found by W's spellings where the Databook folds as the program
    // does (a file, or the collation nocase); null where a server cannot
    // find such a text by W's key (see below).
    const char* asAPageGivesIt;
    // Keys that some Databooks count one with it and others do not (a libc
    // locale's lower() makes "İ" a plain "i"; nocase weighs "Ǆ" as "DŽ"):
    // wherever the look-up finds the record by one, a save of it waits for
    // a save of the key.
    std::vector<const char*> near;
};

const std::vector<KeyCase>& Keys()
{
    static const std::vector<KeyCase> keys = {
        // Upper-cased as the program does everywhere, a page's "İstiklal"
        // is "İSTIKLAL" (its "i" has no Turkish capital there): another key.
        {"Turkish capital İ", {"12 İSTİKLAL CAD", "12 İSTİKLAL Cad"}, {"12 i̇sti̇klal cad"}, "12 i̇sti̇klal Cad",
         {"12 ISTIKLAL CAD", "12 İstiklal Cad"}},
        // W upper-cases "ı" to "I", so "ılık" and "ilik" are one key there.
        // A page's own "ı", stored as given, a file finds by "ILIK" (its
        // fold upper-cases first) but a server's collation tells "ı" from
        // "i" as letters apart, and no index of the server's could find
        // such a text by W's key.
        {"dotless ı", {"5 Ilık Sok", "5 ILIK SOK", "5 ılık sok", "5 ilik sok"}, {}, nullptr, {"5 İLİK SOK"}},
        {"sharp s", {"9 Schloßstraße", "9 SCHLOSSSTRASSE", "9 schloẞstraẞe", "9 Schlossstrasse"}, {}, "9 Schloßstraße",
         {"9 Schlosstrasse"}},
        {"Greek final sigma", {"7 Οδός Σταδίου", "7 ΟΔΌΣ ΣΤΑΔΊΟΥ", "7 οδόσ σταδίου"}, {}, "7 Οδός Σταδίου",
         {"7 ΟΔΟΣ ΣΤΑΔΙΟΥ"}},
        {"titlecase digraph", {"3 ǅemal Bijedića", "3 ǄEMAL BIJEDIĆA", "3 ǆemal bijedića"}, {}, "3 ǅemal Bijedića",
         {"3 DŽEMAL BIJEDIĆA"}},
        {"İ beside ß", {"4 İnönü Straße", "4 İNÖNÜ STRASSE"}, {"4 i̇nönü strasse"}, "4 İnönü Straße",
         {"4 INÖNÜ STRASSE", "4 İNONU STRASSE"}},
    };
    return keys;
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class KeyLocale : public OnEachEngine {
protected:
    // A server Databook in a database of `locale`, with the program's schema
    // or, `noCase` false, as an office's own script makes it (no collation
    // nocase); "" where the server cannot make such a database.
    QString serverDatabook(const PostgresTestServer::Locale& locale, bool noCase)
    {
        QString source;
        try {
            source = server->createDatabase(QStringLiteral("keys%1").arg(++made_), locale);
        } catch (const AppError&) {
            return {};
        }
        DbConnection db;
        db.openDataSource(source);
        for (QString statement : DatabookSchemaStatements(SqlDialect::Postgres)) {
            if (!noCase) {
                if (statement.contains(QStringLiteral("CREATE COLLATION"), Qt::CaseInsensitive))
                    continue;
                statement.remove(QStringLiteral(" COLLATE nocase"), Qt::CaseInsensitive);
            }
            db.exec(statement);
        }
        // As many records as an office's Databook holds, so the planner
        // weighs its indexes against reading the table.
        db.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") SELECT g || ' GLASS ROAD, DOVER' "
                               "FROM generate_series(1, 100000) AS g"));
        db.exec(QStringLiteral("ANALYZE \"COMPS\""));
        return source;
    }

    // The generic plan of the program's look-up of `key` on `db` (its values
    // left as parameters, as the program sends them).
    static QString plan(DbConnection& db, const QString& key)
    {
        QVariantList values;
        QString where = db.textEquals(QStringLiteral("COMPS"), QStringLiteral("CENTRALKEY"), key, values);
        QStringList literals;
        for (int n = 1; where.contains(u'?'); ++n) {
            where.replace(where.indexOf(u'?'), 1, QStringLiteral("$%1").arg(n));
            literals << QLatin1Char('\'') + values.value(n - 1).toString().replace(QLatin1Char('\''), QStringLiteral("''"))
                    + QLatin1Char('\'');
        }
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan")));
        EXPECT_TRUE(q.exec(QStringLiteral("PREPARE look_up AS SELECT * FROM \"COMPS\" WHERE ") + where)) << where.toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN EXECUTE look_up(%1)").arg(literals.join(QStringLiteral(", ")))));
        QString out;
        while (q.next())
            out += q.value(0).toString() + QLatin1Char('\n');
        EXPECT_TRUE(q.exec(QStringLiteral("DEALLOCATE look_up")));
        return out;
    }

    // How many records the program's look-up of `key` finds.
    static int recordsOf(DataControl& dc, const QString& key)
    {
        SelectCompByKey(dc, key);
        return dc.recordset().RecordCount();
    }

    // Saves and finds every key by every spelling; on a server, besides,
    // each look-up goes through an index and a save holding one spelling
    // keeps the others out. `asTheProgramFolds`: the Databook's text
    // compares as the program folds it (a file, the collation nocase).
    void storeAndFindEveryKey(const QString& book, bool asTheProgramFolds)
    {
        const int before = count(book);
        // W's program, and another that looks the keys up and saves them.
        DataControl dc, other;
        connect(dc, book);
        connect(other, book);
        for (const KeyCase& k : Keys()) {
            SCOPED_TRACE(k.name);
            std::vector<const char*> spellings = k.spellings;
            if (asTheProgramFolds)
                spellings.insert(spellings.end(), k.composedApart.begin(), k.composedApart.end());
            dialogs.clear();
            const auto w = [&](const char* spelling) {
                return SaveDatabookGrid(dc, FieldValueRows({{QStringLiteral("CENTRALKEY"), Text(spelling)},
                                                            {QStringLiteral("SELLINGPR"), QStringLiteral("250000")}}));
            };
            ASSERT_TRUE(w(spellings[0]));
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
            for (const char* spelling : spellings) {
                SCOPED_TRACE(spelling);
                EXPECT_EQ(recordsOf(other, Text(spelling)), 1);
                dialogs.clear();
                dialogs.answer(Answer::Yes);
                EXPECT_TRUE(w(spelling));
                EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite ") + Text(spelling)
                                                       + QStringLiteral(",  Are you sure?")});
            }
            if (GetParam() == Engine::Postgres)
                expectOneLockAndAnIndex(dc, other, spellings, k.near);
            // The mass transfer stores the key as a page gives it.
            if (asTheProgramFolds && k.asAPageGivesIt) {
                QVariantList values;
                DbConnection& db = other.connection();
                db.exec(QStringLiteral("DELETE FROM \"COMPS\" WHERE ")
                            + db.textEquals(QStringLiteral("COMPS"), QStringLiteral("CENTRALKEY"), UTrimmed(spellings[0]), values),
                        values);
                const FieldValueRows page({{QStringLiteral("CENTRALKEY"), Text(k.asAPageGivesIt)}});
                QString why;
                ASSERT_EQ(SaveUnderKey(dc, page, Text(k.asAPageGivesIt), false, KeySelection::SelectFirst,
                                       StoredKey::AsTheRowsGiveIt, why),
                          KeyedSave::Saved)
                    << why.toStdString();
                for (const char* spelling : spellings)
                    EXPECT_EQ(recordsOf(other, Text(spelling)), 1) << spelling;
            }
        }
        EXPECT_EQ(count(book), before + static_cast<int>(Keys().size()));
    }

    // `w` holding the key's first spelling keeps `other` from each other
    // spelling, and from each near key its look-up finds the record by;
    // every look-up's plan reads the key's index.
    void expectOneLockAndAnIndex(DataControl& w, DataControl& other, const std::vector<const char*>& spellings,
                                 const std::vector<const char*>& near)
    {
        const auto keptOut = [&](const char* spelling) {
            w.connection().begin();
            HoldCompKey(w, Text(spellings[0]));
            other.connection().begin();
            const bool out = !TryHoldCompKey(other, Text(spelling));
            other.connection().rollback();
            w.connection().rollback();
            return out;
        };
        for (const char* spelling : spellings) {
            SCOPED_TRACE(spelling);
            EXPECT_TRUE(keptOut(spelling));
            const QString shown = plan(other.connection(), UTrimmed(spelling));
            EXPECT_TRUE(shown.contains(QStringLiteral("\"COMPS_CENTRALKEY")) && !shown.contains(QStringLiteral("Seq Scan")))
                << shown.toStdString();
        }
        for (const char* key : near) {
            SCOPED_TRACE(key);
            if (recordsOf(other, Text(key)) > 0)
                EXPECT_TRUE(keptOut(key));
        }
    }

    static QString UTrimmed(const char* spelling) { return Text(spelling).trimmed().toUpper(); }

private:
    int made_ = 0;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, KeyLocale, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(KeyLocale, EveryKeyIsStoredOnceAndFoundByEverySpellingWhateverTheDatabasesLocale)
{
    if (GetParam() == Engine::Sqlite) {
        storeAndFindEveryKey(newDatabook(), true);
        return;
    }
    using Locale = PostgresTestServer::Locale;
    const struct {
        const char* name;
        Locale locale;
        bool noCase;
    } databases[] = {
        {"libc C.UTF-8 (the cluster's default)", {}, true},
        {"libc C", {QStringLiteral("libc"), QStringLiteral("C")}, true},
        {"ICU Turkish", {QStringLiteral("icu"), QStringLiteral("tr-TR")}, true},
        {"libc C.UTF-8 without nocase", {}, false},
        {"libc C without nocase", {QStringLiteral("libc"), QStringLiteral("C")}, false},
        {"ICU Turkish without nocase", {QStringLiteral("icu"), QStringLiteral("tr-TR")}, false},
    };
    for (const auto& d : databases) {
        SCOPED_TRACE(d.name);
        const QString book = serverDatabook(d.locale, d.noCase);
        if (book.isEmpty()) {
            // A server built without ICU makes no such database.
            ASSERT_EQ(d.locale.provider, QStringLiteral("icu"));
            continue;
        }
        storeAndFindEveryKey(book, d.noCase);
    }
}
