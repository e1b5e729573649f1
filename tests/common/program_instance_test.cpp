#include "common/program_instance.h"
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
#include <gtest/gtest.h>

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
    // preferences it found missing under the root. The snapshot waits until
    // the last of them is written and nothing changes any more.
    QStringList before;
    const bool settled = ff::test::WaitFor(
        [&] {
            const QStringList now = snapshot(root.path());
            const bool same = now == before;
            before = now;
            return same && root.read(QStringLiteral("Appraise/FFERRY.INI")).contains("FirstRecordIsHeader");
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
