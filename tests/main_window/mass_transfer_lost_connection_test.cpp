// A mass transfer whose connection to the Databook goes in the middle of a
// batch: ended from the server's side (an administrator, a network device,
// an idle-connection killer), the server restarted, or, on a file, the
// connection closed under it or another file put in the file's place. Every
// record the walk counted is in the Databook when it ends, one per key:
// where the connection comes back, the walk writes again what the lost batch
// held and goes on; where it does not, it stops, says once from which record
// page on nothing was kept, and running it again stores the rest.
#include "played_pages.h"

#include "common/dialog_results.h"
#include "databook/databook_engines.h"
#include "databook/databook_save.h"
#include "databook/save_batch.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>

using namespace ff;
using namespace ff::test;

namespace {

class MassTransferLostConnection : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        if (IsSkipped())
            return;
        ResetCellGlobals();
        for (int i = 1; i <= kPages; ++i)
            pages.append({QStringLiteral("%1 Elm St").arg(i), QStringLiteral("Dover")});
    }
    void TearDown() override
    {
        ResetCellGlobals();
        OnEachEngine::TearDown();
    }

    static QString records(const QString& book) { return KeysAndCities(book); }

    // The records of pages from..to as the walk stores them.
    QString walked(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << pages[i - 1].key + QStringLiteral("=Dover");
        return out.join(QLatin1Char('|'));
    }

    // The walk went on past the loss: every page stored once, 3 Elm St
    // overwritten as its user answered the one question asked, nothing else told.
    void expectEveryPageStoredOnce(const MassTransferResult& result, const PlayedPages& played, const QString& book)
    {
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.added, kPages - 1);
        EXPECT_EQ(result.overwritten, 1);
        EXPECT_EQ(played.asked, QStringList{QStringLiteral("Overwrite 3 Elm St?")});
        EXPECT_EQ(records(book), walked(1, kPages));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    static constexpr int kPages = 40;
    QList<Page> pages;
};

INSTANTIATE_TEST_SUITE_P(Engines, MassTransferLostConnection, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineName);

// Page 3's key is there already (Yes To All: the question commits the
// batch first); the connection goes while page 20 loads, with pages 3 to
// 19 in the batch.
TEST_P(MassTransferLostConnection, TheConnectionGoingUnderABatchLosesNoRecordItCounted)
{
    const bool onServer = GetParam() == Engine::Postgres;
    enum Way { Ended, EndedAndFoundGone, Restarted };
    const struct {
        const char* name;
        Way way;
        bool noCase;
    } cases[] = {
        {"ended, before the driver noticed", Ended, true},
        {"ended, and a statement found it gone", EndedAndFoundGone, true},
        {"ended, on a Databook without the collation nocase", Ended, false},
        {"ended and found gone, without the collation nocase", EndedAndFoundGone, false},
        {"the server restarted", Restarted, true},
    };
    for (const auto& c : cases) {
        if (!onServer && (!c.noCase || c.way == Restarted))
            continue;
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString book = c.noCase ? newDatabook() : newServerDatabookWithoutNoCase();
        DataControl dc;
        connect(dc, book);
        ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old")}}),
                                   QStringLiteral("3 ELM ST"), false));
        PlayedPages played(pages);
        played.answers = {kYesNoYesToAll};
        played.whileShowing = [&](int n) {
            if (n != 20)
                return;
            if (!onServer) {
                dc.connection().database().close(); // the file's connection goes, its transaction with it
            } else if (c.way == Restarted) {
                ASSERT_TRUE(server->stopServer());
                ASSERT_TRUE(server->startServer());
            } else {
                ASSERT_EQ(server->endConnections(book), 1);
            }
            if (c.way == EndedAndFoundGone) {
                try {
                    dc.connection().exec(QStringLiteral("SELECT 1"));
                    ADD_FAILURE() << "the ended connection still answers";
                } catch (const AppError&) {
                }
            }
        };
        MassTransferResult result;
        EXPECT_NO_THROW(result = MassFieldferry(played, dc));
        dc.Close();

        expectEveryPageStoredOnce(result, played, book);
    }
}

