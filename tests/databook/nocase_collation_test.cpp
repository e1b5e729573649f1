// Keys compared without case in the database as the program's finds compare
// them: accented letters included, plain letters as before.
#include "databook/nocase_collation.h"

#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/db_connection.h"
#include "databook_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ff;

namespace {

TEST(NoCaseCollation, FoldsAsTheFindsDo)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"l'École", "L'ÉCOLE", true},
        {"l'école", "l'École", true},
        {"Straße", "STRASSE", true}, // upper-cased as a find upper-cases it
        {"ÅLESUND", "ålesund", true},
        {"MAIN ST", "main st", true},
        {"Ecole", "École", false}, // a letter and its accented form are two letters
        {"Main St", "Main St.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(CompareNoCase(a, b) == 0, c.same);
        EXPECT_EQ(a.toUpper() == b.toUpper(), c.same); // what a keyed collection finds
    }
}

// Every way of writing "ss" is one key: "ß", a capital "ẞ" (which
// upper-casing keeps), "SS", however many of them.
TEST(NoCaseCollation, FoldsEverySpellingOfSharpSAsSs)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"GROẞE STRAẞE 7", "Große Straße 7", true},
        {"GROẞE", "grosse", true},
        {"1 ßßßßßßßßßß St", "1 SSSSSSSSSSSSSSSSSSSS ST", true},
        {"Schloßstraße", "SCHLOSSSTRASSE", true},
        {"Straße", "Strase", false},
        {"ẞ", "s", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CompareNoCase(QString::fromUtf8(c.a), QString::fromUtf8(c.b)) == 0, c.same);
    }
    EXPECT_EQ(FoldNoCase(QString::fromUtf8("GROẞE Straße")), QStringLiteral("grosse strasse"));
}

using NoCaseSelection = test::DatabookFile;

TEST_F(NoCaseSelection, AnAccentedKeyIsFoundInAnyCase)
{
    {
        DataControl dc;
        open(dc);
        for (const char* address : {"12 rue de l'École", "9 Ålesund Vei", "3 Elm St"}) {
            dc.recordset().AddNew();
            AdoSetField(dc, QString::fromUtf8(address), QStringLiteral("ADDRESS"));
            dc.recordset().Update();
        }
    }
    DataControl dc;
    open(dc);
    for (const char* key : {"12 RUE DE L'ÉCOLE", "12 rue de l'école", "9 ålesund vei", "3 ELM ST"}) {
        SCOPED_TRACE(key);
        AdoSelectFieldsKey(dc, QStringLiteral("COMPS"), QStringLiteral("*"), QStringLiteral("ADDRESS"),
                           QString::fromUtf8(key));
        EXPECT_EQ(dc.recordset().RecordCount(), 1);
    }
    AdoSelectFieldsKey(dc, QStringLiteral("COMPS"), QStringLiteral("*"), QStringLiteral("ADDRESS"),
                       QStringLiteral("12 rue de l'Ecole"));
    EXPECT_EQ(dc.recordset().RecordCount(), 0);
}

// Keys of plain letters sort as under the engine's own NOCASE, so the
// indexes of files written before keep their order.
TEST_F(NoCaseSelection, PlainKeysSortAsTheEnginesOwnNoCase)
{
    const QStringList keys{QStringLiteral("b_x"), QStringLiteral("B[x"), QStringLiteral("a"), QStringLiteral("A1"),
                           QStringLiteral("_z"), QStringLiteral("Zed"), QStringLiteral("zed!"), QStringLiteral("~"),
                           QStringLiteral("`q"), QStringLiteral("@home")};
    const auto sorted = [&](QSqlDatabase db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TEMP TABLE k (v TEXT COLLATE NOCASE)"));
        for (const QString& k : keys) {
            q.prepare(QStringLiteral("INSERT INTO k VALUES (?)"));
            q.addBindValue(k);
            q.exec();
        }
        q.exec(QStringLiteral("SELECT v FROM k ORDER BY v, rowid"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    QStringList engines;
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain-nocase"));
        plain.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(plain.open());
        engines = sorted(plain);
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain-nocase"));
    DbConnection ours;
    ours.openFile(path);
    EXPECT_EQ(sorted(ours.database()), engines);
    EXPECT_EQ(engines.size(), keys.size());
}

} // namespace
