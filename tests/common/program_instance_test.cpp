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

#include <QDeadlineTimer>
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
#include <memory>
#include <optional>
#include <vector>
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

// A drive root whose lock file is a copy of another root's (a drive root
// copied whole, a backup put back) names the copy of that other root.
// pagelift for this root wakes only the copy that holds this root's lock:
// none, so it starts one for this root, and the other root's copy is not
// brought forward in its place.
TEST(ProgramInstance, ALockFileCopiedFromAnotherDriveRootWakesNoCopy)
{
    TempDriveRoot other;
    QTemporaryDir otherRuntime;
    std::optional<ProgramInstance> running;
    {
        // The other root's copy runs under another environment, so only its
        // note leads to it.
        ff::test::ScopedEnv xdg("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
        running.emplace("FferryTest");
        ASSERT_FALSE(running->anotherIsRunning());
    }
    int woken = 0;
    QObject::connect(&*running, &ProgramInstance::wakeRequested, [&] { ++woken; });
    const QString otherLock = ProgramInstance::lockPath("FferryTest");
    {
        TempDriveRoot root;
        ASSERT_TRUE(QFile::copy(otherLock, ProgramInstance::lockPath("FferryTest")));
        EXPECT_FALSE(WakeRunningInstance("FferryTest"));
    }
    // Through its own root's lock file the other copy is woken, and that is
    // its only wake-up.
    EXPECT_TRUE(WakeRunningInstance("FferryTest"));
    EXPECT_TRUE(waitForWake(*running, 5000));
    EXPECT_EQ(woken, 1);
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

namespace {

const QString kGuardChild = QStringLiteral(FF_BINARY_DIR "/tests/instance_guard_child");

// What decides where a copy looks for another: the variables set (an empty
// value leaves one unset).
using Environment = QList<std::pair<const char*, QString>>;

// A start of the program's guard (instance_guard_child) under an
// environment of its own, and what it has reported.
class GuardedStart {
public:
    explicit GuardedStart(const Environment& environment)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : environment) {
            if (value.isEmpty())
                env.remove(QLatin1String(name));
            else
                env.insert(QLatin1String(name), value);
        }
        process_.setProcessEnvironment(env);
        process_.start(kGuardChild, {});
    }
    ~GuardedStart()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // Waits, bounded, until the start has reported `what` `times` times;
    // false when it ended or the bound passed first.
    bool reported(const QByteArray& what, int times = 1, int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            out_ += process_.readAllStandardOutput();
            if (out_.count(what) >= times)
                return true;
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
    }
    // Waits, bounded, until the start has ended.
    bool ended(int ms = 30000)
    {
        const bool done = process_.state() == QProcess::NotRunning || process_.waitForFinished(ms);
        out_ += process_.readAllStandardOutput();
        return done;
    }
    const QByteArray& out() const { return out_; }
    qint64 pid() const { return process_.processId(); }
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QByteArray out_;
};

// The variables of `environment` set in this process too (pagelift's wake-up
// runs here).
class InEnvironment {
public:
    explicit InEnvironment(const Environment& environment)
    {
        for (const auto& [name, value] : environment)
            set_.push_back(std::make_unique<ff::test::ScopedEnv>(name, value.toUtf8()));
    }

private:
    std::vector<std::unique_ptr<ff::test::ScopedEnv>> set_;
};

// Runtime folders, temporary folders and a home reached two ways, for
// starts whose environments differ as a desktop launcher's, a terminal's
// and an ssh session's do.
class ProgramInstanceEnvironments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(kGuardChild)) << "build the instance_guard_child program first";
        for (const char* folder : {"runtime-a", "runtime-b", "tmp-1", "tmp-2", "home/.local/share"})
            ASSERT_TRUE(QDir().mkpath(base.filePath(QLatin1String(folder))));
        for (const char* runtime : {"runtime-a", "runtime-b"})
            QFile::setPermissions(base.filePath(QLatin1String(runtime)),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::link(base.filePath("home"), base.filePath("home-link")));
    }

    // The drive root given, or (for "") the home's default one.
    Environment with(const QString& root, const QString& runtime, const QString& tmp,
                     const QString& home = QString()) const
    {
        return {{"FFERRY_ROOT", root},
                {"XDG_DATA_HOME", QString()},
                {"XDG_RUNTIME_DIR", runtime.isEmpty() ? QString() : base.filePath(runtime)},
                {"TMPDIR", tmp.isEmpty() ? QString() : base.filePath(tmp)},
                {"HOME", base.filePath(home.isEmpty() ? QStringLiteral("home") : home)}};
    }

    QTemporaryDir base;
    TempDriveRoot root;
};

} // namespace