// Page 10's key is there already and the user lets the walk overwrite it
// (Yes, asked each time); the connection goes while page 11 loads, with
// page 10 in the lost batch, and before the walk has it back another
// program stores the same key (its user let it overwrite). The lost batch
// overwrites only the record its user was asked about: for the other
// program's, the question comes again, and its record stays unless the
// answer is Yes (a "to all" answer holds without asking); Cancel stops the
// walk there, naming the record.
TEST_P(MassTransferLostConnection, ARecordAnotherProgramStoredMeanwhileIsOverwrittenOnlyOnTheUsersWordAgain)
{
    const bool onServer = GetParam() == Engine::Postgres;
    const QString lostWords = onServer ? QStringLiteral("the connection to the Databook's server was lost")
                                       : QStringLiteral("the connection to the Databook file was lost");
    const QString theirs = QStringLiteral("10 ELM ST=Colleague");
    const QString ours = QStringLiteral("10 Elm St=Dover");
    const struct {
        const char* name;
        bool anotherSaves;
        QList<std::int16_t> answers;
        int asked;
        QString tenth; // the record of page 10's key at the end
        int overwritten, skipped;
    } cases[] = {
        {"no other program stored it", false, {kYesNoYes}, 1, ours, 1, 0},
        {"another program stored it, Yes again", true, {kYesNoYes, kYesNoYes}, 2, ours, 1, 0},
        {"another program stored it, No", true, {kYesNoYes, kYesNoNo}, 2, theirs, 0, 1},
        {"another program stored it, Yes To All given before", true, {kYesNoYesToAll}, 1, ours, 1, 0},
        {"another program stored it, Cancel", true, {kYesNoYes, kYesNoCancel}, 2, theirs, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString book = newDatabook();
        DataControl dc;
        connect(dc, book);
        ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old")}}),
                                   QStringLiteral("10 ELM ST"), false));
        PlayedPages played(pages.mid(0, 15));
        played.answers = c.answers;
        played.whileShowing = [&](int n) {
            if (n != 11)
                return;
            if (onServer)
                ASSERT_EQ(server->endConnections(book), 1);
            else
                dc.connection().database().close(); // the file's connection goes, its transaction with it
            if (!c.anotherSaves)
                return;
            DataControl another;
            connect(another, book);
            ASSERT_TRUE(SaveCompRecord(another, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Colleague")}}),
                                       QStringLiteral("10 ELM ST"), true));
        };
        MassTransferResult result;
        EXPECT_NO_THROW(result = MassFieldferry(played, dc));
        dc.Close();

        QStringList asked{QStringLiteral("Overwrite 10 Elm St?")};
        if (c.asked > 1)
            asked << QStringLiteral("Another program saved or changed the record of 10 Elm St since you were "
                                    "asked.\nOverwrite 10 Elm St?");
        EXPECT_EQ(played.asked, asked);
        const bool cancelled = c.answers.last() == kYesNoCancel;
        EXPECT_EQ(records(book), walked(1, 9) + u'|' + c.tenth + (cancelled ? QString() : u'|' + walked(11, 15)));
        EXPECT_EQ(result.overwritten, c.overwritten);
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.added, cancelled ? 9 : 14);
        EXPECT_EQ(result.failed, cancelled);
        if (cancelled)
            EXPECT_EQ(dialogs.messages(),
                      QStringList{QStringLiteral("The records from record page 10 (10 ELM ST) on could not be saved: "
                                                 "%1, and meanwhile another program stored a record of 10 ELM ST.  "
                                                 "The mass transfer stopped there; run it again to store them.")
                                      .arg(lostWords)});
        else
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A copy of the Databook file renamed over it while page 20 loads (as rsync
// and restore tools put a file back), the walk's batch open on the file that
// was there, holding page 3's overwrite (Yes To All) and the pages after it
// unless its time to commit came. What that batch wrote went into a file no
// one finds at the name: it counts as lost, found at the walk's last commit
// or at the first save after the batch's second (page 20's own, its record
// then in the batch), and is written again into the file at the name (page
// 3's record there is still the one the user let be overwritten), where the
// rest of the walk goes too. Each record is counted once, nothing is asked
// again, and nothing is said, least of all that the file cannot be written.
TEST_P(MassTransferLostConnection, ACopyRenamedOverTheFileTakesTheBatchItMissedAndTheRest)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "a file's name";
    for (const bool batchDue : {false, true}) {
        SCOPED_TRACE(batchDue ? "found at page 20's save" : "found at the last commit");
        dialogs.clear();
        const QString book = newDatabook();
        DataControl dc;
        connect(dc, book);
        ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old")}}),
                                   QStringLiteral("3 ELM ST"), false));
        PlayedPages played(pages);
        played.answers = {kYesNoYesToAll};
        played.whileShowing = [&](int n) {
            if (n != 20)
                return;
            // Another program's cp of the file as it is, then its mv.
            const QString copy = book + QStringLiteral(".new");
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {book, copy}), 0);
            ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {copy, book}), 0);
            // The page takes the batch's second to load (no event loop runs:
            // the batch stays open), so page 20's save commits it.
            if (batchDue)
                QThread::msleep(SaveBatch::kDefaultMaxOpenMs + 100);
        };
        MassTransferResult result;
        EXPECT_NO_THROW(result = MassFieldferry(played, dc));
        dc.Close();

        expectEveryPageStoredOnce(result, played, book);
    }
}

