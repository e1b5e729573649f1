// The settings form's Send/Receive buttons, the page source tool's help and
// the page catcher's desktop entry.
#include "settings/exchange_buttons.h"
#include "settings/page_catcher_registration.h"

#include "common/ini_file.h"

#include "support/recording_launcher.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ff;

namespace {

// Gives each test a temporary tree with program and user folders. folders points the exchange code
// at them, with the user folder ending in a slash and the last entry empty until a test sets it.
// The launcher and dialogs record launches and messages instead of running or showing them.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath("program");
        QDir(dir.path()).mkpath("user");
        folders = {dir.filePath("program"), dir.filePath("user") + "/", ""};
    }
    // Makes parent folders first, so a relative path in a new folder works. By default the file
    // gets a shell-script body and the owner's execute bit, so it counts as a program even without
    // ".exe". The returned absolute path is what launch targets are compared with.
    QString write(const QString& relative, const QByteArray& body = "#!/bin/sh\n", bool executable = true)
    {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
        QFile f(dir.filePath(relative));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return dir.filePath(relative);
    }
    QTemporaryDir dir;
    ExchangeFolders folders;
    test::RecordingLauncher launcher;
    test::ScriptedDialogs dialogs;
};

TEST_F(ExchangeTest, EachButtonStartsItsProgramWithTheCodeAndFileAsSeparateArguments)
{
    // Upper-case "GET.EXE" and suffix-less "put" are both expected as targets, so the program
    // lookup ignores case and accepts an executable file without ".exe".
    const QString get = write("program/GET.EXE");
    const QString put = write("program/put"); // built here without ".exe"
    // The layout is not executable and its name holds a blank; it must still arrive as one
    // argument.
    folders.layoutFile = write("layouts/my homes.mdb", "layout", false);
    // Typed with blanks around it and a quote inside: passed exactly so.
    const QString code = " 12'34 ; rm -rf ~ ";

    ASSERT_TRUE(RunExchange(ExchangeCommand::Get, code, folders));
    ASSERT_TRUE(RunExchange(ExchangeCommand::Put, code, folders));
    ASSERT_TRUE(RunExchange(ExchangeCommand::PutLayout, code, folders));
    // Requests are recorded in call order: Get, Put, then PutLayout, which adds the layout path as
    // a second argument.
    ASSERT_EQ(launcher.requests.size(), 3u);
    EXPECT_EQ(launcher.requests[0].target, get);
    // The code arrives as a single argument, blanks, quote and semicolon unchanged, neither
    // trimmed nor split.
    EXPECT_EQ(launcher.requests[0].arguments, QStringList{code});
    EXPECT_EQ(launcher.requests[1].target, put);
    EXPECT_EQ(launcher.requests[1].arguments, QStringList{code});
    EXPECT_EQ(launcher.requests[2].arguments, (QStringList{code, folders.layoutFile}));
    for (const ShellRequest& r : launcher.requests) {
        EXPECT_EQ(r.kind, ShellRequest::Kind::Program);
        EXPECT_EQ(r.showMode, kShowDefault);
    }
    // A successful launch shows no message.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ExchangeTest, WhatIsNotSetUpIsSaidAndNothingStarts)
{
    write("program/put.exe");
    // get.exe exists and is executable but empty, and it is still reported as not installed.
    write("program/get.exe", "", true); // an empty file is no program
    struct Case {
        ExchangeCommand command;
        QString code;
        QString layout;
        const char* message;
    } cases[] = {
        {ExchangeCommand::Get, "1234", "", "The exchange program get.exe is not installed"},
        {ExchangeCommand::Put, "   ", "", "Enter your Customer # first."},
        {ExchangeCommand::PutLayout, "1234", "", "Load the layout to send first."},
        {ExchangeCommand::PutLayout, "1234", dir.filePath("gone.mdb"), "Load the layout to send first."},
        {ExchangeCommand::SendViewSource, "1234", "", "ViewSource.htm was not found."},
    };
    // Each case must show exactly one message holding its text and return false. A code of only
    // blanks counts as no code, and a layout path naming a missing file counts as no layout.
    for (const Case& c : cases) {
        dialogs.clear();
        folders.layoutFile = c.layout;
        EXPECT_FALSE(RunExchange(c.command, c.code, folders)) << c.message;
        ASSERT_EQ(dialogs.texts().size(), 1) << c.message;
        EXPECT_TRUE(dialogs.texts()[0].contains(c.message)) << dialogs.texts()[0].toStdString();
    }
    // No case reaches the launcher, although put.exe is present for every one of them.
    EXPECT_TRUE(launcher.requests.empty());
}

TEST_F(ExchangeTest, SendViewSourceSendsACopyOfTheUserFoldersPageAndLeavesTheProgramFolderAlone)
{
    write("program/put.exe");
    // This page in the program folder must be ignored; the copy comes from the user folder's page,
    // found although its name differs in case.
    write("program/ViewSource.htm", "<html>stale page in the program folder</html>", false);
    write("user/viewsource.HTM", "<html>\n  <body>handed over</body>\n</html>\n", false);

    ASSERT_TRUE(RunExchange(ExchangeCommand::SendViewSource, "1234", folders));
    ASSERT_TRUE(RunExchange(ExchangeCommand::SendViewSource, "1234", folders));
    ASSERT_EQ(launcher.requests.size(), 2u);
    // value(1) returns an empty string when the argument is missing, so the checks below fail
    // rather than crash.
    const QString first = launcher.requests[0].arguments.value(1);
    const QString second = launcher.requests[1].arguments.value(1);
    EXPECT_NE(first, second); // each send has its own copy
    for (const QString& copy : {first, second}) {
        EXPECT_TRUE(copy.startsWith(dir.filePath("user/Sent/"))) << copy.toStdString();
        // Each copy is named by eight digits plus ".Htm" in the user folder's Sent subfolder, and
        // two sends in a row still get different names.
        EXPECT_TRUE(QFileInfo(copy).fileName().contains(QRegularExpression("^\\d{8}\\.Htm$")));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "<html>\n  <body>handed over</body>\n</html>\n");
    }
    // Only put.exe and the stale page remain, so nothing was copied or written into the program
    // folder.
    EXPECT_EQ(QDir(dir.filePath("program")).entryList(QDir::Files).size(), 2); // put.exe, ViewSource.htm
}

