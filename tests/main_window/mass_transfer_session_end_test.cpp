// The system ends the session (a logout, a shut-down: SIGTERM or SIGHUP),
// or the window is closed, while the Fieldferry menu's mass transfer walks
// the five record pages of a listing page: every record the walk stored
// stays in the Databook, nothing is thrown or said, and the program ends.
// The window's own walk runs in this process where the end reaches it at a
// step of the walk itself; where it reaches a loop of its own (a record
// page's wait, the question) the program ends there, so that runs in a
// program of its own (tests/programs/mass_transfer_window).
#include "listing_pages_fixture.h"

#include "common/dialog_results.h"
#include "common/session_end_signals.h"
#include "databook/db_connection.h"
#include "databook/databook_schema.h"
#include "main_window/main_window_forms.h"
#include "support/postgres_test_server.h"
#include "support/talking_child.h"

#include <QAction>
#include <QSqlQuery>
#include <QWebEngineView>
#include <csignal>

using namespace ff;
using namespace ff::test;

namespace {

// "KEY=CITY|..." of every record, by key, on either engine.
QString RecordsOf(const QString& source)
{
    DbConnection db;
    db.openDataSource(source);
    QSqlQuery q(db.database());
    q.exec(QStringLiteral("SELECT \"CENTRALKEY\", \"CITY\" FROM \"COMPS\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    out.sort();
    return out.join(QLatin1Char('|'));
}

class MassTransferSessionEnd : public ListingPagesWindow {
protected:
    void TearDown() override
    {
        gMainWindowForms = {};
        ListingPagesWindow::TearDown();
    }
    void choose() { find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger(); }
};

// The end reaches the walk at its next step (the progress dialog lets
// events run there): the end's shut-down closes the Databook, keeping the
// record just stored, and the walk stops without going on to the next page.
// Closed while a record page loads, the window's shut-down ends the page's
// wait and the walk stops the same way.
TEST_F(MassTransferSessionEnd, TheEndAtAStepOfTheWalkKeepsWhatItStoredAndStopsIt)
{
    SessionEndSignals endSignals;
    ASSERT_TRUE(endSignals.catching());
    QObject::connect(&endSignals, &SessionEndSignals::endRequested, form.get(), &frmMain::EndSession);
    const struct {
        const char* how;
        int signal;  // sent while the first question is answered; 0: none
        bool close;  // the window closed while record page 3 loads
        QString records;
        QString recordNumber;
    } cases[] = {
        {"SIGTERM", SIGTERM, false, QStringLiteral("1 ASH ST=AVON|3 CEDAR ST=Old C"), QStringLiteral("1")},
        {"SIGHUP", SIGHUP, false, QStringLiteral("1 ASH ST=AVON|3 CEDAR ST=Old C"), QStringLiteral("1")},
        {"the window's close", 0, true, QStringLiteral("1 ASH ST=AVON|2 BIRCH ST=BATH|3 CEDAR ST=Old C"),
         QStringLiteral("3")},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
            QObject::connect(&endSignals, &SessionEndSignals::endRequested, form.get(), &frmMain::EndSession);
        }
        QStringList asked;
        gMainWindowForms.askOverwrite = [&](QWidget*, const QString& question) -> std::int16_t {
            asked << question;
            if (c.signal)
                ::raise(c.signal);
            return kYesNoYes;
        };
        if (c.close) {
            auto* web = find<QWebEngineView>(QStringLiteral("web"));
            QObject::connect(web, &QWebEngineView::urlChanged, form.get(), [this](const QUrl& url) {
                if (url.path().endsWith(QStringLiteral("/PAGE3.htm")))
                    form->close();
            });
        }
        choose();
        EXPECT_TRUE(form->isUnloaded());
        EXPECT_FALSE(form->massTransferRunning());
        EXPECT_EQ(asked, QStringList{QStringLiteral("Overwrite 1 ASH ST?")});
        EXPECT_EQ(RecordsOf(databook), c.records);
        EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), c.recordNumber);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

// In a program of its own, on a Databook file and on a server: the end
// reaches the walk while it waits in a loop of its own (record page 3
// loading; the question about 3 Cedar St, asked again after Yes at 1 Ash
// St), or at its next step after the first question. The program ends with
// status 0, having said nothing, and the records it stored stay.
class MassTransferSessionEndInAProgram : public ListingPagesWindow, public ::testing::WithParamInterface<bool> {
protected:
    // The Databook the program's settings name: the fixture's file, or a
    // server's Databook holding the same two records.
    QString databookOfTheProgram()
    {
        if (!GetParam())
            return databook;
        PostgresTestServer* server = PostgresTestServer::instance();
        if (!server)
            return {};
        static int made = 0;
        const QString name = QStringLiteral("session_end%1").arg(++made);
        const QString source = server->createDatabase(name);
        DbConnection db;
        db.openDataSource(source);
        WriteDatabookSchema(db);
        db.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\", \"CITY\") VALUES (?, ?), (?, ?)"),
                {QStringLiteral("1 ASH ST"), QStringLiteral("Old A"), QStringLiteral("3 CEDAR ST"), QStringLiteral("Old C")});
        root.write(QStringLiteral("Appraise/zolt700.ini"),
                   QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=%2\nTABLE=COMPS\n")
                       .arg(server->serverFolder(), name)
                       .toUtf8());
        return source;
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, MassTransferSessionEndInAProgram, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Postgres" : "Sqlite"; });

TEST_P(MassTransferSessionEndInAProgram, TheProgramEndsAndTheRecordsItStoredStay)
{
    // The fixture's window has made the drive root; the program starts its
    // own over it.
    closeWindow();
    const struct {
        QStringList arguments;
        QString records;
    } cases[] = {
        {{QStringLiteral("TERM"), QStringLiteral("load"), QStringLiteral("3")},
         QStringLiteral("1 ASH ST=AVON|2 BIRCH ST=BATH|3 CEDAR ST=Old C")},
        {{QStringLiteral("HUP"), QStringLiteral("question")},
         QStringLiteral("1 ASH ST=AVON|2 BIRCH ST=BATH|3 CEDAR ST=Old C")},
        {{QStringLiteral("TERM"), QStringLiteral("after"), QStringLiteral("question")},
         QStringLiteral("1 ASH ST=AVON|3 CEDAR ST=Old C")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QString source = databookOfTheProgram();
        if (source.isEmpty())
            GTEST_SKIP() << "No PostgreSQL server for this test: " << PostgresTestServer::unavailableReason().toStdString();
        if (!GetParam()) { // the file as the fixture left it
            DbConnection db;
            db.openFile(source);
            db.exec(QStringLiteral("DELETE FROM COMPS WHERE CENTRALKEY NOT IN ('1 ASH ST', '3 CEDAR ST')"));
            db.exec(QStringLiteral("UPDATE COMPS SET CITY = 'Old A' WHERE CENTRALKEY = '1 ASH ST'"));
        }
        handOverListing();
        TalkingChild program(QStringLiteral("mass_transfer_window"), c.arguments);
        const auto told = [&] { return program.lines().join(u'\n').toStdString(); };
        ASSERT_TRUE(WaitFor([&] { return program.said(QStringLiteral("READY")) || program.finished(); }, 90000)) << told();
        ASSERT_TRUE(WaitFor([&] { return program.finished(); }, 60000)) << told();
        EXPECT_EQ(program.exitCode(), 0) << told();
        // (Its start asks whether to launch the appraisal program, as every
        // start without one does.)
        EXPECT_EQ(program.linesStarting(QStringLiteral("MESSAGE ")), QStringList{kLaunchQuestion}) << told();
        EXPECT_EQ(RecordsOf(source), c.records) << told();
    }
}

} // namespace