// The server stops while page 20 loads and is not back within the wait:
// the walk stops there and says once from which record page on nothing was
// kept; every record it still counts is in the Databook. Running it again
// once the server is back (No To All: the records kept stay) stores the
// rest, one record a key.
TEST_P(MassTransferLostConnection, AServerNotBackWithinTheWaitStopsOnceAndRunningAgainStoresTheRest)
{
    if (GetParam() != Engine::Postgres)
        GTEST_SKIP() << "a server's stop";
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    PlayedPages played(pages);
    played.whileShowing = [&](int n) {
        if (n == 20) {
            ASSERT_TRUE(server->stopServer());
        }
    };
    MassTransferResult result;
    EXPECT_NO_THROW(result = MassFieldferry(played, dc));
    dc.Close();
    ASSERT_TRUE(server->startServer());

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(played.shown.size(), 20);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const QRegularExpressionMatch told =
        QRegularExpression(QStringLiteral("^The records from record page (\\d+) \\((\\d+) ELM ST\\) on could not be "
                                          "saved: the connection to the Databook's server was lost\\.  The mass "
                                          "transfer stopped there; run it again to store them\\.$"))
            .match(dialogs.messages()[0]);
    ASSERT_TRUE(told.hasMatch()) << dialogs.messages()[0].toStdString();
    const int firstNotKept = told.captured(1).toInt();
    EXPECT_EQ(told.captured(2).toInt(), firstNotKept);
    EXPECT_EQ(result.added, firstNotKept - 1);
    EXPECT_EQ(records(book), walked(1, firstNotKept - 1));

    dialogs.clear();
    connect(dc, book);
    PlayedPages again(pages);
    again.answers = {kYesNoNoToAll};
    const MassTransferResult rest = MassFieldferry(again, dc);
    dc.Close();
    EXPECT_FALSE(rest.failed);
    EXPECT_EQ(rest.added, kPages - (firstNotKept - 1));
    EXPECT_EQ(records(book), walked(1, kPages));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// On a file another program reads past the save's wait when the walk's
// batch is to be kept (before the overwrite question of page 3): the walk
// stops, says so once in the program's words, and counts none of the
// records the batch lost.
TEST_P(MassTransferLostConnection, AFileKeptBusyAtTheBatchsCommitCountsNothingItDidNotKeep)
{
    if (GetParam() != Engine::Sqlite)
        GTEST_SKIP() << "a file's readers";
    const QString book = newDatabook();
    DataControl dc;
    connect(dc, book);
    ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old")}}),
                               QStringLiteral("3 ELM ST"), false));
    DbConnection reader;
    reader.openDataSource(book);
    reader.begin();
    reader.scalar(QStringLiteral("SELECT count(*) FROM \"COMPS\""));
    PlayedPages played(pages.mid(0, 5));
    played.answers = {kYesNoYes};
    MassTransferResult result;
    EXPECT_NO_THROW(result = MassFieldferry(played, dc));
    reader.rollback();
    dc.Close();

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.added, 0);
    EXPECT_TRUE(played.asked.isEmpty());
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The records from record page 1 (1 ELM ST) on could not be saved: another "
                                         "program kept the Databook busy for longer than Fieldferry waits for it (5 "
                                         "seconds); try again once it has let go of it.  The mass transfer stopped "
                                         "there; run it again to store them.")});
    EXPECT_EQ(records(book), QStringLiteral("3 ELM ST=Old"));
}

} // namespace
