// A server Databook without the index of its key's fold with "ß" as "ss"
// (COMPS_CENTRALKEY_SS): made before that index existed and used by a role
// with the table's rights only, which may not add it. Every spelling of a
// key is still found, through the index on lower() every Databook has, and
// exactly: what the fold counts equal, no more. The start-up's own work on
// the index never holds another program's save.
#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook_engines.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace ff;
using namespace ff::test;

namespace {

const QString kSpellingIndex = QStringLiteral("COMPS_CENTRALKEY_SS");

class KeySpellingIndex : public OnEachEngine {
protected:
    // The data source of `book` for another role of the server.
    static QString as(const QString& book, const QString& role)
    {
        const ServerAddress a = ReadServerDataSource(book);
        return QStringLiteral("postgresql://%1@%2:%3/%4").arg(role, a.host).arg(a.port).arg(a.database);
    }

    // A role of its own for the database with SELECT, INSERT, UPDATE and
    // DELETE on COMPS, neither its owner nor a member of its owner's role.
    static QString clerkOf(DbConnection& admin)
    {
        const QString role = QStringLiteral("clerk_") + admin.scalar(QStringLiteral("SELECT current_database()")).toString();
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"COMPS\" TO %1").arg(role));
        return role;
    }

    // Null where the Databook has no spelling index, else whether it is whole.
    static QVariant spellingIndexValid(DbConnection& db)
    {
        return db.scalar(QStringLiteral("SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass(?)"),
                         {DbConnection::quoted(kSpellingIndex)});
    }

    // The plan of the program's look-up of `key`: its values written in.
    static QString plan(DbConnection& db, const QString& key)
    {
        QVariantList values;
        QString where = db.textEquals(QStringLiteral("\"CENTRALKEY\""), key, values);
        for (const QVariant& v : values) {
            QString literal = v.toString();
            literal.replace(QLatin1Char('\''), QStringLiteral("''"));
            where.replace(where.indexOf(u'?'), 1, QLatin1Char('\'') + literal + QLatin1Char('\''));
        }
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN SELECT * FROM \"COMPS\" WHERE ") + where)) << where.toStdString();
        QString out;
        while (q.next())
            out += q.value(0).toString() + QLatin1Char('\n');
        return out;
    }

    // How many records the fold alone counts equal to `key`: what the
    // look-up must find, whatever narrows it.
    static int foldCount(DbConnection& db, const QString& key)
    {
        QString value = key;
        value.replace(QChar(0x00DF), QStringLiteral("ss")).replace(QChar(0x1E9E), QStringLiteral("ss"));
        const QString side = db.scalar(QStringLiteral("SELECT to_regcollation('nocase') IS NOT NULL")).toBool()
            ? QStringLiteral("(lower(CAST(? AS text)) COLLATE nocase)")
            : QStringLiteral("lower(CAST(? AS text))");
        return db.scalar(QStringLiteral("SELECT count(*) FROM \"COMPS\" WHERE %1 = %2")
                             .arg(db.sharpSFold(QStringLiteral("\"CENTRALKEY\"")), side),
                         {value})
            .toInt();
    }
};

INSTANTIATE_TEST_SUITE_P(Server, KeySpellingIndex, ::testing::Values(Engine::Postgres), EngineName);

