// The mass transfer: the walk's answers and keys over a Databook with a
// host that plays the record pages, and the Fieldferry menu's command on the
// real window over five record pages of a listing page in the browser.
#include "main_window/mass_transfer.h"
#include "listing_pages_fixture.h"
#include "played_pages.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/data_control.h"
#include "databook/databook_files.h"
#include "databook/databook_save.h"
#include "databook/db_connection.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_save.h"
#include "main_window/main_window_forms.h"
#include "mining/direction_codes.h"
#include "databook/ado_connect.h"
#include "databook/databook_schema.h"
#include "support/postgres_test_server.h"
#include "support/scripted_dialogs.h"
#include "support/talking_child.h"
#include "support/wait_for.h"
#include "support/temp_drive_root.h"

#include <QAction>
#include <atomic>
#include <functional>
#include <thread>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWebEngineView>

using namespace ff;
using test::Page;
using test::PlayedPages;
using test::Records;
using test::SaveWhilePageLoads;
using test::Store;

namespace {

class MassTransferWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCellGlobals();
        dc.Close();
        path = root.file(QStringLiteral("Comps.mdb"));
        QFile::remove(path);
        ASSERT_TRUE(CreateDatabookFile(path));
        ConnectDestination(dc, path);
        Store(dc, QStringLiteral("1 ASH ST"), QStringLiteral("Old A"));
        Store(dc, QStringLiteral("3 CEDAR ST"), QStringLiteral("Old C"));
    }
    void TearDown() override
    {
        dc.Close();
        ResetCellGlobals();
    }
    const QList<Page> kFive{{QStringLiteral("1 Ash St"), QStringLiteral("Avon")},
                            {QStringLiteral("2 Birch St"), QStringLiteral("Bath")},
                            {QStringLiteral("3 Cedar St"), QStringLiteral("Crewe")},
                            {QStringLiteral("4 Dogwood St"), QStringLiteral("Derby")},
                            {QStringLiteral("5 Elm St"), QStringLiteral("Ely")}};

    test::TempDriveRoot root;
    test::ScriptedDialogs dialogs;
    QString path;
    DataControl dc;
};

