// pagelift and Fferry as the user runs them: two real processes over one
// temporary drive root. A running Fferry is woken and takes the page on its
// timer; without one, pagelift starts it.
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>
#include <sys/socket.h>
#include <sys/types.h>

using namespace ff;
using ff::test::WaitFor;

namespace {

const QString kPagelift = QStringLiteral(FF_BINARY_DIR "/pagelift");
const QString kFferry = QStringLiteral(FF_BINARY_DIR "/Fferry");
const QString kFixtures = QStringLiteral(FF_FIXTURES_DIR "/pagelift/");
// Fferry's start (its browser included) and one timer tick, on a busy machine.
constexpr int kStartMs = 60000;
constexpr int kTickMs = 30000;

// The process id of the program listening as the running Fferry of this
// drive root; 0 when none listens.
pid_t RunningFferryPid()
{
    QLocalSocket socket;
    socket.connectToServer(ProgramInstance::serverName(QStringLiteral("Fferry")));
    if (!socket.waitForConnected(1000))
        return 0;
    ucred peer{};
    socklen_t size = sizeof peer;
    const int fd = static_cast<int>(socket.socketDescriptor());
    const pid_t pid = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
    socket.disconnectFromServer();
    return pid;
}

class PageliftProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = root.write(QStringLiteral("Appraise/fferry.ini"),
                         QStringLiteral("[DIRECTORIES]\nAPPDIR=%1\nUserDir=%2\n")
                             .arg(root.file(QStringLiteral("Fieldferry/")), root.file(QStringLiteral("User/")))
                             .toUtf8());
        QDir().mkpath(root.file(QStringLiteral("Fieldferry")));
        QDir().mkpath(root.file(QStringLiteral("User")));
        QFile fixture(kFixtures + QStringLiteral("listing_12_elm.htm"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        source = root.write(QStringLiteral("Downloads/12 Elm Street.htm"), fixture.readAll());
    }

    QString key(const char* name) const
    {
        return IniRead(ini, QStringLiteral("Fieldferry"), QString::fromLatin1(name), QStringLiteral("<absent>"));
    }

    // Runs pagelift on the page to its end; its exit code.
    int handOver()
    {
        QProcess pagelift;
        pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
        pagelift.start(kPagelift, {source});
        if (!pagelift.waitForFinished(kTickMs)) {
            pagelift.kill();
            pagelift.waitForFinished(5000);
            return -1;
        }
        return pagelift.exitStatus() == QProcess::NormalExit ? pagelift.exitCode() : -1;
    }

    test::TempDriveRoot root;
    QString ini, source;
};

} // namespace

TEST_F(PageliftProcess, ARunningFferryIsWokenAndTakesThePageOnItsTimer)
{
    QProcess fferry;
    fferry.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fferry.start(kFferry, {});
    ASSERT_TRUE(fferry.waitForStarted(kStartMs));
    ASSERT_TRUE(WaitFor([] { return RunningFferryPid() != 0; }, kStartMs)) << "Fferry did not come up";
    EXPECT_EQ(RunningFferryPid(), static_cast<pid_t>(fferry.processId()));

    ASSERT_EQ(handOver(), 0);
    EXPECT_EQ(key("Original Url"), QStringLiteral("http://www.listings.com/homes/view?id=12"));
    // Taken: Fferry cleared the key and made its own copy of the page.
    EXPECT_TRUE(WaitFor([&] { return key("ViewSource").isEmpty(); }, kTickMs)) << key("ViewSource").toStdString();
    EXPECT_TRUE(QFile::exists(root.file(QStringLiteral("User/Taken/ViewSource.Htm"))));
    EXPECT_EQ(RunningFferryPid(), static_cast<pid_t>(fferry.processId())) << "no second Fferry was started";
    EXPECT_EQ(fferry.state(), QProcess::Running);

    fferry.terminate();
    if (!fferry.waitForFinished(kStartMs)) {
        fferry.kill();
        fferry.waitForFinished(5000);
    }
}

// Two pages handed over at once, within one tick of Fferry's timer: both
// runs succeed and Fferry takes each page in turn; neither replaces the other.
TEST_F(PageliftProcess, TwoHandOversWithinOneTickBothReachFferry)
{
    QFile fixture(kFixtures + QStringLiteral("listing_34_oak.htm"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray secondPage = fixture.readAll();
    const QString second = root.write(QStringLiteral("Downloads/34 Oak.htm"), secondPage);
    QFile first(source);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstPage = first.readAll();

    QProcess fferry;
    fferry.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fferry.start(kFferry, {});
    ASSERT_TRUE(fferry.waitForStarted(kStartMs));
    ASSERT_TRUE(WaitFor([] { return RunningFferryPid() != 0; }, kStartMs)) << "Fferry did not come up";

    QProcess one, two;
    one.start(kPagelift, {source});
    two.start(kPagelift, {second});
    // Fferry keeps its own copy of each page it takes while it shows it.
    bool tookFirst = false, tookSecond = false;
    const QString takenCopy = root.file(QStringLiteral("User/Taken/ViewSource.Htm"));
    const bool bothTaken = WaitFor(
        [&] {
            QFile copy(takenCopy);
            if (copy.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = copy.readAll();
                tookFirst = tookFirst || bytes == firstPage;
                tookSecond = tookSecond || bytes == secondPage;
            }
            return tookFirst && tookSecond && one.state() == QProcess::NotRunning &&
                   two.state() == QProcess::NotRunning && key("ViewSource").isEmpty();
        },
        4 * kTickMs);
    EXPECT_TRUE(bothTaken) << tookFirst << tookSecond;
    for (QProcess* run : {&one, &two}) {
        if (!run->waitForFinished(kTickMs))
            run->kill();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0);
    }
    EXPECT_EQ(RunningFferryPid(), static_cast<pid_t>(fferry.processId())) << "no second Fferry was started";

    fferry.terminate();
    if (!fferry.waitForFinished(kStartMs)) {
        fferry.kill();
        fferry.waitForFinished(5000);
    }
}

TEST_F(PageliftProcess, WithoutFferryPageliftStartsItAndItTakesThePage)
{
    ASSERT_EQ(RunningFferryPid(), 0);
    // The settings name no program folder holding Fferry: the one installed
    // beside pagelift is started.
    ASSERT_EQ(handOver(), 0);
    EXPECT_EQ(key("ViewSource"), root.file(QStringLiteral("User/ViewSource.Htm")));

    pid_t started = 0;
    EXPECT_TRUE(WaitFor([&] { return (started = RunningFferryPid()) != 0; }, kStartMs)) << "Fferry was not started";
    EXPECT_TRUE(WaitFor([&] { return key("ViewSource").isEmpty(); }, kStartMs + kTickMs));

    // The Fferry this test caused to start is ended by its id.
    if (started > 0) {
        ::kill(started, SIGTERM);
        EXPECT_TRUE(WaitFor([] { return RunningFferryPid() == 0; }, kStartMs));
        if (RunningFferryPid() == started)
            ::kill(started, SIGKILL);
    }
}
