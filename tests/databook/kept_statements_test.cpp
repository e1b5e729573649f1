// A file connection runs its statements with values kept prepared: each
// run must behave as a statement prepared anew would, whoever else uses the
// file or the same text meanwhile.

#include "common/app_error.h"
#include "databook/db_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ff;

namespace {

class FileStatementsKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("listings.mdb"));
        db.createFile(path);
        db.exec(QStringLiteral("CREATE TABLE LISTINGS (CENTRALKEY VARCHAR(60) UNIQUE, CITY VARCHAR(40), PRICE INTEGER)"));
        for (int i = 1; i <= 40; ++i)
            db.exec(insert, {QStringLiteral("%1 Harbour Rd").arg(i), QStringLiteral("Milton"), 100000 + i});
    }

    const QString insert = QStringLiteral("INSERT INTO LISTINGS (CENTRALKEY, CITY, PRICE) VALUES (?, ?, ?)");
    const QString byCity = QStringLiteral("SELECT CENTRALKEY FROM LISTINGS WHERE CITY = ? ORDER BY PRICE");
    QTemporaryDir dir;
    QString path;
    DbConnection db;
};

} // namespace

// A read that stopped after its first row (a look-up, a count) must leave
// the file unlocked: another program's save goes in at once.
TEST_F(FileStatementsKept, AReadLeftPartWayHoldsNoLockOnTheFile)
{
    EXPECT_EQ(db.scalar(byCity, {QStringLiteral("Milton")}).toString(), QStringLiteral("1 Harbour Rd"));
    {
        BoundStatement read = db.run(byCity, {QStringLiteral("Milton")});
        ASSERT_TRUE(read.query().next());
    }
    DbConnection colleague;
    colleague.openFile(path, false);
    colleague.exec(QStringLiteral("PRAGMA busy_timeout = 300"));
    EXPECT_NO_THROW(colleague.exec(insert, {QStringLiteral("7 Office Ln"), QStringLiteral("Milton"), 250000}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM LISTINGS WHERE CITY = ?"), {QStringLiteral("Milton")}).toInt(), 41);
}

// The same text run while its rows are still read (a look-up inside a walk
// over a grid) gets a statement of its own; neither disturbs the other.
TEST_F(FileStatementsKept, TheSameTextRunWhileItsRowsAreReadReadsOnItsOwn)
{
    db.exec(insert, {QStringLiteral("2 Quay St"), QStringLiteral("Dover"), 90000});
    BoundStatement outer = db.run(byCity, {QStringLiteral("Milton")});
    QStringList keys;
    while (outer.query().next()) {
        keys << outer.query().value(0).toString();
        if (keys.size() == 3)
            EXPECT_EQ(db.scalar(byCity, {QStringLiteral("Dover")}).toString(), QStringLiteral("2 Quay St"));
    }
    ASSERT_EQ(keys.size(), 40);
    EXPECT_EQ(keys.first(), QStringLiteral("1 Harbour Rd"));
    EXPECT_EQ(keys.last(), QStringLiteral("40 Harbour Rd"));
}

// A run that failed (a key stored already) and a table another program
// changed between two runs: the next run of the same text stores what it
// is given, where it belongs.
TEST_F(FileStatementsKept, ARunAfterAFailureOrAnotherProgramsSchemaChangeStoresItsValues)
{
    EXPECT_THROW(db.exec(insert, {QStringLiteral("1 Harbour Rd"), QStringLiteral("Milton"), 1}), AppError);
    db.exec(insert, {QStringLiteral("3 Mill Ln"), QStringLiteral("Hove"), 310000});
    {
        DbConnection colleague;
        colleague.openFile(path, false);
        colleague.exec(QStringLiteral("ALTER TABLE LISTINGS ADD COLUMN NOTES VARCHAR(80)"));
        colleague.exec(QStringLiteral("CREATE INDEX LISTINGS_CITY ON LISTINGS (CITY)"));
    }
    db.exec(insert, {QStringLiteral("4 Mill Ln"), QStringLiteral("Hove"), 320000});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM LISTINGS WHERE CENTRALKEY = ?"), {QStringLiteral("1 Harbour Rd")}).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(CENTRALKEY || '=' || PRICE, ';') FROM LISTINGS WHERE CITY = ?"),
                        {QStringLiteral("Hove")})
                  .toString(),
              QStringLiteral("3 Mill Ln=310000;4 Mill Ln=320000"));
}