TEST_F(MassTransferWalk, TheAnswersDecideTheExistingRecordsAndNewOnesAreAlwaysAdded)
{
    const struct {
        const char* name;
        QList<std::int16_t> answers;
        int questions;
        QString records;
    } cases[] = {
        {"Yes To All at A", {kYesNoYesToAll}, 1,
         "1 Ash St=Avon|2 Birch St=Bath|3 Cedar St=Crewe|4 Dogwood St=Derby|5 Elm St=Ely"},
        {"No To All at A", {kYesNoNoToAll}, 1,
         "1 ASH ST=Old A|2 Birch St=Bath|3 CEDAR ST=Old C|4 Dogwood St=Derby|5 Elm St=Ely"},
        {"Yes, then No", {kYesNoYes, kYesNoNo}, 2,
         "1 Ash St=Avon|2 Birch St=Bath|3 CEDAR ST=Old C|4 Dogwood St=Derby|5 Elm St=Ely"},
        {"Prompt Each Time leaves it and asks again", {kYesNoPromptEachTime, kYesNoYes}, 2,
         "1 ASH ST=Old A|2 Birch St=Bath|3 Cedar St=Crewe|4 Dogwood St=Derby|5 Elm St=Ely"},
        {"the close box (no answer) leaves it and asks again", {0, 0}, 2,
         "1 ASH ST=Old A|2 Birch St=Bath|3 CEDAR ST=Old C|4 Dogwood St=Derby|5 Elm St=Ely"},
        {"Cancel at C: the pages before stay saved", {kYesNoYes, kYesNoCancel}, 2,
         "1 Ash St=Avon|2 Birch St=Bath|3 CEDAR ST=Old C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlayedPages pages(kFive);
        pages.answers = c.answers;
        const MassTransferResult result = MassFieldferry(pages, dc);
        EXPECT_EQ(pages.asked.size(), c.questions);
        // The question shows the key as found.
        EXPECT_EQ(pages.asked.value(0), QStringLiteral("Overwrite 1 Ash St?"));
        EXPECT_EQ(Records(path), c.records);
        EXPECT_EQ(result.cancelled, c.answers.contains(kYesNoCancel));
        if (result.cancelled) {
            EXPECT_EQ(pages.shown, (QList<int>{1, 2, 3})); // the pages after are not visited
        }
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

// A key is looked up trimmed and without case, and stored as the layout's
// rules gave it (trimmed, as every text is), like every other field.
TEST_F(MassTransferWalk, KeysAreFoundWithoutCaseStoredAsTheRulesGaveThemAndPagesWithoutOneArePassedOver)
{
    // Two records of one key are none: a third is added without a question.
    Store(dc, QStringLiteral("7 TWIN ST"), QStringLiteral("First"));
    {
        DbConnection db;
        db.openFile(path);
        db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, CITY) VALUES ('7 TWIN ST', 'Second')"));
    }
    PlayedPages pages({{QStringLiteral("  3 cedar st "), QStringLiteral("Crewe")},
                       {QStringLiteral("   "), QStringLiteral("Nowhere")},
                       {QStringLiteral("7 Twin St"), QStringLiteral("Third")}});
    pages.answers = {kYesNoYes};
    const MassTransferResult result = MassFieldferry(pages, dc);
    EXPECT_EQ(pages.asked, QStringList{QStringLiteral("Overwrite   3 cedar st ?")});
    EXPECT_EQ(Records(path), QStringLiteral("1 ASH ST=Old A|3 cedar st=Crewe|7 TWIN ST=First|7 TWIN ST=Second|7 Twin "
                                            "St=Third"));
    EXPECT_EQ(result.overwritten, 1);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.skipped, 1);

    // A key field spelled otherwise gives no key: nothing is saved.
    PlayedPages spelled({{QStringLiteral("9 Oak St"), QStringLiteral("Oakham")}});
    spelled.keyField = QStringLiteral("CentralKey");
    MassFieldferry(spelled, dc);
    EXPECT_FALSE(Records(path).contains(QStringLiteral("9 OAK ST")));
}

// A walk that stores no record says why, unless the user's answers chose
// it: no record pages, or pages that gave no key (no layout loaded for
// them). The Databook is left as it was.
TEST_F(MassTransferWalk, AWalkThatStoresNothingSaysWhyUnlessTheUserChoseIt)
{
    const QString before = Records(path);
    const QString why = QStringLiteral(" (no prompt of the layout fills CENTRALKEY, or its value was blank)");
    const struct {
        const char* name;
        QList<Page> pages;
        QList<std::int16_t> answers;
        QStringList messages;
    } cases[] = {
        {"no record pages", {}, {},
         {QStringLiteral("No record was stored: there are no record pages.  The mass transfer stores the record "
                         "pages of an imported file or of a page split into records.")}},
        {"no page with a key", {{"", "Avon"}, {" ", "Bath"}, {"", "Crewe"}}, {},
         {QStringLiteral("No record was stored: none of the 3 record pages gave a key") + why + "."}},
        {"one page, without a key", {{"", "Avon"}}, {},
         {QStringLiteral("No record was stored: the record page gave no key") + why + "."}},
        {"a page without a key, the others declined", {{"1 Ash St", "Avon"}, {"", "Bath"}, {"3 Cedar St", "Crewe"}},
         {kYesNoNo, kYesNoNo},
         {QStringLiteral("No record was stored: 1 of the 3 record pages gave no key") + why
          + ", and the records of the others were left as they were."}},
        {"every page declined", {{"1 Ash St", "Avon"}, {"3 Cedar St", "Crewe"}}, {kYesNoNo, kYesNoNo}, {}},
        {"a page without a key beside one stored", {{"", "Avon"}, {"2 Birch St", "Bath"}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        dialogs.clear();
        PlayedPages pages(c.pages);
        pages.answers = c.answers;
        MassFieldferry(pages, dc);
        EXPECT_EQ(dialogs.messages(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(Records(path), before);
        }
    }
}

// The records go into the Databook in batches; whatever ends the walk,
// every whole record before it stays, and nothing of a record that failed.
TEST_F(MassTransferWalk, AnEarlyEndKeepsEveryRecordBeforeItAndNoHalfRecord)
{
    {
        SCOPED_TRACE("Cancel on the progress before page 4");
        PlayedPages pages(kFive);
        pages.answers = {kYesNoYesToAll};
        pages.cancelAt = 4;
        const MassTransferResult result = MassFieldferry(pages, dc);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(pages.shown, (QList<int>{1, 2, 3}));
        // Read on a connection of its own: committed.
        EXPECT_EQ(Records(path), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 Cedar St=Crewe"));
    }
    {
        SCOPED_TRACE("the Databook refuses page 4's record");
        SetUp();
        {
            DbConnection db;
            db.openFile(path);
            db.exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON COMPS WHEN new.CITY = 'Derby' "
                                   "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END"));
        }
        PlayedPages pages(kFive);
        pages.answers = {kYesNoYesToAll};
        const MassTransferResult result = MassFieldferry(pages, dc);
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.added + result.overwritten, 3);
        EXPECT_EQ(pages.shown, (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(Records(path), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 Cedar St=Crewe"));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("The disk is full."))) << dialogs.messages()[0].toStdString();
        dialogs.clear();
    }
    {
        SCOPED_TRACE("another program keeps the Databook busy past the wait");
        SetUp();
        const QString before = Records(path);
        DbConnection other;
        other.openFile(path);
        other.beginWrite();
        PlayedPages pages(kFive);
        MassTransferResult result;
        EXPECT_NO_THROW(result = MassFieldferry(pages, dc));
        other.rollback();
        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.added + result.overwritten, 0);
        EXPECT_EQ(Records(path), before);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("The mass transfer stopped there")))
            << dialogs.messages()[0].toStdString();
        dialogs.clear();
    }
    {
        SCOPED_TRACE("the question waits with the records before it committed");
        SetUp();
        PlayedPages pages(kFive);
        pages.answers = {kYesNoYes, kYesNoYes};
        QStringList seen;
        pages.onQuestion = [&] { seen << Records(path); };
        MassFieldferry(pages, dc);
        EXPECT_EQ(seen, (QStringList{QStringLiteral("1 ASH ST=Old A|3 CEDAR ST=Old C"),
                                     QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 CEDAR ST=Old C")}));
        EXPECT_EQ(Records(path), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 Cedar St=Crewe|4 Dogwood St=Derby|5 Elm St=Ely"));
    }
}

// Another appraiser presses W on another listing while the walk's next
// record page loads (the window's event loop runs meanwhile): the walk holds
// the file only while it writes, so that save goes in at once, and the walk
// goes on after it.
TEST_F(MassTransferWalk, AnotherProgramsSaveWhileARecordPageLoadsGoesInAtOnce)
{
    test::TalkingChild writer(QStringLiteral("databook_writer"),
                              {path, QStringLiteral("9 Oak St"), QStringLiteral("199000"), QStringLiteral("yes")});
    PlayedPages pages(kFive);
    pages.answers = {kYesNoYesToAll};
    SaveWhilePageLoads(pages, 3, writer);
    const MassTransferResult result = MassFieldferry(pages, dc);
    EXPECT_EQ(writer.lines().value(writer.lines().size() - 1), QStringLiteral("SAVED"))
        << writer.lines().join(u'\n').toStdString();
    EXPECT_TRUE(writer.linesStarting(QStringLiteral("MESSAGE ")).isEmpty());
    EXPECT_EQ(result.added + result.overwritten, 5);
    EXPECT_EQ(Records(path), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 Cedar St=Crewe|4 Dogwood St=Derby|5 Elm "
                                            "St=Ely|9 OAK ST="));
}

// Another appraiser presses W while the walk stores record pages one after
// another, none of them waiting for anything (an imported file's). That save
// waits for the file's lock as every program's does, in the engine's busy
// handler, whose sleeps grow to 100 ms: the walk's batch, committing every
// second, leaves the lock free long enough after each commit for the save's
// next try, so the save goes in rather than give up after its wait, and the
// walk goes on. The walk ends (its Cancel) once the save has ended.
TEST_F(MassTransferWalk, AnotherProgramsSaveWhileTheWalkStoresRecordPagesGoesIn)
{
    test::TalkingChild writer(QStringLiteral("databook_writer"),
                              {path, QStringLiteral("9 Oak St"), QStringLiteral("199000"), QStringLiteral("yes")});
    ASSERT_TRUE(test::WaitFor([&] { return writer.said(QStringLiteral("READY")); }, 20000));
    QList<Page> many;
    for (int i = 1; i <= 200000; ++i)
        many.append({QStringLiteral("%1 Walk St").arg(i), QStringLiteral("Avon")});
    PlayedPages pages(many);
    pages.beforeProgress = [&](int n) {
        if (n == 2)
            writer.go();
        else if (n > 2 && writer.finished())
            pages.cancelAt = n;
    };
    const MassTransferResult result = MassFieldferry(pages, dc);
    ASSERT_TRUE(writer.finished()) << "the walk stored every page before the save ended";
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(writer.lines().value(writer.lines().size() - 1), QStringLiteral("SAVED"))
        << writer.lines().join(u'\n').toStdString();
    EXPECT_TRUE(writer.linesStarting(QStringLiteral("MESSAGE ")).isEmpty());
    DbConnection db;
    db.openFile(path);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM COMPS WHERE CENTRALKEY = '9 OAK ST'")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM COMPS")).toInt(), 2 + result.added + 1);
}

// Another appraiser's program, on a thread of its own: holds a key of a
// server's Databook from the start until a walk waits for it (as the
// server's locks show), then does `meanwhile` on its connection, still
// holding the key, and commits.
class KeyHeldUntilWaitedFor {
public:
    KeyHeldUntilWaitedFor(test::PostgresTestServer& server, const QString& book, const QString& key,
                          std::function<void(DbConnection&)> meanwhile)
        : thread_([this, &server, book, key, meanwhile = std::move(meanwhile)] {
              try {
                  DbConnection db;
                  db.openDataSource(book);
                  // What the connection's start ran reaches the server's
                  // count of commits now, not while the walk runs.
                  db.scalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
                  db.begin();
                  db.holdKey(QStringLiteral("COMPS"), key);
                  held_ = true;
                  // Watched from another database, whose commits the
                  // Databook's count leaves out.
                  DbConnection watcher;
                  watcher.openDataSource(server.serverFolder() + QStringLiteral("postgres"));
                  test::WaitFor(
                      [&] { return watcher.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() > 0; },
                      20000);
                  meanwhile(db);
                  db.commit();
              } catch (const AppError& e) {
                  failure_ = e.description();
                  held_ = true;
              }
          })
    {
    }
    ~KeyHeldUntilWaitedFor()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool held() const { return held_; }
    // Waits for its end; what went wrong with it ("" when nothing).
    QString joined()
    {
        thread_.join();
        return failure_;
    }

private:
    std::atomic<bool> held_{false};
    QString failure_;
    std::thread thread_;
};

// The walk on a Databook on the throwaway server, made for one test.
class MassTransferOnAServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = test::PostgresTestServer::instance();
        if (!server)
            GTEST_SKIP() << "No PostgreSQL server for this test: "
                         << test::PostgresTestServer::unavailableReason().toStdString();
        ResetCellGlobals();
    }
    void TearDown() override { ResetCellGlobals(); }

    QString newDatabook(const QString& name, test::PostgresTestServer* on = nullptr)
    {
        const QString book = (on ? on : server)->createDatabase(name);
        DbConnection db;
        db.openDataSource(book);
        WriteDatabookSchema(db);
        return book;
    }

    // Every record as "<key>=<value of the column>", in the keys' order
    // without case.
    static QString stored(const QString& book, const QString& column)
    {
        DbConnection db;
        db.openDataSource(book);
        return db.scalar(QStringLiteral("SELECT string_agg(\"CENTRALKEY\" || '=' || coalesce(CAST(%1 AS text), ''), '|' "
                                        "ORDER BY lower(\"CENTRALKEY\")) FROM \"COMPS\"")
                             .arg(DbConnection::quoted(column)))
            .toString();
    }

    test::PostgresTestServer* server = nullptr;
    test::TempDriveRoot root;
    test::ScriptedDialogs dialogs;
};

