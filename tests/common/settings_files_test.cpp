// Which copy of the settings files the program uses.
#include "common/settings_files.h"

#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

struct Case {
    const char* name;
    QByteArray appraiseCopy; // null: no file
    QByteArray windowsCopy;
    const char* expected; // relative to the drive root; "" when none is found
};

TEST(LocateSettingsFiles, AppraiseCopyWhenPresentElseWindowsCopy)
{
    const Case cases[] = {
        {"both present", "[a]\n", "[w]\n", "Appraise/fferry.ini"},
        {"only Windows", QByteArray(), "[w]\n", "Windows/fferry.ini"},
        {"empty Appraise copy", "", "[w]\n", "Windows/fferry.ini"},
        {"none", QByteArray(), QByteArray(), ""},
        {"only an empty Windows copy", QByteArray(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsFileGlobals();
        test::TempDriveRoot root;
        if (!c.appraiseCopy.isNull())
            root.write(QStringLiteral("Appraise/fferry.ini"), c.appraiseCopy);
        if (!c.windowsCopy.isNull())
            root.write(QStringLiteral("Windows/fferry.ini"), c.windowsCopy);
        const bool found = LocateSettingsFiles();
        EXPECT_EQ(found, *c.expected != '\0');
        if (found) {
            EXPECT_EQ(gSettingsIniPath, root.file(QString::fromLatin1(c.expected)));
        }
        EXPECT_EQ(gWinDir, root.file(QStringLiteral("Windows/")));
        EXPECT_EQ(gAppraiseDir, root.file(QStringLiteral("Appraise/")));
    }
    ResetSettingsFileGlobals();
}

TEST(LocateSettingsFiles, FileSpelledInAnotherCaseIsFound)
{
    test::TempDriveRoot root;
    root.write(QStringLiteral("Appraise/FFERRY.INI"), "[a]\n");
    root.write(QStringLiteral("Windows/ZOLT700.INI"), "[z]\n");
    EXPECT_TRUE(LocateSettingsFiles());
    EXPECT_EQ(gSettingsIniPath, root.file(QStringLiteral("Appraise/FFERRY.INI")));
    EXPECT_EQ(gZolt700IniPath, root.file(QStringLiteral("Windows/ZOLT700.INI")));
    ResetSettingsFileGlobals();
}

} // namespace
} // namespace ff
