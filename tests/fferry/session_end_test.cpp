// Fferry ended by the system, as a logout or a shut-down ends it (SIGTERM,
// or SIGHUP when its session is gone), saves what File > Exit saves: the
// address history of the pages shown (handed over by pagelift here) and the
// window's bound settings. It ends so also while the appraisal program's
// launch question waits for an answer.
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

using namespace ff;
using ff::test::WaitFor;

namespace {

const QString kPagelift = QStringLiteral(FF_BINARY_DIR "/pagelift");
const QString kFferry = QStringLiteral(FF_BINARY_DIR "/Fferry");
const QString kFixtures = QStringLiteral(FF_FIXTURES_DIR "/pagelift/");
// Fferry's start (its browser included) and its timer's ticks, on a busy
// machine.
constexpr int kStartMs = 60000;
constexpr int kTicksMs = 60000;

// Whether a Fferry listens as the running copy of this drive root.
bool FferryListens()
{
    QLocalSocket socket;
    socket.connectToServer(ProgramInstance::serverName(QStringLiteral("Fferry")));
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

class SessionEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = root.write(QStringLiteral("Appraise/fferry.ini"),
                         QStringLiteral("[DIRECTORIES]\nAPPDIR=%1\nUserDir=%2\n")
                             .arg(root.file(QStringLiteral("Fieldferry/")), root.file(QStringLiteral("User/")))
                             .toUtf8());
        QDir().mkpath(root.file(QStringLiteral("User")));
    }

    QString handOverKey() const
    {
        return IniRead(ini, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QStringLiteral("<absent>"));
    }

    // Hands the fixture page over; pagelift's exit code.
    int handOver(const char* fixture)
    {
        QProcess pagelift;
        pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
        pagelift.start(kPagelift, {kFixtures + QLatin1String(fixture)});
        if (!pagelift.waitForFinished(kTicksMs)) {
            pagelift.kill();
            pagelift.waitForFinished(5000);
            return -1;
        }
        return pagelift.exitStatus() == QProcess::NormalExit ? pagelift.exitCode() : -1;
    }

    // The address history the window's settings hold.
    QStringList savedHistory() const
    {
        const QString file = FindPathNoCase(root.file(QStringLiteral("Windows/FIELDFERRY.INI")));
        QStringList history;
        for (int i = 1;; ++i) {
            const QString address = IniRead(file, QStringLiteral("URL"),
                                            QStringLiteral("SETTINGS%1").arg(i, 3, 10, QLatin1Char('0')), QString());
            if (address.isEmpty())
                return history;
            history << address;
        }
    }

    test::TempDriveRoot root;
    QString ini;
};

TEST_F(SessionEnd, EndedByTheSystemItSavesWhatFileExitSaves)
{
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
        QFile::remove(FindPathNoCase(root.file(QStringLiteral("Windows/FIELDFERRY.INI"))));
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
        ASSERT_TRUE(WaitFor(FferryListens, kStartMs)) << "Fferry did not come up";

        // Two pages: the second is taken only once the first has been shown
        // (or given up on), so the first heads the history by then.
        ASSERT_EQ(handOver("listing_12_elm.htm"), 0);
        ASSERT_EQ(handOver("listing_34_oak.htm"), 0);
        ASSERT_TRUE(WaitFor([&] { return handOverKey().isEmpty(); }, kTicksMs)) << "the second page was not taken";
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
        const QString settings = FindPathNoCase(root.file(QStringLiteral("Appraise/fferry.ini")));
        EXPECT_EQ(IniRead(settings, QStringLiteral("COMPTYPE"), QStringLiteral("SALES"), QStringLiteral("<absent>")),
                  QStringLiteral("1"));
        EXPECT_FALSE(FferryListens());
    }
}

} // namespace
