// The main window's Databook while another program holds it for long (the
// engine's shell in an EXCLUSIVE transaction, psql holding the table with
// LOCK TABLE ... IN ACCESS EXCLUSIVE MODE): a start during the hold keeps
// its Databook rather than go on without one, says so in the program's
// words naming that program, and opens it once it is free, saying so, or
// at the next step that needs it; a look-up kept out past its wait is told
// once, the pages after it pass the Databook over rather than each wait for
// it again, and it is made again once the Databook is free.
#include "main_window_fixture.h"

#include "databook/databook_files.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/data_control.h"
#include "databook/ado_connect.h"
#include "databook/db_connection.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"
#include "support/other_program_hold.h"
#include "support/postgres_test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace ff::test {
namespace {

class HeldDatabookWindow : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const bool onServer = GetParam();
        QString folder, file;
        if (onServer) {
            PostgresTestServer* server = PostgresTestServer::instance();
            if (!server)
                GTEST_SKIP() << "No PostgreSQL server for this test: "
                             << PostgresTestServer::unavailableReason().toStdString();
            file = QStringLiteral("office_databook");
            source = server->createDatabase(file);
            DbConnection db;
            db.openDataSource(source);
            WriteDatabookSchema(db);
            folder = server->serverFolder();
        } else {
            folder = root.file(QStringLiteral("Books")) + QLatin1Char('/');
            QDir().mkpath(folder);
            file = QStringLiteral("Comps.mdb");
            source = folder + file;
            ASSERT_TRUE(CreateDatabookFile(source));
        }
        root.write(QStringLiteral("Appraise/zolt700.ini"),
                   QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=%2\nTABLE=COMPS\n").arg(folder, file).toUtf8());
        DataControl dc;
        Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Avon")}}),
                                   QStringLiteral("1 ELM ST"), false));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ResetDatabookGlobals();
    }

    int waitMs() const { return DbConnection::stepWaitMs(GetParam() ? SqlDialect::Postgres : SqlDialect::Sqlite); }
    QString said() const { return dialogs.texts().join(QLatin1Char('|')); }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    FlexGrid& book() const { return form->msfDatabook(); }
    int rowOf(const char* field) const { return msffindrow(book(), 0, QLatin1String(field)); }
    // The stored record's column of the Databook grid, for `key`.
    void lookUp(const QString& key)
    {
        find<QLineEdit>(QStringLiteral("txtDataBookAddress"))->setText(key);
        find<QToolButton>(QStringLiteral("imaDataDatabook_1"))->click();
    }

    QString source;
};
INSTANTIATE_TEST_SUITE_P(Engines, HeldDatabookWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; });

TEST_P(HeldDatabookWindow, AStartDuringTheHoldKeepsTheDatabookAndOpensItOnceItIsFree)
{
    OtherProgramHold other(source);
    ASSERT_TRUE(other.held());
    start();

    const QString shown = QDir::toNativeSeparators(source);
    ASSERT_EQ(dialogs.messages().size(), 1) << said().toStdString();
    const QString told = dialogs.messages().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The Databook %1 was not opened: another program %2")
                                    .arg(shown, other.namedAs())))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("(%1 seconds).  Fieldferry opens it once the other program has let go of "
                                             "it, and says so; a save, a look-up or a search meanwhile waits for it "
                                             "again.")
                                  .arg(waitMs() / 1000)))
        << told.toStdString();
    // Kept: named in the caption, its tab there to open it.
    EXPECT_FALSE(form->databookRefused());
    EXPECT_TRUE(form->heldDatabook().checkPending());
    EXPECT_TRUE(form->windowTitle().contains(shown)) << form->windowTitle().toStdString();
    EXPECT_TRUE(tabs()->isTabEnabled(2));

    dialogs.clear();
    other.end();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.shown().isEmpty(); }, 20000)) << "the Databook was not opened";
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The Databook %1 is open now: the other program has let go of it.").arg(shown)});
    EXPECT_FALSE(form->heldDatabook().isHeld());
    EXPECT_TRUE(form->state.lstDatFields.contains(QStringLiteral("CENTRALKEY")));
    EXPECT_EQ(book().Rows(), 67);
}

// The Databook tab, then W, after the hold has ended but before the watch
// has seen it: the tab opens it, saying so, and W saves.
TEST_P(HeldDatabookWindow, TheNextStepThatNeedsTheDatabookOpensIt)
{
    {
        OtherProgramHold other(source);
        ASSERT_TRUE(other.held());
        start();
        form->heldDatabook().mayLook = [] { return false; };
    }
    ASSERT_TRUE(form->heldDatabook().checkPending());
    dialogs.clear();
    tabs()->setCurrentIndex(2);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The Databook %1 is open now: the other program has let go of it.")
                              .arg(QDir::toNativeSeparators(source))});
    ASSERT_EQ(book().Rows(), 67);

    dialogs.clear();
    book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("2 Oak Ave"));
    book().SetTextMatrix(rowOf("CITY"), 3, QStringLiteral("Bath"));
    find<QToolButton>(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    DbConnection db;
    db.openDataSource(source);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"CITY\" FROM \"COMPS\" WHERE \"CENTRALKEY\" = ?"), {QStringLiteral("2 OAK AVE")}),
              QStringLiteral("Bath"));
}

TEST_P(HeldDatabookWindow, ALookUpKeptOutPastItsWaitIsToldOnceAndMadeAgainOnceFree)
{
    start();
    tabs()->setCurrentIndex(2);
    ASSERT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    OtherProgramHold other(source);
    ASSERT_TRUE(other.held());

    QElapsedTimer clock;
    clock.start();
    lookUp(QStringLiteral("1 Elm St"));
    EXPECT_GE(clock.elapsed(), waitMs() - 250);
    EXPECT_LE(clock.elapsed(), waitMs() + 2500);
    ASSERT_EQ(dialogs.messages().size(), 1) << said().toStdString();
    EXPECT_TRUE(dialogs.messages().first().startsWith(
        QStringLiteral("The Databook's record of 1 ELM ST could not be read: another program %1").arg(other.namedAs())))
        << said().toStdString();
    EXPECT_TRUE(dialogs.messages().first().endsWith(
        QStringLiteral("seconds).  Fieldferry shows it once the other program has let go of the Databook.")))
        << said().toStdString();
    EXPECT_TRUE(form->heldDatabook().isHeld());

    // The next pages pass it over, with nothing to say.
    dialogs.clear();
    clock.restart();
    lookUp(QStringLiteral("1 Elm St"));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QString());

    other.end();
    ASSERT_TRUE(WaitFor([&] { return !form->heldDatabook().isHeld(); }, 20000));
    lookUp(QStringLiteral("1 Elm St"));
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QStringLiteral("Avon"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
}

} // namespace
} // namespace ff::test
