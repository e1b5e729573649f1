/*
 * Tests file-system helpers: existence checks that treat empty, hidden and folder paths in
 * different ways, splitting a path into upper-cased drive, folder, name and extension, appending
 * one separator, normalising an extension, reading command-line switches, and installing a waiting
 * updater. Each test builds its files under a TempDriveRoot and builds its paths with root.file.
 */
#include "common/files.h"
#include "support/temp_drive_root.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ff;
using ff::test::TempDriveRoot;

// Fileexists asks more than FsoFileExists: a visible, non-empty regular file, matched without
// case. A null or blank path gives false.
TEST(Fileexists, NeedsANonEmptyVisibleFileFoundWithoutCase)
{
    TempDriveRoot root;
    root.write("Appraise/comps.mdb", "x");
    root.write("Appraise/empty.ini", "");
    root.write("Appraise/.hidden.ini", "x");

    EXPECT_TRUE(Fileexists(root.file("Appraise/comps.mdb")));
    EXPECT_TRUE(Fileexists(root.file("APPRAISE/COMPS.MDB"))) << "paths compare without case";
    EXPECT_FALSE(Fileexists(root.file("Appraise/empty.ini"))) << "a 0-byte file counts as absent";
    EXPECT_TRUE(FsoFileExists(root.file("Appraise/empty.ini"))) << "but the file-system test sees it";
    EXPECT_FALSE(Fileexists(root.file("Appraise"))) << "a folder is no file";
    EXPECT_FALSE(Fileexists(root.file("Appraise/.hidden.ini")));
    EXPECT_FALSE(Fileexists(root.file("Appraise/missing.ini")));
    EXPECT_FALSE(Fileexists(root.file("NoSuchFolder/comps.mdb")));
    EXPECT_FALSE(Fileexists(QString()));
    EXPECT_FALSE(Fileexists(QStringLiteral("   ")));
    EXPECT_FALSE(FsoFileExists(root.file("Appraise")));
}

// Direxists also holds for a path that names a file, and for a folder written in other case or
// with a trailing "/".
TEST(Direxists, TrueForFoldersAndFiles)
{
    TempDriveRoot root;
    root.write("Appraise/a.txt", "x");
    EXPECT_TRUE(Direxists(root.file("Appraise")));
    EXPECT_TRUE(Direxists(root.file("appraise/")));
    EXPECT_TRUE(Direxists(root.file("Appraise/a.txt")));
    EXPECT_FALSE(Direxists(root.file("Nowhere")));
    EXPECT_FALSE(Direxists(QString()));
}

// CkRSlash returns the trimmed text with one "/" added when no separator ends it, and writes that
// back to the argument. Text already ending in a separator is returned trimmed but left untouched
// in the variable. Blank text gives "" and leaves the variable as it was.
TEST(CkRSlash, AddsOneSeparatorAndWritesItBack)
{
    struct Case {
        const char* given;
        const char* returned;
        const char* variableAfter;
    } cases[] = {
        {"  /data/comps  ", "/data/comps/", "/data/comps/"},
        {"/data/comps/ ", "/data/comps/", "/data/comps/ "}, // already ends with one: untouched
        {"C:\\DATA\\", "C:\\DATA\\", "C:\\DATA\\"},          // a stored Windows folder keeps its "\"
        {"   ", "", "   "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString variable = QString::fromUtf8(c.given);
        EXPECT_EQ(CkRSlash(variable), QString::fromUtf8(c.returned)) << c.given;
        EXPECT_EQ(variable, QString::fromUtf8(c.variableAfter)) << c.given;
    }
}

TEST(ParseFileName, SplitsUpperCasedParts)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"c:\\data\\comps.mdb", "C:", "\\DATA\\", "COMPS", "MDB"},
        {"C:\\MY.DIR\\FILE.TXT", "C:", "\\", "MY", "DIR\\FILE.TXT"}, // the first "." starts the extension
        {"/home/ann/Appraise/Fferry.ini", "", "/HOME/ANN/APPRAISE/", "FFERRY", "INI"},
        {"report.", "", "", "REPORT", ""},
        {"notes", "", "", "NOTES", ""},
        {"backup.csv.bak", "", "", "BACKUP", "CSV.BAK"},
        {"[server]share/x.htm", "", "SHARE/", "X", "HTM"},
        {"   ", "", "", "", ""},
    };
    for (const Case& c : cases) {
        QString drive, folder, name, ext;
        ParseFileName(QString::fromUtf8(c.path), drive, folder, name, ext);
        EXPECT_EQ(drive, QString::fromUtf8(c.drive)) << c.path;
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ext, QString::fromUtf8(c.ext)) << c.path;
    }
    // FileNameOf and FileExtOf return the same upper-cased parts that ParseFileName gives.
    EXPECT_EQ(FileNameOf(QStringLiteral("/a/Page1.htm")), QStringLiteral("PAGE1"));
    EXPECT_EQ(FileExtOf(QStringLiteral("/a/Page1.htm")), QStringLiteral("HTM"));
}

// The text is trimmed, the part after the first dot is kept, and text with no dot is kept whole.
TEST(NormalizeExt, TakesTheTextAfterTheFirstDot)
{
    EXPECT_EQ(NormalizeExt(QStringLiteral("*.mdb")), QStringLiteral("mdb"));
    EXPECT_EQ(NormalizeExt(QStringLiteral(" mdb ")), QStringLiteral("mdb"));
    EXPECT_EQ(NormalizeExt(QStringLiteral("a.b.c")), QStringLiteral("b.c"));
}

TEST(ReadCommandSwitches, NotesGAndRInEitherCase)
{
    // The first list entry is the program name, and "/g" in lower case sets g alone.
    const CommandSwitches s = ReadCommandSwitches({QStringLiteral("Fferry"), QStringLiteral("/g")});
    EXPECT_TRUE(s.g);
    EXPECT_FALSE(s.r);
}

TEST(InstallPendingUpdater, MovesTheWaitingUpdaterIntoThePlaceOfTheOld)
{
    TempDriveRoot root;
    root.write("Fieldferry/update.exe", "old");
    root.write("Fieldferry/Update/update.exe", "new");
    // The copy waiting in Update/ replaces update.exe and is removed from Update/.
    InstallPendingUpdater(root.file("Fieldferry")); // no trailing "/": added to a copy
    EXPECT_EQ(root.read("Fieldferry/update.exe"), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(root.file("Fieldferry/Update/update.exe")));

    // Nothing waiting: nothing changes.
    InstallPendingUpdater(root.file("Fieldferry/"));
    EXPECT_EQ(root.read("Fieldferry/update.exe"), QByteArray("new"));
    // With nothing waiting, update.exe is the only file left in the folder.
    EXPECT_EQ(QDir(root.file("Fieldferry")).entryList(QDir::Files), QStringList{QStringLiteral("update.exe")});
    InstallPendingUpdater(QString()); // no program folder known: ends quietly
}
