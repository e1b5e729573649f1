/*
 * Checks that RegGetString reads plain string values from the Windows/registry.ini file under a
 * temporary drive root. Value names match in any case, surrounding quotes are dropped while inner
 * spaces stay, typed values such as hex(2) or dword give empty text, and text after an embedded \0
 * is cut off. An empty value name reads the "@" default value. A missing value, key, root or file
 * gives empty text rather than an error.
 */
#include "common/registry_file.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::TempDriveRoot;

TEST(RegGetString, ReadsStringValuesOfTheRegistryFile)
{
    TempDriveRoot root;
    root.write("Windows/registry.ini",
               "[HKEY_CURRENT_USER\\Software\\Bradford\\ClickForms\\ann]\n"
               "PathDirDatabases=/home/ann/Databases\n"
               "Quoted=\"  spaced  \"\n"
               "Expand=hex(2):25,00\n"
               "Number=dword:00000001\n"
               "Cut=before\\0after\n"
               "Empty=\n"
               "@=default value\n");
    // The trailing backslash still matches the section header, which is written without one.
    const QString key = "Software\\Bradford\\ClickForms\\ann\\";
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"PathDirDatabases", "/home/ann/Databases"},
        {"pathdirdatabases", "/home/ann/Databases"},
        {"Quoted", "  spaced  "},
        {"Expand", ""}, // not a plain string value
        {"Number", ""},
        {"Cut", "before"},
        {"Empty", ""},
        {"Missing", ""},
        {"", "default value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, key, c.value), c.expected) << c.value;
    // Only an HKEY_CURRENT_USER section is written, so the same key under LocalMachine finds
    // nothing.
    EXPECT_EQ(RegGetString(RegistryRoot::LocalMachine, key, "PathDirDatabases"), "");
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, "Software\\Other", "PathDirDatabases"), "");
}

TEST(RegGetString, NoRegistryFileGivesEmptyText)
{
    TempDriveRoot root(/*makeFolders=*/false);
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, "Software", "X"), "");
}
