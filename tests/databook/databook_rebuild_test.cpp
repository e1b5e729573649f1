// An older Databook file's one-time rebuild beside the program's window and
// beside a colleague's program: the program rebuilding it shows so while
// its window goes on, and holds a mark beside the file that names it; a
// colleague's save kept out meanwhile is told who holds the Databook and
// what to do, and a colleague's opening of the Databook waits for the
// rebuild to end, shown whom it waits for.
#include "common/host_helpers.h"
#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/databook_target.h"
#include "databook/nocase_collation.h"
#include "databook/rebuild_mark.h"
#include "older_databook.h"
#include "platform/dialogs/busy_notice.h"
#include "support/recorded_notices.h"
#include "support/scripted_dialogs.h"
#include "support/sqlite_shell.h"
#include "support/talking_child.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <utility>

using namespace ff;
using namespace ff::test;

namespace {

QStringList Keys(int n)
{
    QStringList keys;
    for (int i = 0; i < n; ++i)
        keys << QStringLiteral("%1 GROẞE STRASSE, ESSEN").arg(i);
    return keys;
}

FieldValueRows KeyRows(const QString& key)
{
    return FieldValueRows({{QStringLiteral("FRONT"), QString()}, {QStringLiteral("CENTRALKEY"), key}});
}

// A save of another program (tests/programs/databook_writer).
class ColleaguesSave : public TalkingChild {
public:
    ColleaguesSave(const QString& book, const QString& key)
        : TalkingChild(QStringLiteral("databook_writer"), {book, key, QStringLiteral("250000"), QStringLiteral("yes")})
    {
    }
    // Saves once the program is ready; false when it did not end.
    bool save()
    {
        if (!WaitFor([&] { return said(QStringLiteral("READY")) || finished(); }, 30000))
            return false;
        QElapsedTimer clock;
        clock.start();
        go();
        const bool ended = WaitFor([&] { return finished(); }, 60000);
        tookMs = clock.elapsed();
        return ended;
    }
    // How long its save took, from the press to its end.
    qint64 tookMs = 0;
};

// A rebuild of the file by a connection of this process off the window's
// thread, where it runs in the transaction it begins: under way (the file
// held) once made, until commit().
class RebuildUnderWay {
public:
    explicit RebuildUnderWay(const QString& book)
        : committing_(commit_.get_future().share()), thread_([this, book] {
              DbConnection db;
              db.openFile(book);
              db.beginWrite();
              begun_.set_value();
              committing_.wait();
              db.commit();
          })
    {
        begun_.get_future().wait();
    }
    ~RebuildUnderWay() { commit(); }
    RebuildUnderWay(const RebuildUnderWay&) = delete;
    RebuildUnderWay& operator=(const RebuildUnderWay&) = delete;

    void commit()
    {
        if (std::exchange(committed_, true))
            return;
        commit_.set_value();
        thread_.join();
    }

private:
    std::promise<void> begun_;
    std::promise<void> commit_;
    std::shared_future<void> committing_;
    bool committed_ = false;
    std::thread thread_;
};

class OlderDatabookRebuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDatabookGlobals();
        book = dir.filePath(QStringLiteral("book.mdb"));
        WritePreviousVersionDatabook(book, Keys(kRecords));
    }
    void TearDown() override { ResetDatabookGlobals(); }

    int mark()
    {
        DbConnection db;
        db.openFile(book);
        return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    }
    int count()
    {
        DbConnection db;
        db.openFile(book);
        return db.scalar(QStringLiteral("SELECT count(*) FROM COMPS")).toInt();
    }

    static constexpr int kRecords = 2000;
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString book;
};

} // namespace