TEST_P(KeySpellingIndex, ARoleWithTheTablesRightsOnlyFindsEverySpellingThroughAnIndex)
{
    // Stored keys, each looked up by other spellings; the near misses are
    // other keys.
    struct Case {
        const char* stored;
        std::vector<const char*> spellings;
    };
    const std::vector<Case> cases = {
        {"9 GROẞE STRAẞE", {"9 Große Straße", "9 grosse strasse", "9 GROSSE STRAẞE", "9 groẞe strasse"}},
        {"12 MOSS RD, DOVER", {"12 Moß Rd, Dover", "12 moss rd, dover", "12 MOẞ RD, DOVER"}},
        {"7 GRAß VALLEY, ESSEN", {"7 Grass Valley, Essen", "7 GRAẞ VALLEY, EßEN", "7 grass valley, eßen"}},
        {"3 SSSS", {"3 ßß", "3 sßs", "3 ẞSS", "3 ssß"}},
        {"1 ßßßßßßßßßß ST", {"1 ssssssssssssssssssss st", "1 ẞßSSßsSßßßßß St"}},
        {"9 GROSE STRASE", {"9 grose strase"}},
        {"9 GROSSE STRASSE 2", {"9 Große Straße 2"}},
        {"12 MOSSS RD, DOVER", {"12 Moßs Rd, Dover", "12 mosß rd, dover"}},
        {"12 MOS RD, DOVER", {"12 mos rd, dover"}},
    };
    for (const bool noCase : {true, false}) {
        SCOPED_TRACE(noCase ? "with the collation nocase" : "without the collation nocase");
        const QString book = noCase ? newDatabook() : newServerDatabookWithoutNoCase();
        QString clerk;
        {
            DbConnection admin;
            admin.openDataSource(book);
            admin.exec(QStringLiteral("DROP INDEX %1").arg(DbConnection::quoted(kSpellingIndex)));
            clerk = clerkOf(admin);
            for (const Case& c : cases)
                admin.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") VALUES (?)"), {QString::fromUtf8(c.stored)});
            // Enough other keys that the planner weighs an index against a scan.
            admin.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") SELECT g || ' GLASS ROAD, DOVER' "
                                      "FROM generate_series(1, 5000) AS g"));
            admin.exec(QStringLiteral("ANALYZE \"COMPS\""));
        }

        // Its start passes the check quietly, without the index.
        DataControl dc;
        connect(dc, as(book, clerk));
        ASSERT_TRUE(Check4NewListingFields(dc)) << dialogs.texts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        DbConnection db;
        db.openDataSource(as(book, clerk));
        EXPECT_TRUE(spellingIndexValid(db).isNull());

        for (const Case& c : cases) {
            for (const char* spelling : c.spellings) {
                const QString key = QString::fromUtf8(spelling);
                SCOPED_TRACE(key.toStdString());
                SelectCompByKey(dc, key);
                ASSERT_EQ(dc.recordset().RecordCount(), 1);
                EXPECT_EQ(dc.recordset().value(QStringLiteral("CENTRALKEY")).toString(), QString::fromUtf8(c.stored));
                const QString shown = plan(db, key);
                // A key of more "ss" than a server without nocase is asked
                // for spelling by spelling is compared by its fold alone.
                if (!noCase && key.count(u's', Qt::CaseInsensitive) + 2 * key.count(QChar(0x00DF)) + 2 * key.count(QChar(0x1E9E)) > 12)
                    continue;
                EXPECT_TRUE(shown.contains(QStringLiteral("\"COMPS_CENTRALKEY\""))) << shown.toStdString();
                EXPECT_FALSE(shown.contains(QStringLiteral("Seq Scan"))) << shown.toStdString();
            }
        }

        // Texts the collation counts equal in other ways than case (a
        // character of no weight, a letter of full width, a letter with its
        // accent apart) are found as the fold finds them, no more, no less.
        {
            DbConnection admin;
            admin.openDataSource(book);
            for (const QString& odd : {QStringLiteral("9 GRO\u200BSSE STRASSE"), QStringLiteral("9 \uFF27ROSSE STRASSE"),
                                       QStringLiteral("9 GROSSE STRASSE\u0301"), QStringLiteral("9 GROSSE STRA\u017FSE"),
                                       QStringLiteral("9 GROẞE STRAẞE\u200B")})
                admin.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") VALUES (?)"), {odd});
        }
        for (const QString& key : {QStringLiteral("9 Große Straße"), QStringLiteral("9 grosse strasse\u0301"),
                                   QStringLiteral("9 GROSSE STRA\u017FSE"), QStringLiteral("9 gro\u200Bße straße")}) {
            SCOPED_TRACE(key.toStdString());
            SelectCompByKey(dc, key);
            EXPECT_EQ(dc.recordset().RecordCount(), foldCount(db, key.toUpper().trimmed()));
        }
    }
}

// A start-up that adds the index while another program's write is open
// never puts itself between that program and a third one's save: the third
// saves at once, whatever the start-up waits for. The start-up goes on
// without the index, which it never reads unfinished, and the next start,
// with nobody writing, makes it whole.
TEST_P(KeySpellingIndex, TheStartUpsIndexBuildNeverHoldsAnotherProgramsSave)
{
    const QString book = newDatabook();
    {
        DbConnection admin;
        admin.openDataSource(book);
        admin.exec(QStringLiteral("DROP INDEX %1").arg(DbConnection::quoted(kSpellingIndex)));
        admin.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") VALUES (?)"), {QString::fromUtf8("9 GROẞE STRAẞE")});
    }
    // Another program's write, open for as long as the start-up lasts.
    DbConnection writer;
    writer.openDataSource(book);
    writer.begin();
    writer.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") VALUES ('5 OTHER WAY')"));

    // A third program watches the start-up and saves while it waits.
    std::atomic<bool> started{false}, done{false}, sawWait{false}, saved{false}, queuedBehind{false};
    QString why;
    std::thread third([&] {
        DbConnection db;
        db.openDataSource(book);
        // Only a save the start-up's lock request stands before waits
        // this long; any other goes in at once.
        db.exec(QStringLiteral("SET lock_timeout = '1s'"));
        while (!started)
            ;
        while (!done && !sawWait) {
            sawWait = db.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                               "AND query ILIKE '%CREATE INDEX%'"))
                          .toInt()
                > 0;
        }
        if (sawWait) {
            // A lock the start-up asks for on the table that a save would
            // queue behind.
            queuedBehind = db.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND locktype = 'relation' "
                                                    "AND relation = '\"COMPS\"'::regclass AND mode IN ('ShareLock', "
                                                    "'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock')"))
                               .toInt()
                > 0;
        }
        try {
            db.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") VALUES ('6 THIRD WAY')"));
            saved = true;
        } catch (const AppError& e) {
            why = e.description();
        }
    });
    DataControl dc;
    connect(dc, book);
    started = true;
    const bool checked = Check4NewListingFields(dc);
    done = true;
    third.join();
    EXPECT_TRUE(checked) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_FALSE(queuedBehind);
    EXPECT_TRUE(saved) << why.toStdString();

    // Whatever it left of the index is not whole, and no look-up reads it.
    DbConnection db;
    db.openDataSource(book);
    EXPECT_FALSE(spellingIndexValid(db).toBool());
    SelectCompByKey(dc, QString::fromUtf8("9 Große Straße"));
    EXPECT_EQ(dc.recordset().RecordCount(), 1);

    // The write ends; the next start makes the index whole, and the key's
    // look-up may use it.
    writer.commit();
    DataControl again;
    connect(again, book);
    ASSERT_TRUE(Check4NewListingFields(again));
    EXPECT_TRUE(spellingIndexValid(db).toBool());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pg_index WHERE indrelid = '\"COMPS\"'::regclass AND NOT indisvalid")).toInt(), 0);
    SelectCompByKey(again, QString::fromUtf8("9 GROSSE STRASSE"));
    EXPECT_EQ(again.recordset().RecordCount(), 1);
}

} // namespace