// On a server shared by an office: another appraiser's program is in the
// middle of saving a listing's key when the walk comes to it. The walk waits
// for that save, then asks about the record it stored rather than add a
// second one.
TEST_F(MassTransferOnAServer, AKeyAnotherProgramIsSavingIsAskedAboutNotStoredTwice)
{
    const QString book = newDatabook(QStringLiteral("walked"));
    // It stores its record once the walk waits for the key.
    KeyHeldUntilWaitedFor other(*server, book, QStringLiteral("2 BIRCH ST"), [](DbConnection& db) {
        db.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\", \"CITY\") VALUES (?, ?)"),
                {QStringLiteral("2 BIRCH ST"), QStringLiteral("Other")});
    });
    ASSERT_TRUE(test::WaitFor([&] { return other.held(); }, 20000));

    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    PlayedPages pages({{QStringLiteral("1 Ash St"), QStringLiteral("Avon")},
                       {QStringLiteral("2 Birch St"), QStringLiteral("Bath")},
                       {QStringLiteral("3 Cedar St"), QStringLiteral("Crewe")}});
    pages.answers = {kYesNoYes};
    const MassTransferResult result = MassFieldferry(pages, dc);
    const QString otherFailure = other.joined();
    EXPECT_TRUE(otherFailure.isEmpty()) << otherFailure.toStdString();

    EXPECT_EQ(pages.asked, QStringList{QStringLiteral("Overwrite 2 Birch St?")});
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.overwritten, 1);
    DbConnection db;
    db.openDataSource(book);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"COMPS\"")).toInt(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"CITY\" FROM \"COMPS\" WHERE \"CENTRALKEY\" = ?"), {QStringLiteral("2 BIRCH ST")}),
              QStringLiteral("Bath"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The walk's record pages load slowly; meanwhile another appraiser saves a
// listing the walk has just stored. The walk holds no key while a page
// loads: that save waits for nothing, is asked about the walk's record and
// overwrites it.
TEST_F(MassTransferOnAServer, AnotherProgramsSaveOfAStoredKeyWhileTheNextPageLoadsGoesInAtOnce)
{
    const QString book = newDatabook(QStringLiteral("slow_pages"));
    test::TalkingChild writer(QStringLiteral("databook_writer"),
                              {book, QStringLiteral("2 birch st"), QStringLiteral("199000"), QStringLiteral("yes")});
    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    PlayedPages pages({{QStringLiteral("1 Ash St"), QStringLiteral("Avon")},
                       {QStringLiteral("2 Birch St"), QStringLiteral("Bath")},
                       {QStringLiteral("3 Cedar St"), QStringLiteral("Crewe")}});
    SaveWhilePageLoads(pages, 3, writer);
    const MassTransferResult result = MassFieldferry(pages, dc);

    EXPECT_EQ(writer.linesStarting(QStringLiteral("ASKED ")), QStringList{QStringLiteral("Overwrite 2 birch st,  Are you sure?")})
        << writer.lines().join(u'\n').toStdString();
    EXPECT_EQ(writer.lines().value(writer.lines().size() - 1), QStringLiteral("SAVED"));
    EXPECT_EQ(result.added, 3);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(book, QStringLiteral("SELLINGPR")), QStringLiteral("1 Ash St=|2 BIRCH ST=199000|3 Cedar St="));
}

