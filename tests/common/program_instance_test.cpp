#include "common/local_socket_trust.h"
#include "common/program_instance.h"
#include "support/mounted_folder.h"
#include "support/other_user.h"
#include "support/scripted_dialogs.h"
#include "support/socket_probe.h"
#include "support/taken_socket_folder.h"
#include "support/report_peer_process.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace ff;
using ff::test::TempDriveRoot;

namespace {
// Runs events until the instance is asked to come forward, at most `ms`.
bool waitForWake(ProgramInstance& instance, int ms)
{
    QEventLoop loop;
    bool woken = false;
    QObject::connect(&instance, &ProgramInstance::wakeRequested, &loop, [&] {
        woken = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return woken;
}
} // namespace

TEST(ProgramInstance, TheFirstRunsAndALaterOneWakesIt)
{
    TempDriveRoot root;
    ProgramInstance first("FferryTest");
    ASSERT_FALSE(first.anotherIsRunning());

    ProgramInstance second("FferryTest");
    EXPECT_TRUE(second.anotherIsRunning());
    EXPECT_TRUE(waitForWake(first, 5000));

    EXPECT_TRUE(WakeRunningInstance("FferryTest"));
    EXPECT_TRUE(waitForWake(first, 5000));
    EXPECT_FALSE(WakeRunningInstance("OtherProgram"));
}

TEST(ProgramInstance, TheSocketLivesInAFolderOnlyTheUserMayEnter)
{
    TempDriveRoot root;
    QTemporaryDir runtime;
    ff::test::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString name = ProgramInstance::serverName("Fferry");
    EXPECT_EQ(QFileInfo(name).absolutePath(), runtime.path() + "/fieldferry");
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(name).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // Without a runtime folder: the user's own folder in the temporary one.
    QTemporaryDir temp;
    ff::test::ScopedEnv noXdg("XDG_RUNTIME_DIR", QByteArray());
    ff::test::ScopedEnv tmp("TMPDIR", temp.path().toUtf8());
    EXPECT_EQ(QFileInfo(ProgramInstance::serverName("Fferry")).absolutePath(),
              temp.path() + "/fieldferry-" + QString::number(::geteuid()));

    // A folder there that is not this user's own is not used: the one in
    // the user's home serves instead.
    const QString user = QString::number(::geteuid());
    const QString mine = temp.path() + "/fieldferry-" + user;
    QDir(mine).removeRecursively();
    ASSERT_TRUE(QFile::link(temp.path(), mine));
    QTemporaryDir home;
    ff::test::ScopedEnv homeEnv("HOME", home.path().toUtf8());
    EXPECT_EQ(PrivateSocketFolder(), home.path() + "/.fieldferry-" + user);

    // When that cannot be had either, the copy has no guard: it must not run.
    QDir(home.path() + "/.fieldferry-" + user).removeRecursively();
    ASSERT_TRUE(QFile::link(temp.path(), home.path() + "/.fieldferry-" + user));
    EXPECT_EQ(PrivateSocketFolder(), QString());
    EXPECT_EQ(ProgramInstance::serverName("Fferry"), QString());
    ProgramInstance guardless("FferryTest");
    EXPECT_FALSE(guardless.anotherIsRunning());
    EXPECT_TRUE(guardless.unguarded());
}

TEST(ProgramInstance, DriveRootsKeepTheirOwnCopies)
{
    QString a, b;
    {
        TempDriveRoot root;
        a = ProgramInstance::serverName("Fferry");
    }
    {
        TempDriveRoot root;
        b = ProgramInstance::serverName("Fferry");
    }
    EXPECT_NE(a, b);
}

namespace {
// Every file under the root with its size and time, to show nothing was written.
QStringList snapshot(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << info.filePath() + " " + QString::number(info.size()) + " " +
                       QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}
} // namespace

TEST(ProgramInstance, ASecondFferryEndsAtOnceAndTheFirstStays)
{
    const QString fferry = QStringLiteral(FF_BINARY_DIR "/Fferry");
    ASSERT_TRUE(QFileInfo::exists(fferry)) << "build the Fferry program first";
    TempDriveRoot root;
    // The first copy goes on starting while the second runs: its folders
    // (where it makes the link database, or a blank one's default) lie
    // outside the root, so whatever appears under the root came from the
    // second copy.
    QTemporaryDir programDir;
    const QByteArray folder = programDir.path().toUtf8();
    root.write("Appraise/FFERRY.INI", "[PREFERENCES]\nAUTOEXIT=1\n[DIRECTORIES]\nAPPDIR=" + folder + "\nUserDir="
                                          + folder + "\nImportDir=" + folder + "\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FFERRY_ROOT", root.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(fferry, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Wait, bounded, until the first copy listens.
    const QString name = ProgramInstance::serverName("Fferry");
    QElapsedTimer clock;
    clock.start();
    bool listening = false;
    while (!listening && clock.elapsed() < 30000 && first.state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(name);
        listening = probe.waitForConnected(200);
        if (!listening)
            first.waitForFinished(50);
    }
    ASSERT_TRUE(listening) << first.readAllStandardError().toStdString();
    // The first copy listens before it starts: its start-up then stores the
    // settings it found missing under the root, one settings file after
    // another (the preferences, the Windows folder's copy, the custom log).
    // The snapshot waits until all of them are written, no write holds a
    // lock and nothing changes any more. The files are looked at before the
    // snapshot is taken: on a busy machine the first copy may write between
    // the two looks.
    QStringList before;
    bool settled = false;
    ff::test::WaitFor(
        [&] {
            // Once settled, a later look (the wait looks once more at its
            // end) must not take a snapshot taken 20 ms apart again.
            if (settled)
                return true;
            const bool written = root.read(QStringLiteral("Appraise/FFERRY.INI")).contains("FirstRecordIsHeader") &&
                                 QFileInfo::exists(root.file(QStringLiteral("Windows/FFERRY.INI"))) &&
                                 QFileInfo::exists(root.file(QStringLiteral("Appraise/ZENTRAVO.INI")));
            const QStringList now = snapshot(root.path());
            const bool same = now == before;
            before = now;
            settled = written && same && now.filter(QStringLiteral(".lock ")).isEmpty();
            return settled;
        },
        30000);
    ASSERT_TRUE(settled) << "the first copy did not finish its start-up";

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(fferry, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(snapshot(root.path()), before) << "the second copy wrote nothing";

    EXPECT_FALSE(first.waitForFinished(300)) << "the first copy stays";
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(10000);
}

namespace {

// The running copy's guard between two local users; "nobody" stands for the
// other one (without it these are skipped).
class ProgramInstanceBetweenUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = ff::test::OtherUser::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ff::test::OtherUser::give(theirRuntime.path());
        ff::test::OtherUser::give(theirRoot.path());
    }

    QTemporaryDir ourRuntime;
    ff::test::ScopedEnv xdg{"XDG_RUNTIME_DIR", ourRuntime.path().toUtf8()};
    QTemporaryDir theirRuntime;
    QTemporaryDir theirRoot;
    TempDriveRoot root;
};

} // namespace

TEST_F(ProgramInstanceBetweenUsers, AnotherUsersListenerIsNoRunningCopyAndGetsNoWakeUp)
{
    // Another user's server reached under the running copy's very name.
    ff::test::ReportPeerOptions theirs;
    theirs.asOtherUser = true;
    theirs.environment.insert("FFERRY_ROOT", theirRoot.path());
    theirs.environment.insert("XDG_RUNTIME_DIR", theirRuntime.path());
    ff::test::ReportPeerProcess intruder(QJsonObject{}, theirs);
    ASSERT_TRUE(intruder.started()) << intruder.stderrText().toStdString();
    const QString name = ProgramInstance::serverName("FferryTest");
    ASSERT_TRUE(QFile::link(theirRoot.path() + "/dde/VRN", name));

    // pagelift's wake-up does not go to it,
    EXPECT_FALSE(WakeRunningInstance("FferryTest"));
    // and a starting copy does not take it for the running one: it runs.
    ProgramInstance first("FferryTest");
    EXPECT_FALSE(first.anotherIsRunning());
    EXPECT_TRUE(WakeRunningInstance("FferryTest"));
    EXPECT_TRUE(waitForWake(first, 5000));
}

// Without a runtime folder, another local user makes this user's folder in
// the shared temporary folder first, open to everyone: the running copy
// listens in the user's home instead, so a second copy still finds it and
// pagelift still wakes it, and nothing of this user's goes into that folder.
TEST_F(ProgramInstanceBetweenUsers, AFolderAnotherUserMadeFirstInTheTemporaryFolderLeavesTheGuardInPlace)
{
    ff::test::TakenSocketFolder machine;
    ASSERT_TRUE(machine.takenAndEmpty());
    const QString user = QString::number(::geteuid());

    ProgramInstance first("FferryTest");
    ASSERT_FALSE(first.anotherIsRunning());
    const QString folder = QFileInfo(ProgramInstance::serverName("FferryTest")).absolutePath();
    EXPECT_EQ(folder, machine.home() + "/.fieldferry-" + user);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    ProgramInstance second("FferryTest");
    EXPECT_TRUE(second.anotherIsRunning()) << "a second copy finds the first and ends";
    EXPECT_TRUE(waitForWake(first, 5000));
    EXPECT_TRUE(WakeRunningInstance("FferryTest"));
    EXPECT_TRUE(waitForWake(first, 5000));
    EXPECT_TRUE(machine.takenAndEmpty());
}

TEST_F(ProgramInstanceBetweenUsers, TheRunningCopyDropsAnotherUsersWakeUp)
{
    ProgramInstance first("FferryTest");
    ASSERT_FALSE(first.anotherIsRunning());
    int woken = 0;
    QObject::connect(&first, &ProgramInstance::wakeRequested, [&] { ++woken; });
    const QString name = ProgramInstance::serverName("FferryTest");
    ff::test::OpenToEveryone({ourRuntime.path(), QFileInfo(name).absolutePath()}, name);

    EXPECT_EQ(ff::test::ProbeAsOtherUser(name, {"wake"}), QStringLiteral("closed"));
    // This user's wake-up, after the other's, is the only one.
    EXPECT_TRUE(WakeRunningInstance("FferryTest"));
    EXPECT_TRUE(waitForWake(first, 5000));
    EXPECT_EQ(woken, 1);
}

// No runtime folder, the user's folder in the shared temporary folder taken
// by another user, and a home that cannot be written (a read-only file
// system): no folder only this user may enter is to be had, so a copy can
// neither find a running one nor be found. Every start then refuses, saying
// why and what to do; two copies never run side by side.
TEST_F(ProgramInstanceBetweenUsers, WithHomeNotWritableAndTheTemporaryFolderTakenEveryStartRefuses)
{
    ff::test::TakenSocketFolder machine;
    ASSERT_TRUE(machine.takenAndEmpty());
    ff::test::MountedFolder readOnlyHome(machine.home(), "64k");
    if (!readOnlyHome.mounted() || !readOnlyHome.makeReadOnly())
        GTEST_SKIP() << "no read-only file system of its own can be mounted here";
    ff::test::ScriptedDialogs dialogs;

    EXPECT_TRUE(PreviousInstance()) << "the first start ends";
    EXPECT_TRUE(PreviousInstance()) << "and so does the second";
    EXPECT_EQ(CurrentProgramInstance(), nullptr);

    const QString user = QString::number(::geteuid());
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_EQ(messages[0], UnguardedStartText());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Fieldferry cannot start")));
    EXPECT_TRUE(messages[0].contains(machine.taken() + ", " + machine.home() + "/.fieldferry-" + user));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("XDG_RUNTIME_DIR")));
    EXPECT_TRUE(machine.takenAndEmpty());
}

// The temporary folder reached through a link or a folder that another user
// controls: that user could move the running copy's folder away (or point
// the link elsewhere) and let a later copy start beside it. Such a folder is
// not used: the one in the user's home serves, nothing of this user's goes
// where the other user can reach it, and a later copy still finds the first
// whatever the other user does there.
TEST_F(ProgramInstanceBetweenUsers, AFolderReachedThroughAnotherUsersLinkOrFolderIsNotUsed)
{
    QTemporaryDir base;
    const QString user = QString::number(::geteuid());
    const QString theirs = base.filePath("theirs");
    const QString ours = base.filePath("ours");
    const struct {
        const char* why;
        QString tmpdir;
        std::function<void()> make;
    } cases[] = {
        {"our link into their folder", base.filePath("our-link"),
         [&] {
             QDir().mkpath(theirs);
             ff::test::OtherUser::give(theirs);
             QFile::link(theirs, base.filePath("our-link"));
         }},
        {"their link into our folder", base.filePath("their-link"),
         [&] {
             QDir().mkpath(ours);
             QFile::link(ours, base.filePath("their-link"));
             ASSERT_EQ(::lchown(QFile::encodeName(base.filePath("their-link")).constData(),
                                ff::test::OtherUser::uid(), ff::test::OtherUser::gid()),
                       0);
         }},
        {"our folder inside theirs", theirs + "/ours",
         [&] {
             QDir().mkpath(theirs + "/ours");
             ff::test::OtherUser::give(theirs);
             ::chown(QFile::encodeName(theirs + "/ours").constData(), ::geteuid(), ::getegid());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QDir(base.path()).removeRecursively();
        QDir().mkpath(base.path());
        c.make();
        QTemporaryDir home;
        ff::test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
        ff::test::ScopedEnv tmp("TMPDIR", c.tmpdir.toUtf8());
        ff::test::ScopedEnv homeEnv("HOME", home.path().toUtf8());

        ProgramInstance first("FferryTest");
        ASSERT_FALSE(first.anotherIsRunning());
        ASSERT_FALSE(first.unguarded());
        EXPECT_EQ(QFileInfo(ProgramInstance::serverName("FferryTest")).absolutePath(),
                  home.path() + "/.fieldferry-" + user);
        EXPECT_FALSE(QFileInfo::exists(c.tmpdir + "/fieldferry-" + user));

        // What the other user may do in their folder: move all of it away.
        QDir(base.path()).rename(QFileInfo(c.tmpdir).fileName(), "moved-away");
        ProgramInstance second("FferryTest");
        EXPECT_TRUE(second.anotherIsRunning()) << "a later copy finds the first";
        EXPECT_TRUE(waitForWake(first, 5000));
    }
}