TEST_F(ExchangeTest, TheSourceToolsHelpComesFromTheSettingsFilesAppdir)
{
    const QString ini = dir.filePath("fferry.ini");
    // The help program is looked for in the Help subfolder of the Appdir read from this settings
    // file, not in the fixture's folders.
    IniWrite(ini, "Directories", "Appdir", dir.filePath("program"));
    const QString help = write(QStringLiteral("program/Help/") + kSrcbindHelpProgram);
    ASSERT_TRUE(RunSrcbindHelp(ini));
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].target, help);
}

TEST(PageCatcherRegistration, TheEntryOffersPageliftForHtmlAndIsWrittenOnce)
{
    QTemporaryDir dir;
    const QString apps = dir.filePath("share/applications");
    const QString pagelift = "/opt/field ferry/pagelift";
    const QString entry = PageCatcherDesktopEntry(pagelift);
    // Exec quotes the path because it holds a blank, while TryExec gives it bare; %f hands over
    // one file.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/field ferry/pagelift\" %f\n"));
    EXPECT_TRUE(entry.contains("\nTryExec=/opt/field ferry/pagelift\n"));
    EXPECT_TRUE(entry.contains("MimeType=text/html;application/xhtml+xml;\n"));

    QString error;
    ASSERT_TRUE(RegisterPageCatcher(pagelift, apps, &error)) << error.toStdString();
    QFile f(apps + "/pagelift.desktop");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), entry);
    f.close();
    // A second registration of the same entry must leave the file untouched, which the unchanged
    // modification time shows.
    const QDateTime written = QFileInfo(f).lastModified();
    ASSERT_TRUE(RegisterPageCatcher(pagelift, apps, &error));
    EXPECT_EQ(QFileInfo(f).lastModified(), written);

    // A folder that cannot be made gives the reason, not a crash.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(RegisterPageCatcher(pagelift, dir.filePath("blocked/applications"), &error));
}

} // namespace