// Two appraisers run the mass transfer over the same listings at once, one
// walking them in the other order with the keys typed in another case. Each
// walk is held at its second page until both have stored their first: each
// then comes to the key the other has just stored.
TEST_F(MassTransferOnAServer, TwoWalksOverTheSameKeysInOppositeOrderBothEndAndTheLaterIsAsked)
{
    const QString book = newDatabook(QStringLiteral("two_walks"));
    const QString walker = QStringLiteral("mass_transfer_walker");
    test::TalkingChild a(walker, {book, QStringLiteral("Avon"), QStringLiteral("1 Ash St"), QStringLiteral("2 Birch St")});
    test::TalkingChild b(walker, {book, QStringLiteral("Bath"), QStringLiteral("2 BIRCH ST"), QStringLiteral("1 ash st")});
    const auto both = [&](const QString& line) {
        return test::WaitFor([&] { return (a.said(line) || a.finished()) && (b.said(line) || b.finished()); }, 30000);
    };
    const auto told = [&] { return (a.lines() + QStringList{QStringLiteral("--")} + b.lines()).join(u'\n').toStdString(); };
    ASSERT_TRUE(both(QStringLiteral("READY"))) << told();
    a.go();
    b.go();
    ASSERT_TRUE(both(QStringLiteral("PAGE 2"))) << told();
    ASSERT_TRUE(a.said(QStringLiteral("PAGE 2")) && b.said(QStringLiteral("PAGE 2"))) << told();
    a.go();
    b.go();
    ASSERT_TRUE(test::WaitFor([&] { return a.finished() && b.finished(); }, 60000)) << told();

    EXPECT_EQ(a.linesStarting(QStringLiteral("ASKED ")), QStringList{QStringLiteral("Overwrite 2 Birch St?")}) << told();
    EXPECT_EQ(b.linesStarting(QStringLiteral("ASKED ")), QStringList{QStringLiteral("Overwrite 1 ash st?")}) << told();
    for (test::TalkingChild* w : {&a, &b}) {
        EXPECT_EQ(w->lines().value(w->lines().size() - 1), QStringLiteral("ENDED added 1 overwritten 1 failed 0")) << told();
        EXPECT_TRUE(w->linesStarting(QStringLiteral("MESSAGE ")).isEmpty()) << told();
    }
    // One record a key, with the values of the walk that came to it later.
    EXPECT_EQ(stored(book, QStringLiteral("CITY")), QStringLiteral("1 ash st=Bath|2 Birch St=Avon"));
}