// Two starts for one user and drive root under environments that lead them
// to different socket folders (or spell the root another way): the second
// finds the first through the drive root's lock, brings it forward and
// ends; pagelift's wake-up from the second's environment reaches it too.
// Once the first is gone (killed: only the kernel lets its lock go), a start
// from the second's environment runs.
TEST_F(ProgramInstanceEnvironments, ASecondStartUnderAnotherEnvironmentFindsTheFirst)
{
    const QString r = root.path();
    const struct {
        const char* why;
        Environment first;
        Environment second;
    } cases[] = {
        {"a runtime folder, then none", with(r, "runtime-a", ""), with(r, "", "tmp-1")},
        {"no runtime folder, then one", with(r, "", "tmp-1"), with(r, "runtime-a", "")},
        {"two temporary folders", with(r, "", "tmp-1"), with(r, "", "tmp-2")},
        {"two runtime folders", with(r, "runtime-a", ""), with(r, "runtime-b", "")},
        {"the home reached through a link", with("", "runtime-a", "", "home"), with("", "", "tmp-1", "home-link")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        GuardedStart first(c.first);
        ASSERT_TRUE(first.reported("RUNNING")) << first.out().toStdString();

        GuardedStart second(c.second);
        ASSERT_TRUE(second.ended());
        EXPECT_EQ(second.out(), "ENDED\n");
        EXPECT_TRUE(first.reported("WOKEN")) << "the first is brought forward";

        {
            InEnvironment pagelift(c.second);
            EXPECT_TRUE(WakeRunningInstance(QStringLiteral("Fferry")));
        }
        EXPECT_TRUE(first.reported("WOKEN", 2));

        first.kill();
        GuardedStart after(c.second);
        EXPECT_TRUE(after.reported("RUNNING")) << after.out().toStdString();
    }
}

// Copies started together under different environments: one runs, the
// others end, every time.
TEST_F(ProgramInstanceEnvironments, CopiesStartedTogetherUnderDifferentEnvironmentsRunOnce)
{
    const QString r = root.path();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<GuardedStart>> starts;
        for (const Environment& env : {with(r, "runtime-a", ""), with(r, "", "tmp-1"), with(r, "runtime-b", "tmp-2")})
            starts.push_back(std::make_unique<GuardedStart>(env));
        int running = 0;
        for (const auto& start : starts) {
            ASSERT_TRUE(start->reported("RUNNING") || start->reported("ENDED")) << start->out().toStdString();
            running += start->out().startsWith("RUNNING") ? 1 : 0;
            EXPECT_FALSE(start->out().contains("MESSAGE")) << start->out().toStdString();
        }
        EXPECT_EQ(running, 1);
    }
}

// A running copy whose socket is gone (its runtime folder was removed when
// the session that started it ended) cannot be brought forward: a later
// start says so and ends; it never runs beside it.
TEST_F(ProgramInstanceEnvironments, ARunningCopyThatDoesNotAnswerKeepsLaterStartsOut)
{
    const QString r = root.path();
    GuardedStart first(with(r, "runtime-a", ""));
    ASSERT_TRUE(first.reported("RUNNING")) << first.out().toStdString();
    ASSERT_TRUE(QDir(base.filePath("runtime-a/fieldferry")).removeRecursively());

    GuardedStart second(with(r, "", "tmp-1"));
    ASSERT_TRUE(second.ended());
    EXPECT_EQ(QString::fromUtf8(second.out()),
              QStringLiteral("MESSAGE %1\nENDED\n").arg(UnansweredStartText(r, QString::number(first.pid()))));
    EXPECT_TRUE(UnansweredStartText(r, QStringLiteral("1")).contains(QStringLiteral("does not answer")));
    EXPECT_FALSE(first.reported("WOKEN", 1, 0));
}
