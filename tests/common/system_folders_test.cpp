/*
 * Checks that the system folder functions point inside the root a TempDriveRoot sets up, that the
 * default root follows XDG_DATA_HOME when FFERRY_ROOT is unset, and that WindowsVersionName names
 * a version record while setting gIsVista.
 */
#include "common/system_folders.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::TempDriveRoot;

TEST(SystemFolders, LieInsideTheDriveRoot)
{
    TempDriveRoot root;
    // KmbGetWinDir ends with a slash and the other three do not, so callers join names to them
    // differently.
    EXPECT_EQ(KmbGetWinDir(), root.path() + "/Windows/");
    EXPECT_EQ(GetWinSysDir(), root.path() + "/Windows/System32");
    EXPECT_EQ(WinDirDrive(), root.path());
    EXPECT_EQ(GetAppraiseDir(), root.path() + "/Appraise");
}

TEST(SystemFolders, VrnIniFolderIsTheAppraiseFolderOnVersionSix)
{
    TempDriveRoot root(/*makeFolders=*/false); // neither folder nor file exists
    // With nothing on disk the folder is still the Appraise one, with a trailing slash, while
    // gIsVista is set.
    EXPECT_EQ(GetVrnIniDir(), root.path() + "/Appraise/");
    EXPECT_TRUE(gIsVista);
    EXPECT_TRUE(IsVista());
}

TEST(SystemFolders, DefaultRootFollowsXdgDataHome)
{
    // Both variables are saved and put back afterwards so later tests see the environment they
    // had.
    const QByteArray saved = qgetenv("FFERRY_ROOT");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    qunsetenv("FFERRY_ROOT");
    qputenv("XDG_DATA_HOME", "/tmp/xdg-data");
    // With FFERRY_ROOT unset the root is XDG_DATA_HOME joined with "fieldferry".
    EXPECT_EQ(KmbGetWinDir(), QStringLiteral("/tmp/xdg-data/fieldferry/Windows/"));
    qputenv("XDG_DATA_HOME", savedXdg);
    if (!saved.isEmpty())
        qputenv("FFERRY_ROOT", saved);
}

TEST(WindowsVersionName, NamesByTheVersionRecord)
{
    struct Case {
        int major, minor, platform;
        const char* servicePack;
        const char* name;
        bool vista;
    } cases[] = {
        {3, 51, 2, "", "Windows NT 3.x", false},
        {3, 10, 1, "", "Windows 3.x", false},
        {4, 0, 2, "", "Windows NT 4.0", false},
        {4, 0, 1, "", "Windows 95", false},
        {4, 10, 1, "", "Windows 98/Windows ME", false},
        {5, 0, 2, "", "Windows 2000", false},
        {5, 1, 2, "Service Pack 3\t", "Windows XP Service Pack 3", false},
        {5, 2, 2, "Service Pack 2", "", false},
        {6, 1, 2, "", "Windows Vista", true},
        {10, 0, 2, "", "Unknown Windows Version", false},
    };
    for (const Case& c : cases) {
        // A record holds major, minor, platform and service pack; the trailing tab of "Service
        // Pack 3\t" is dropped from the name.
        const QString name = WindowsVersionName({c.major, c.minor, c.platform, QString::fromUtf8(c.servicePack)});
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.major << "." << c.minor;
        EXPECT_EQ(gIsVista, c.vista) << c.major << "." << c.minor;
    }
    // Without a record the running version is named, which sets gIsVista back to true for the
    // tests after this one.
    EXPECT_EQ(WindowsVersionName(), QStringLiteral("Windows Vista"));
}
