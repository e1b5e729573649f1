// Starting the appraisal program from the folder its vrn.ini names.
#include "appraisal_link/vrn_program.h"
#include "common/settings_files.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::ScriptedDialogs;
using test::TempDriveRoot;

// Runs events until `path` exists, at most `ms`.
bool WaitForFile(const QString& path, int ms)
{
    QFileSystemWatcher watcher({QFileInfo(path).absolutePath()});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(path))
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!QFileInfo::exists(path))
        loop.exec();
    return QFileInfo::exists(path);
}

class VrnLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { gWinDir = root.path() + QStringLiteral("/Windows/"); }
    void TearDown() override { gWinDir.clear(); }

    void setAppDir(const QString& value)
    {
        root.write(QStringLiteral("Windows/vrn.ini"), "[DIRECTORIES]\nAPPDIR=" + value.toUtf8() + "\n");
    }

    // A stand-in program that records how it was started in started.txt
    // (written whole, then renamed, so its presence means it is complete).
    QString addProgram(const QString& relative)
    {
        const QString marker = root.file(QStringLiteral("started.txt"));
        const QString path = root.write(
            relative, QStringLiteral("#!/bin/sh\necho \"$0|$#|$PWD\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(marker).toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    QString startedAs()
    {
        const QString marker = root.file(QStringLiteral("started.txt"));
        if (!WaitForFile(marker, 10000))
            return {};
        QFile f(marker);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    TempDriveRoot root;
    ScriptedDialogs dialogs;
};

TEST_F(VrnLaunchTest, AFolderNotSetOrNotFullIsReportedAndNothingStarts)
{
    // With the current folder holding a program, a blank or relative
    // APPDIR must still not start it.
    const QString here = QDir::currentPath();
    QDir::setCurrent(root.path());
    addProgram(QStringLiteral("vrn.exe"));
    for (const char* ini : {"", "[DIRECTORIES]\nAPPDIR=\n", "[DIRECTORIES]\nAPPDIR=.\n"}) {
        SCOPED_TRACE(ini);
        root.write(QStringLiteral("Windows/vrn.ini"), ini);
        dialogs.clear();
        EXPECT_EQ(VrnLaunch(), QString());
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("APPDIR")));
        EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("Start it yourself")));
    }
    QDir::setCurrent(here);
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("started.txt"))));
}

TEST_F(VrnLaunchTest, The32BitProgramIsPreferredAndStartedByItsFullPathWithoutArguments)
{
    setAppDir(root.file(QStringLiteral("Apps/VRN")));
    const QString program = addProgram(QStringLiteral("Apps/VRN/vrn32/vrn.exe"));
    addProgram(QStringLiteral("Apps/VRN/vrn.exe"));
    EXPECT_EQ(VrnLaunch(), program);
    EXPECT_TRUE(startedAs().startsWith(program + QStringLiteral("|0|")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(VrnLaunchTest, TheProgramIsFoundWhateverTheCaseOfItsName)
{
    setAppDir(root.file(QStringLiteral("Apps/VRN/")));
    const QString program = addProgram(QStringLiteral("Apps/VRN/VRN.EXE"));
    EXPECT_EQ(VrnLaunch(), program);
    EXPECT_TRUE(startedAs().startsWith(program));
}

// A folder that holds no program starts nothing and says so, naming the
// folder and what the user can do instead, as a folder not set does.
TEST_F(VrnLaunchTest, NoProgramInTheFolderStartsNothingAndSaysWhatToDoInstead)
{
    setAppDir(root.file(QStringLiteral("Apps/VRN")));
    EXPECT_EQ(VrnLaunch(), QString());
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString said = dialogs.messages()[0];
    EXPECT_TRUE(said.contains(root.file(QStringLiteral("Apps/VRN/")))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Start it yourself (or the report peer that stands in for it)")))
        << said.toStdString();
}

} // namespace
} // namespace ff