// Another appraiser's program holds a listing's key longer than a save
// waits for it: the walk says so once and stops there, and the records it
// stored before stay.
TEST_F(MassTransferOnAServer, AKeyHeldPastTheWaitStopsTheWalkWithAWordAndKeepsWhatWasStored)
{
    const QString book = newDatabook(QStringLiteral("held_past_the_wait"));
    DbConnection other;
    other.openDataSource(book);
    other.begin();
    other.holdKey(QStringLiteral("COMPS"), QStringLiteral("3 CEDAR ST"));

    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    PlayedPages pages({{QStringLiteral("1 Ash St"), QStringLiteral("Avon")},
                       {QStringLiteral("2 Birch St"), QStringLiteral("Bath")},
                       {QStringLiteral("3 Cedar St"), QStringLiteral("Crewe")},
                       {QStringLiteral("4 Dogwood St"), QStringLiteral("Derby")}});
    MassTransferResult result;
    EXPECT_NO_THROW(result = MassFieldferry(pages, dc));
    other.rollback();

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(pages.shown, (QList<int>{1, 2, 3}));
    EXPECT_EQ(stored(book, QStringLiteral("CITY")), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath"));
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The record of 3 CEDAR ST could not be saved: ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("The mass transfer stopped there.")))
        << dialogs.messages()[0].toStdString();
}

