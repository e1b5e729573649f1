// The settings model's target labels and the apply step's Databook road:
// which Databook the labels name, and when the comparables program's own
// Databook is written to the settings file instead of following the vendor.
#include "main_window/setup_settings.h"

#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "main_window/preference_globals.h"

#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;

namespace {

// Each test runs over a temporary drive root holding a settings file and a Databook file in Comps.
// TearDown clears the Databook, preference and settings-file globals, so no test inherits
// another's.
class SetupSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.write("Appraise/FFERRY.INI", "\n");
        root.write("Comps/Databook.mdb", "db");
        // A fatal failure here skips the test body, so no test runs without a located settings
        // file.
        ASSERT_TRUE(LocateSettingsFiles());
    }
    void TearDown() override
    {
        ResetDatabookGlobals();
        ResetPreferenceGlobals();
        ResetSettingsFileGlobals();
    }
    // The two vendor flags are always written as opposites: makers true gives KMB=1 and
    // BRADFORD=0.
    void vendor(bool makers)
    {
        IniWrite(gSettingsIniPath, "VENDOR", "KMB", makers ? "1" : "0");
        IniWrite(gSettingsIniPath, "VENDOR", "BRADFORD", makers ? "0" : "1");
    }
    // Writes the Windows folder's zolt700.ini so that it names the Comps folder, the given data
    // file and table COMPS.
    void windowsZolt(const QString& file)
    {
        const QString ini = root.file("Windows/zolt700.ini");
        IniWrite(ini, "Directories", "DataDir", root.file("Comps"));
        IniWrite(ini, "Directories", "DataFile", file);
        IniWrite(ini, "Directories", "Table", "COMPS");
    }
    // Empty labels join to "||", the expected text when no Databook is named.
    QString labels(const SetupSettings& s) const
    {
        return QStringList{s.lblTargetDir, s.lblTargetDataFile, s.lblTargetTable}.join('|');
    }
    test::TempDriveRoot root;
};

TEST_F(SetupSettingsTest, TargetLabelsNameADatabookThatIsThereOrNothing)
{
    const QString comps = root.file("Comps");
    struct Case {
        bool makers;
        const char* windowsFile;
        QString expected;
    } cases[] = {
        {true, "Databook.mdb", comps + "|Databook.mdb|COMPS"},  // the stored vendor's own
        {false, "Databook.mdb", comps + "|Databook.mdb|COMPS"}, // ClickForms has none: the Windows copy's
        {true, "gone.mdb", "||"},                               // named but not there
    };
    for (const Case& c : cases) {
        vendor(c.makers);
        windowsZolt(c.windowsFile);
        SetupSettings s;
        s.Load();
        EXPECT_EQ(labels(s), c.expected) << c.makers << c.windowsFile;
        // An out-of-range vendor, so the next check proves that ApplySetupSettings set it rather
        // than leaving it.
        gTargetVendor = 7;
        ApplySetupSettings(s);
        EXPECT_EQ(gTargetDir, s.lblTargetDir);
        EXPECT_EQ(gTargetDataFile, s.lblTargetDataFile);
        EXPECT_EQ(gTargetVendor, c.makers ? 0 : 1); // no Appraise-folder zolt700.ini
        EXPECT_EQ(IniRead(gSettingsIniPath, "Directories", "DatabookDir", "<none>"), "<none>");
    }
}

TEST_F(SetupSettingsTest, TheComparablesProgramsOwnDatabookIsWrittenAndTheVendorKept)
{
    const QString ini = root.file("Appraise/zolt700.ini");
    IniWrite(ini, "directories", "Datadir", root.file("Comps"));
    IniWrite(ini, "directories", "DataFile", "Databook.mdb");
    IniWrite(ini, "directories", "AppDir", "/opt/zolt");
    IniWrite(ini, "directories", "ExportDir", "/opt/zolt/export");
    vendor(false);
    SetupSettings s;
    s.Load();
    // The stored vendor is not KMB (it would give 1), yet gTargetVendor stays 0 once the Appraise
    // copy supplies the Databook.
    gTargetVendor = 0;
    ApplySetupSettings(s);
    EXPECT_EQ(gTargetVendor, 0);
    EXPECT_EQ(gZolt700AppDir, "/opt/zolt");
    EXPECT_EQ(gZolt700ExportDir, "/opt/zolt/export");
    EXPECT_EQ(IniRead(gSettingsIniPath, "Directories", "DatabookDir", ""), root.file("Comps"));
    EXPECT_EQ(IniRead(gSettingsIniPath, "Directories", "DatabookDataFile", ""), "Databook.mdb");
    // The table is stored as COMPS although the Appraise copy names none.
    EXPECT_EQ(IniRead(gSettingsIniPath, "Directories", "DatabookTable", ""), "COMPS");
}

TEST_F(SetupSettingsTest, TheComparablesProgramsLabelsAreNeverWritten)
{
    SetupSettings s;
    s.Load();
    EXPECT_EQ(s.value("lblzolt700DataFile"), "Databook.mdb");
    s.setValue("lblzolt700dir", "/typed/over");
    // Saving with labels still leaves the comparables program's file unmade, while the preferences
    // section does get written.
    s.Save(/*labels=*/true);
    EXPECT_FALSE(QFileInfo::exists(root.file("Windows/zolt700.ini")));
    EXPECT_NE(IniRead(gSettingsIniPath, "PREFERENCES", "PromptColor", "<none>"), "<none>");
}

} // namespace
