// pagelift and Fferry as the user runs them: two real processes over one
// temporary drive root. A running Fferry is woken and takes the page on its
// timer; without one, pagelift starts it. Ended by the system, Fferry saves
// what File > Exit saves.
#include "common/ini_file.h"
#include "common/path_case.h"
#include "common/program_instance.h"
#include "support/report_peer_process.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>
#include <optional>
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

// Fferry ended by the system after a hand-over, as a logout or a shut-down
// ends it (SIGTERM, or SIGHUP when its session is gone), saves what File >
// Exit saves: the address history of the pages shown and the window's bound
// settings. It does so also while the appraisal program's launch question
// waits for an answer.
TEST_F(PageliftProcess, FferryEndedByTheSystemSavesWhatFileExitSaves)
{
    const QString history = root.file(QStringLiteral("Windows/FIELDFERRY.INI"));
    const auto savedHistory = [&] {
        QStringList addresses;
        for (int i = 1;; ++i) {
            const QString address = IniRead(FindPathNoCase(history), QStringLiteral("URL"),
                                            QStringLiteral("SETTINGS%1").arg(i, 3, 10, QLatin1Char('0')), QString());
            if (address.isEmpty())
                return addresses;
            addresses << address;
        }
    };
    const QString elm = source;
    const QString oak = root.write(QStringLiteral("Downloads/34 Oak.htm"), [] {
        QFile fixture(kFixtures + QStringLiteral("listing_34_oak.htm"));
        return fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
    }());
    const struct {
        const char* why;
        int signal;
        bool appraisalProgram; // without one, its launch question waits
    } cases[] = {
        {"a shut-down", SIGTERM, true},
        {"the session gone", SIGHUP, true},
        {"a shut-down while a question waits", SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(FindPathNoCase(history));
        std::optional<test::ReportPeerProcess> appraisal;
        if (c.appraisalProgram) {
            appraisal.emplace(QJsonObject{
                {"reports", QJsonArray{QStringLiteral("/home/ann/Reports/Harbor.zap")}},
                {"forms", QJsonArray{"DT3"}},
                {"macros", test::SlotMacros(3, [](const QString&) { return QString(); })},
            });
            ASSERT_TRUE(appraisal->started()) << appraisal->stderrText().toStdString();
        }
        QProcess fferry;
        fferry.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fferry.start(kFferry, {});
        ASSERT_TRUE(fferry.waitForStarted(kStartMs));
        ASSERT_TRUE(WaitFor([] { return RunningFferryPid() != 0; }, kStartMs)) << "Fferry did not come up";

        // The second page is taken only once the first has been shown (or
        // given up on), so the first heads the history by then.
        source = elm;
        ASSERT_EQ(handOver(), 0);
        source = oak;
        ASSERT_EQ(handOver(), 0);
        ASSERT_TRUE(WaitFor([&] { return key("ViewSource").isEmpty(); }, 2 * kTickMs))
            << "the second page was not taken";
        EXPECT_TRUE(savedHistory().isEmpty()) << "nothing of the session is saved before it ends";

        ::kill(pid_t(fferry.processId()), c.signal);
        const bool ended = fferry.waitForFinished(kStartMs);
        if (!ended) {
            fferry.kill();
            fferry.waitForFinished(5000);
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(fferry.exitStatus(), QProcess::NormalExit) << "ended by its own shut-down, not by the signal";
        EXPECT_EQ(fferry.exitCode(), 0);
        EXPECT_TRUE(savedHistory().contains(QStringLiteral("http://www.listings.com/homes/view?id=12")))
            << savedHistory().join(QLatin1Char(' ')).toStdString();
        // The window's bound settings are written back with it.
        EXPECT_EQ(IniRead(ini, QStringLiteral("COMPTYPE"), QStringLiteral("SALES"), QStringLiteral("<absent>")),
                  QStringLiteral("1"));
        EXPECT_EQ(RunningFferryPid(), 0);
    }
}