// Counts the transactions the server sees end in a database, from one
// connection to it. Each look costs two transactions of its own (the second
// seen by the next look); the server learns of another connection's commits
// a moment late (when it goes idle or ends), so a count is taken once two
// looks in a row saw none but their own.
class CommitCount {
public:
    explicit CommitCount(DbConnection& db) : db_(db)
    {
        start_ = settled();
        looksAtStart_ = looks_;
    }
    // The commits since the count started, the looks' own left out.
    qint64 sinceStart()
    {
        const qint64 now = settled();
        return now - start_ - 2 * (looks_ - looksAtStart_);
    }

private:
    qint64 settled()
    {
        qint64 seen = 0;
        EXPECT_TRUE(test::WaitFor(
            [&] {
                const qint64 first = look();
                seen = look();
                return seen - first == 2;
            },
            10000));
        return seen;
    }
    qint64 look()
    {
        ++looks_;
        db_.scalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        return db_.scalar(QStringLiteral("SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()"))
            .toLongLong();
    }

    DbConnection& db_;
    qint64 start_ = 0;
    int looks_ = 0;
    int looksAtStart_ = 0;
};

// On a server as installed each commit waits for the server's disk. The
// walk's batch keeps the keys it has stored while no other program wants
// them, and commits where another program holds the next key, then waits
// for that key holding none: not a commit a record. Here another program
// holds page 30's key from the start and lets go once the walk waits for
// it; meanwhile it finds the 29 records before committed and the walk
// holding none of their keys.
TEST_F(MassTransferOnAServer, OnAServerAsInstalledTheWalkCommitsOnlyWhereAnotherProgramIsInItsWay)
{
    using Server = test::PostgresTestServer;
    Server* durable = Server::instance(Server::Commits::Durable);
    if (!durable)
        GTEST_SKIP() << "No PostgreSQL server for this test: " << Server::unavailableReason().toStdString();
    const QString book = newDatabook(QStringLiteral("as_installed"), durable);
    QList<Page> forty;
    for (int i = 1; i <= 40; ++i)
        forty.append({QStringLiteral("%1 Elm St").arg(i), QStringLiteral("Dover")});

    int committedWhenWaitedFor = -1;
    bool storedKeyFree = false;
    KeyHeldUntilWaitedFor other(*durable, book, QStringLiteral("30 ELM ST"), [&](DbConnection& db) {
        committedWhenWaitedFor = db.scalar(QStringLiteral("SELECT count(*) FROM \"COMPS\"")).toInt();
        storedKeyFree = db.tryHoldKey(QStringLiteral("COMPS"), QStringLiteral("5 elm st"));
    });
    ASSERT_TRUE(test::WaitFor([&] { return other.held(); }, 20000));

    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    CommitCount count(dc.connection());
    PlayedPages pages(forty);
    const MassTransferResult result = MassFieldferry(pages, dc);
    const QString otherFailure = other.joined();
    const qint64 commits = count.sinceStart();
    EXPECT_TRUE(otherFailure.isEmpty()) << otherFailure.toStdString();

    EXPECT_EQ(result.added, 40);
    EXPECT_EQ(committedWhenWaitedFor, 29);
    EXPECT_TRUE(storedKeyFree);
    // The walk's where page 30's key was held and at its end, and the other
    // program's (once the server has heard of it); a commit a record would
    // be 40 and more.
    EXPECT_LE(commits, 3);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST(MassTransferKey, TheLastRuleAppliedValueOrTheFirstRawValue)
{
    PromptCells prompts;
    const auto add = [&](const char* prompt, const char* target, const char* raw, const char* applied) {
        auto cell = prompts.Add(QString::fromLatin1(prompt))->datacells()->Add(QString::fromLatin1(prompt));
        cell->TargetField = QString::fromLatin1(target);
        cell->Data = QString::fromLatin1(raw);
        cell->DataRulesApplied = QString::fromLatin1(applied);
    };
    EXPECT_EQ(FindCentralKeyValue(prompts, QString(), true), QString());
    add("A", "CENTRALKEY", "raw a", "applied a");
    add("B", "CITY", "raw b", "applied b");
    add("C", "CENTRALKEY", "raw c", "applied c");
    EXPECT_EQ(FindCentralKeyValue(prompts, QStringLiteral("CENTRALKEY"), true), QStringLiteral("applied c"));
    EXPECT_EQ(FindCentralKeyValue(prompts, QStringLiteral("CENTRALKEY"), false), QStringLiteral("raw a"));
    EXPECT_FALSE(IsNotBlank(QStringLiteral(" \t")));
    const FieldValueRows rows = PageValueRows(prompts);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.fieldName(1), QStringLiteral("CITY"));
    EXPECT_EQ(rows.valueToSave(1), QStringLiteral("applied b"));
}

