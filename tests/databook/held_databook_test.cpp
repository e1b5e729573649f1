// A Databook that another program holds for long, as an office meets it:
// the engine's shell in a transaction begun EXCLUSIVE (its VACUUM of a large
// file, a backup tool), psql holding the Databook's table with LOCK TABLE
// ... IN ACCESS EXCLUSIVE MODE (an administrator's VACUUM FULL). Each road
// that reads or writes the Databook (the start's check, the look-up of a
// listing's key, W, the search form) waits for it at most the one wait the
// README names (a file's 5 seconds, a server's 10), however many of its
// statements the hold keeps out, while the window runs its events and
// shows whom it waits for; past the wait it says so in the program's words,
// naming that program, and changes nothing. A hold let go within the wait
// lets each road in.
#include "databook_engines.h"

#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/databook_wait.h"
#include "databook/frm_sql.h"
#include "databook/sql_errors.h"
#include "support/other_program_hold.h"
#include "support/recorded_notices.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace ff;
using namespace ff::test;

namespace {

struct NoHost final : CompsSearchHost {
    QStringList reportAddresses() const override { return {}; }
    QStringList gridKeys() const override { return {}; }
    void takeRecordKey(const QString&) override {}
};

// What a road came to: whether it did what it was asked (checked the
// Databook, found the record, saved it, showed the records), and what it
// told the user of the Databook (its message, or the words of a check put
// off).
struct Outcome {
    bool done = false;
    QString said;
};

// How long a road took, and the longest the window's thread went without
// running its events meanwhile (a timer's ticks, every 20 ms).
struct Timed {
    Outcome outcome;
    qint64 ms = 0;
    qint64 longestStallMs = 0;
};

Timed TimedWithTheWindow(const std::function<Outcome()>& road)
{
    Timed timed;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        timed.longestStallMs = std::max(timed.longestStallMs, now - last);
        last = now;
    });
    tick.start(20);
    timed.outcome = road();
    timed.ms = clock.elapsed();
    timed.longestStallMs = std::max(timed.longestStallMs, timed.ms - last);
    return timed;
}

