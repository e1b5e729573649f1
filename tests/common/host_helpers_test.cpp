/*
 * Checks host helpers as they behave on this system: the window and address lookups find nothing,
 * KillProcessByName returns an error number, findunique builds an unused path of eight digits and
 * the given extension, the user name is known, and StartProgram reports a program it cannot start.
 */
#include "common/host_helpers.h"
#include "support/temp_drive_root.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ff;
using ff::test::TempDriveRoot;

TEST(OutsideWindows, AreNeverFound)
{
    EXPECT_EQ(GetIEAddress(), "");
    EXPECT_EQ(GetIE6Address(), "");
    EXPECT_FALSE(FindOutsideWindow("CLASSVRN"));
}

TEST(KillProcessByName, EndsNothing)
{
    EXPECT_EQ(KillProcessByName("   "), 3);
    EXPECT_EQ(KillProcessByName("vrn.exe"), 429) << "no management service: its error number";
}

TEST(Findunique, NamesAPathWithoutAFileInTheFolder)
{
    TempDriveRoot root;
    const QString path = findunique(root.file("Fieldferry"), "Htm");
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(root.file("Fieldferry/")) + "\\d{8}\\.Htm$")
                    .match(path)
                    .hasMatch())
        << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    // findunique adds the dot itself, as the Htm case above shows, so an extension given with its
    // own dot ends in two dots.
    EXPECT_TRUE(findunique(root.file("x/"), ".txt").endsWith("..txt")) << "the extension is used as given";
}

TEST(OsUserName, IsKnown)
{
    EXPECT_FALSE(OsUserName().isEmpty());
}

TEST(StartProgram, AMissingProgramIsReportedNotRunThroughAShell)
{
    QString error;
    // The argument would run a command if it went through a shell; the call must fail and fill the
    // error text.
    EXPECT_FALSE(StartProgram("/nonexistent/vrn.exe", {"; touch /tmp/x"}, &error));
    EXPECT_TRUE(error.contains("vrn.exe could not be started")) << error.toStdString();
}