// ---------------------------------------------------------------------------
// The menu command on the window: five record pages of a listing page,
// mined in the browser.

class MassTransferWindow : public test::ListingPagesWindow {
protected:
    void SetUp() override
    {
        ListingPagesWindow::SetUp();
        gMainWindowForms.askOverwrite = [this](QWidget*, const QString& question) {
            asked << question;
            return answers.isEmpty() ? gYesNoAnswer : answers.takeFirst();
        };
    }
    void TearDown() override
    {
        gMainWindowForms = {};
        ListingPagesWindow::TearDown();
    }

    void choose() { find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger(); }

    QList<std::int16_t> answers;
    QStringList asked;
};

// The rules the user's preferences add upper-case every value.
// Started while record page 3 is shown, the walk begins with page 1, so
// every record page is saved once (begun on the page shown, page 1 would
// never be saved and page 3 twice); Yes To All at the first existing record
// overwrites both without a second question and adds the others.
TEST_F(MassTransferWindow, YesToAllOverwritesAAndCAndAddsTheOthersAfterOneQuestion)
{
    form->ShowRecordNumber(3);
    ASSERT_TRUE(test::WaitFor([&] { return shownKey() == QStringLiteral("3 CEDAR ST"); }, 30000));
    answers = {kYesNoYesToAll};

    choose();

    EXPECT_EQ(asked, QStringList{QStringLiteral("Overwrite 1 ASH ST?")});
    EXPECT_EQ(Records(databook),
              QStringLiteral("1 ASH ST=AVON|2 BIRCH ST=BATH|3 CEDAR ST=CREWE|4 DOGWOOD ST=DERBY|5 ELM ST=ELY"));
    EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), QStringLiteral("5"));
    EXPECT_TRUE(form->browserAddress().endsWith(QStringLiteral("/PAGE5.htm"))) << form->browserAddress().toStdString();
    EXPECT_FALSE(form->massTransferRunning());
    auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("frmMassTransferProgress"));
    EXPECT_TRUE(progress == nullptr || !progress->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// Cancel on the progress dialog while record page 4 is shown: page 4 is
// finished whole, page 5 never visited; what was saved stays.
TEST_F(MassTransferWindow, CancelInTheMiddleKeepsWholeRecordsOnly)
{
    answers = {kYesNoNo, kYesNoNo};
    QObject::connect(form->findChild<QWebEngineView*>(QStringLiteral("web")), &QWebEngineView::loadFinished,
                     form.get(), [this](bool) {
                         if (!form->browserAddress().endsWith(QStringLiteral("/PAGE4.htm")))
                             return;
                         if (auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("frmMassTransferProgress")))
                             progress->cancel();
                     });

    choose();

    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(Records(databook), QStringLiteral("1 ASH ST=Old A|2 BIRCH ST=BATH|3 CEDAR ST=Old C|4 DOGWOOD ST=DERBY"));
    EXPECT_EQ(labelText(QStringLiteral("lblRecordNumber")), QStringLiteral("4"));
    EXPECT_FALSE(form->massTransferRunning());
}

} // namespace
