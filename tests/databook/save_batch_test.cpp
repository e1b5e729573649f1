// Transactions that nest, and the batch of many saves in one commit: an
// inner failure undoes only its own work, an inner success lasts only as
// long as the outer transaction does, and the batch commits when it is due
// and when it ends.
#include "databook/save_batch.h"
#include "databook_engines.h"
#include "databook/sql_errors.h"

#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

class NestedTransactions : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        if (IsSkipped())
            return;
        source = newDatabase();
        createTable(source, QStringLiteral("T"), {{QStringLiteral("N"), QStringLiteral("LONG")}});
        db.openDataSource(source);
    }

    void add(int n) { db.exec(QStringLiteral("INSERT INTO \"T\" (\"N\") VALUES (?)"), {n}); }

    // The rows as another connection sees them.
    QString committed() const
    {
        DbConnection other;
        other.openDataSource(source);
        QStringList out;
        for (int n = 1; n <= 9; ++n) {
            if (other.scalar(QStringLiteral("SELECT count(*) FROM \"T\" WHERE \"N\" = ?"), {n}).toInt() > 0)
                out << QString::number(n);
        }
        return out.join(QLatin1Char(' '));
    }

    QString source;
    DbConnection db;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, NestedTransactions, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(NestedTransactions, AnInnerFailureUndoesOnlyItsOwnWork)
{
    db.begin();
    add(1);
    db.begin();
    add(2);
    db.commit(); // kept within the outer one
    db.begin();
    add(3);
    // A failing statement: on a server it spoils the transaction unless
    // only the inner one is undone.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO \"NO_SUCH\" VALUES (1)")), AppError);
    db.rollback();
    EXPECT_EQ(db.transactionDepth(), 1);
    EXPECT_EQ(committed(), QString());
    add(4);
    db.commit();
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(committed(), QStringLiteral("1 2 4"));

    // An inner commit does not outlive the outer rollback.
    db.begin();
    db.begin();
    add(5);
    db.commit();
    db.rollback();
    EXPECT_EQ(committed(), QStringLiteral("1 2 4"));
}

TEST_P(NestedTransactions, ABatchCommitsWhenDueAndWhenItEnds)
{
    {
        SaveBatch batch(db, 1000000);
        batch.open();
        add(1);
        EXPECT_EQ(batch.saved(), QString()); // not due yet
        EXPECT_EQ(committed(), QString());
        EXPECT_EQ(batch.commit(), QString());
        EXPECT_EQ(committed(), QStringLiteral("1"));
        batch.open();
        add(2);
    } // left with a save open: what it holds is kept
    EXPECT_EQ(committed(), QStringLiteral("1 2"));
    SaveBatch due(db, 0);
    due.open();
    add(3);
    EXPECT_EQ(due.saved(), QString());
    EXPECT_FALSE(due.isOpen());
    EXPECT_EQ(committed(), QStringLiteral("1 2 3"));
}

// The connection goes in the middle of a batch: ended from the server's
// side (as an administrator, a network device or an idle-connection killer
// ends it), before the driver has noticed and after a statement found it
// gone; on a file, closed under the batch. The batch's commit says it was
// lost, keeps the records it held for writing again, and the data control
// does not put a new connection in the lost one's place while the batch's
// transaction is open (a new one would hold none of its work and take
// "no transaction open" for "committed").
TEST_P(NestedTransactions, ABatchWhoseConnectionGoesSaysSoAndHoldsItsRecords)
{
    for (const bool noticed : {false, true}) {
        SCOPED_TRACE(noticed ? "after a statement found it gone" : "before the driver noticed");
        DataControl dc;
        dc.setConnectionString(source);
        DbConnection& connection = dc.connection();
        SaveBatch batch(connection, 1000000);
        batch.open();
        connection.exec(QStringLiteral("INSERT INTO \"T\" (\"N\") VALUES (5)"));
        batch.hold({7, QStringLiteral("5 Elm St"), FieldValueRows(), false, {}});
        if (GetParam() == Engine::Postgres)
            ASSERT_GE(server->endConnections(source), 1);
        else
            connection.database().close();
        if (noticed) {
            EXPECT_THROW(connection.exec(QStringLiteral("INSERT INTO \"T\" (\"N\") VALUES (6)")), AppError);
            EXPECT_TRUE(batch.lost());
            try {
                dc.connection();
                ADD_FAILURE() << "a new connection took the lost one's place under its batch";
            } catch (const AppError& e) {
                EXPECT_TRUE(IsConnectionLost(e));
            }
        }
        const QString expected = GetParam() == Engine::Postgres
            ? QStringLiteral("the connection to the Databook's server was lost.")
            : QStringLiteral("the connection to the Databook file was lost.");
        EXPECT_EQ(batch.commit(), expected);
        EXPECT_TRUE(batch.lost());
        ASSERT_EQ(batch.held().size(), 1);
        EXPECT_EQ(batch.held()[0].page, 7);
        EXPECT_EQ(committed(), QString());
        // Once the batch has ended, the connection is opened anew; the
        // batch was lost before its commit: nothing of it was made.
        EXPECT_EQ(dc.connection().transactionDepth(), 0);
        EXPECT_TRUE(dc.connection().isOpen());
        EXPECT_FALSE(batch.lostBatchCommitted(0));
        EXPECT_EQ(batch.takeLost().size(), 1);
        EXPECT_FALSE(batch.lost());
    }
}