// The program brings an older file up to date at its check, or at its first
// W when the check could not: either way beside the window's thread, whose
// events run meanwhile, and with a notice naming the Databook. The file is
// then of this version, every key found, and no mark is left beside it.
TEST_F(OlderDatabookRebuild, TheRebuildingProgramShowsItWhileItsWindowGoesOn)
{
    const struct {
        const char* road;
        std::function<void(DataControl&)> run;
    } roads[] = {
        {"the check", [&](DataControl& dc) { EXPECT_TRUE(Check4NewListingFields(dc)); }},
        {"the first W", [&](DataControl& dc) { EXPECT_TRUE(SaveDatabookGrid(dc, KeyRows(QStringLiteral("1 NEW ST")))); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        QFile::remove(book);
        WritePreviousVersionDatabook(book, Keys(kRecords));
        dialogs.clear();
        RecordedNotices notices;
        bool eventsRan = false;
        notices.onBegin = [&] { eventsRan = true; };
        DataControl dc;
        Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
        road.run(dc);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        ASSERT_EQ(notices.texts.size(), 1);
        EXPECT_TRUE(notices.texts[0].startsWith(QStringLiteral("Bringing the Databook %1 up to date").arg(book)))
            << notices.texts[0].toStdString();
        EXPECT_EQ(notices.open, 0);
        EXPECT_TRUE(eventsRan);
        EXPECT_EQ(mark(), kNoCaseFolding);
        EXPECT_FALSE(QFile::exists(RebuildMarkPath(book)));
        SelectCompByKey(dc, QStringLiteral("7 Große Straße, Essen"));
        EXPECT_EQ(dc.recordset().RecordCount(), 1);
        dc.Close();
    }
}

// While a program rebuilds the file (its transaction open, as it is for the
// seconds a large file takes), a mark beside the file names it, the shell is
// kept out, and a colleague's W is told who holds the Databook and what to
// do, with nothing saved. Once the rebuild is committed the mark is gone and
// the colleague's W saves. A colleague's opening of the Databook meanwhile
// waits for the rebuild, shown whom for, and then opens it as it is.
TEST_F(OlderDatabookRebuild, AColleagueIsToldWhoIsBringingTheDatabookUpToDate)
{
    RebuildUnderWay rebuild(book);

    const QString holder = QStringLiteral("Fieldferry of %1 on %2, since ").arg(OsUserName(), QSysInfo::machineHostName());
    const std::optional<QString> named = RebuildHolder(book);
    ASSERT_TRUE(named.has_value());
    EXPECT_TRUE(named->startsWith(holder)) << named->toStdString();
    EXPECT_FALSE(ShellGetsTheWriteLock(book));

    ColleaguesSave kept(book, QStringLiteral("1 NEW ST"));
    ASSERT_TRUE(kept.save()) << kept.lines().join(u'\n').toStdString();
    EXPECT_EQ(kept.lines().last(), QStringLiteral("NOT SAVED"));
    const QStringList told = kept.linesStarting(QStringLiteral("MESSAGE "));
    ASSERT_EQ(told.size(), 1) << kept.lines().join(u'\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The record of 1 NEW ST could not be saved: another program (") + holder))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("is bringing the Databook up to date"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Save again once it is done."))) << told[0].toStdString();
    // One save's wait, not one for each of its statements.
    EXPECT_GE(kept.tookMs, DbConnection::kFileBusySeconds * 1000 - 250);
    EXPECT_LE(kept.tookMs, DbConnection::kFileBusySeconds * 1000 + 2500);

    // This program's opening of the Databook waits, shown whom for; the
    // rebuild ends while it does.
    RecordedNotices notices;
    notices.onBegin = [&] { rebuild.commit(); };
    {
        DataControl dc;
        Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
        EXPECT_TRUE(Check4NewListingFields(dc));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
    rebuild.commit();
    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_TRUE(notices.texts[0].startsWith(QStringLiteral("Waiting for ") + holder)) << notices.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(RebuildMarkPath(book)));
    EXPECT_FALSE(RebuildHolder(book).has_value());
    EXPECT_EQ(mark(), kNoCaseFolding);

    ColleaguesSave saved(book, QStringLiteral("1 NEW ST"));
    ASSERT_TRUE(saved.save()) << saved.lines().join(u'\n').toStdString();
    EXPECT_EQ(saved.lines(), QStringList{QStringLiteral("READY")} + QStringList{QStringLiteral("SAVED")});
    EXPECT_EQ(count(), kRecords + 1);
    EXPECT_EQ(SqliteShell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}