class HeldForLong : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        if (IsSkipped())
            return;
        book = newDatabook();
        DataControl dc;
        connect(dc, book);
        ASSERT_TRUE(SaveDatabookGrid(dc, rows(QStringLiteral("1 Elm St"))));
        // The search form reads the target Databook.
        if (GetParam() == Engine::Postgres) {
            gTargetDir = server->serverFolder();
            gTargetDataFile = book.section(QLatin1Char('/'), -1);
        } else {
            gTargetDir = QFileInfo(book).absolutePath() + QLatin1Char('/');
            gTargetDataFile = QFileInfo(book).fileName();
        }
        gTargetTable = QStringLiteral("COMPS");
    }

    static FieldValueRows rows(const QString& key)
    {
        return FieldValueRows({{QStringLiteral("CENTRALKEY"), key}, {QStringLiteral("ADDRESS"), key},
                               {QStringLiteral("SELLINGPR"), QStringLiteral("250000")}});
    }
    int waitMs() const
    {
        return DbConnection::stepWaitMs(GetParam() == Engine::Sqlite ? SqlDialect::Sqlite : SqlDialect::Postgres);
    }

    // The roads, each on a control of its own, as the window runs them.
    struct Road {
        const char* name;
        std::function<Outcome(HeldForLong&)> run;
    };
    static QList<Road> roads()
    {
        return {
            {"the start's check",
             [](HeldForLong& t) {
                 DataControl dc;
                 connect(dc, t.book);
                 Outcome o;
                 o.done = Check4NewListingFields(dc, QString(), &o.said);
                 return o;
             }},
            {"the look-up of a listing's key",
             [](HeldForLong& t) {
                 DataControl dc;
                 connect(dc, t.book);
                 Outcome o;
                 try {
                     DatabookWait step(t.book);
                     SelectCompByKey(dc, QStringLiteral("1 ELM ST"));
                     o.done = dc.recordset().RecordCount() == 1;
                 } catch (const DatabookHeld& e) {
                     o.said = DatabookHindrance(e);
                 }
                 return o;
             }},
            {"W",
             [](HeldForLong& t) {
                 DataControl dc;
                 connect(dc, t.book);
                 Outcome o;
                 o.done = SaveDatabookGrid(dc, rows(QStringLiteral("2 Oak Ave")));
                 o.said = t.dialogs.messages().join(QLatin1Char('|'));
                 return o;
             }},
            {"the search form",
             [](HeldForLong& t) {
                 NoHost host;
                 frmSql form(host);
                 Outcome o;
                 o.done = form.results().rowCount() > 0;
                 o.said = t.dialogs.messages().join(QLatin1Char('|'));
                 return o;
             }},
        };
    }

    QStringList records() const
    {
        QStringList keys;
        for (const QString& line : dump(book))
            keys << line.section(QStringLiteral("CENTRALKEY="), 1).section(QLatin1Char('|'), 0, 0);
        return keys;
    }

    QString book;
};
INSTANTIATE_TEST_SUITE_P(Engines, HeldForLong, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(HeldForLong, EachRoadWaitsOnceWithTheWindowRunningThenNamesTheOtherProgram)
{
    OtherProgramHold other(book);
    ASSERT_TRUE(other.held());
    // The holder as the program names it: the process on this computer
    // that holds the file's lock, the session the server shows.
    const QString holder = GetParam() == Engine::Sqlite
        ? QStringLiteral(" \\(sqlite3 of \\S+ on this computer, process \\d+\\)")
        : QStringLiteral(" \\(psql of \\S+ on 127\\.0\\.0\\.1, since \\d\\d:\\d\\d\\)");
    const QRegularExpression words(
        QStringLiteral("another program%1 kept the Databook busy for longer than Fieldferry waits for it "
                       "\\(%2 seconds\\)(; try again once it has let go of it)?\\.")
            .arg(other.named() ? holder : QString())
            .arg(waitMs() / 1000));
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        dialogs.clear();
        RecordedNotices notices;
        const Timed timed = TimedWithTheWindow([&] { return road.run(*this); });

        EXPECT_FALSE(timed.outcome.done);
        // One wait for the whole road: a file's save once took five times
        // its wait, one for each of its statements; a server's waited as
        // long as the hold lasted.
        EXPECT_GE(timed.ms, waitMs() - 250);
        EXPECT_LE(timed.ms, waitMs() + 2500);
        EXPECT_LT(timed.longestStallMs, 1500);
        EXPECT_TRUE(words.match(timed.outcome.said).hasMatch()) << timed.outcome.said.toStdString();
        // Whom it waits for, while it waits; gone once it is over.
        ASSERT_FALSE(notices.texts.isEmpty());
        EXPECT_TRUE(notices.texts.first().startsWith(other.named() ? QStringLiteral("Waiting for another program ")
                                                                           + other.namedAs()
                                                                     : QStringLiteral("Waiting for another program, ")))
            << notices.texts.first().toStdString();
        EXPECT_EQ(notices.open, 0);
    }
    other.end();
    // Nothing was stored or changed meanwhile.
    EXPECT_EQ(records(), QStringList{QStringLiteral("1 ELM ST")});
}

TEST_P(HeldForLong, AHoldLetGoWithinTheWaitLetsEachRoadIn)
{
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        dialogs.clear();
        OtherProgramHold other(book);
        ASSERT_TRUE(other.held());
        QTimer letGo;
        letGo.setSingleShot(true);
        QObject::connect(&letGo, &QTimer::timeout, [&] { other.letGo(); });
        letGo.start(2000);
        const Timed timed = TimedWithTheWindow([&] { return road.run(*this); });

        EXPECT_TRUE(timed.outcome.done) << timed.outcome.said.toStdString();
        EXPECT_GE(timed.ms, 1500);
        EXPECT_LT(timed.ms, waitMs());
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(records(), (QStringList{QStringLiteral("1 ELM ST"), QStringLiteral("2 OAK AVE")}));
}

} // namespace
