/*
 * Checks the tag strings that bind a value to a settings file key. SplitTag takes a tag apart,
 * TagIsBinding tells whether it names a file, TagSubstituteDirectory turns its folder token into a
 * path inside a TempDriveRoot, and the value and list routines read and write through that path.
 * Tests that rely on the version state call WindowsVersionName first, and one that clears gIsVista
 * calls it again at its end.
 */
#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/system_folders.h"
#include "common/tag_binding.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;
using ff::test::TempDriveRoot;

TEST(SplitTag, TakesTheTagApartByFirstOccurrences)
{
    struct Case {
        const char* tag;
        const char* filePart;
        const char* section;
        const char* key;
        const char* defaultValue;
    } cases[] = {
        {"<APPRAISEDIR>FFERRY.INI[COMPTYPE]SALES|1", "<APPRAISEDIR>FFERRY.INI", "COMPTYPE", "SALES", "1"},
        {"XYF|<WINDIR>FIELDFERRY.INI[URL]SETTINGS###|", "XYF|<WINDIR>FIELDFERRY.INI", "URL", "SETTINGS###", ""},
        {"<WINDIR>FFERRY.INI[PREFERENCES]CloseDebugProcess|Debug Window", "<WINDIR>FFERRY.INI", "PREFERENCES",
         "CloseDebugProcess", "Debug Window"},
        {"<WINDIR>FFERRY.INI[VIEW]Grid", "<WINDIR>FFERRY.INI", "VIEW", "Grid", "Grid"}, // no "|": key is default
        {"<WINDIR>A.INI[S]K|a|b", "<WINDIR>A.INI", "S", "K", "a|b"},
        {"ClickOn", "ClickOn", "ClickOn", "ClickOn", "ClickOn"},
    };
    for (const Case& c : cases) {
        const TagAddress a = SplitTag(QString::fromUtf8(c.tag));
        EXPECT_EQ(a.filePart, c.filePart) << c.tag;
        EXPECT_EQ(a.section, c.section) << c.tag;
        EXPECT_EQ(a.key, c.key) << c.tag;
        EXPECT_EQ(a.defaultValue, c.defaultValue) << c.tag;
    }
}

// Lower-case ".ini" still counts; a missing "<", a .TXT file or plain words such as "ClickOn" do
// not.
TEST(TagIsBinding, NeedsAllBracketsAndIni)
{
    EXPECT_TRUE(TagIsBinding("<WINDIR>fferry.ini[A]B|"));
    EXPECT_TRUE(TagIsBinding("XYF|<WINDIR>FIELDFERRY.INI[URL]SETTINGS###|"));
    for (const char* tag : {"XYF", "XYF|", "XTF", "ClickOn", "", "<WINDIR>FFERRY.TXT[A]B", "WINDIR>FFERRY.INI[A]B"})
        EXPECT_FALSE(TagIsBinding(tag)) << tag;
}

TEST(TagSubstituteDirectory, ResolvesTokensInsideTheDriveRoot)
{
    TempDriveRoot root;
    WindowsVersionName(); // version 6, as at start-up
    const QString win = root.path() + "/Windows/";
    // Surrounding blanks, a leading "XYF|" and a trailing "|" are ignored and the file name comes
    // back upper-cased; an unknown token such as PROGDIR, no token or empty text all give "".
    struct Case {
        const char* filePart;
        QString path;
    } cases[] = {
        {"<WINDIR>FFERRY.INI", win + "FFERRY.INI"},
        {"<windir>fferry.ini", win + "FFERRY.INI"}, // token and file compare upper-cased
        {"XYF|<WINDIR>FIELDFERRY.INI", win + "FIELDFERRY.INI"},
        {" <WINDIR> FFERRY.INI | ", win + "FFERRY.INI"},
        {"<INIDIR>FFERRY.INI", root.path() + "/Appraise/FFERRY.INI"},
        {"<APPRAISEDIR>FFERRY.INI", root.path() + "/Appraise/FFERRY.INI"},
        {"<APPRAISE>FFERRY.INI", root.path() + "/Appraise/FFERRY.INI"},
        {"<WINSYSDIR>X.INI", root.path() + "/Windows/System32/X.INI"},
        {"<WINSYS>X.INI", root.path() + "/Windows/System32/X.INI"},
        {"<VRNINIDIR>VRN.INI", root.path() + "/Appraise/VRN.INI"},
        {"<PROGDIR>FFERRY.INI", ""},
        {"FFERRY.INI", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagSubstituteDirectory(c.filePart), c.path) << c.filePart;
}

TEST(TagSubstituteDirectory, AppraiseTokenFollowsTheAppraiseCopyBeforeVersionSix)
{
    TempDriveRoot root;
    // Before version six the APPRAISEDIR token resolves to the Windows folder until the Appraise
    // copy has content.
    gIsVista = false;
    EXPECT_EQ(TagSubstituteDirectory("<APPRAISEDIR>FFERRY.INI"), root.path() + "/Windows/FFERRY.INI");
    root.write("Appraise/FFERRY.INI", "");
    EXPECT_EQ(TagSubstituteDirectory("<APPRAISEDIR>FFERRY.INI"), root.path() + "/Windows/FFERRY.INI")
        << "an empty copy does not count";
    root.write("Appraise/FFERRY.INI", "[A]\n");
    // Once the copy holds a section the token resolves into the Appraise copy, expected here in
    // the upper-cased form the function returns.
    EXPECT_EQ(TagSubstituteDirectory("<APPRAISEDIR>fferry.ini"), root.path() + "/APPRAISE/FFERRY.INI");
    // The copy has section A but no key B, so the default after "|" is read.
    EXPECT_EQ(TagReadValue("<APPRAISEDIR>FFERRY.INI[A]B|dflt"), "dflt");
    // Sets gIsVista back after it was cleared above, so later tests do not run in the
    // pre-version-six state.
    WindowsVersionName();
}

TEST(TagValue, ReadsAndWritesThroughTheBinding)
{
    TempDriveRoot root;
    WindowsVersionName();
    EXPECT_EQ(TagReadValue("<WINDIR>FFERRY.INI[PREFERENCES]CloseDebugProcess|Debug Window"), "Debug Window");
    // Without "|" the key itself is the default, as SplitTag gives it.
    EXPECT_EQ(TagReadValue("<WINDIR>FFERRY.INI[VIEW]ShowGrid"), "ShowGrid");
    // The write lands in the upper-cased file name, and IniRead finds the section and key whatever
    // their case.
    TagWriteValue("<WINDIR>fferry.ini[VIEW]ShowGrid|1", "0");
    EXPECT_EQ(IniRead(root.file("Windows/FFERRY.INI"), "view", "showgrid", ""), "0");
    TagWriteValue("XYF", "1"); // no binding: the empty path writes nothing
    // An unknown token also resolves to the empty path, so the "0" written before stays.
    TagWriteValue("<BOGUS>FFERRY.INI[VIEW]ShowGrid|", "9");
    EXPECT_EQ(TagReadValue("<WINDIR>FFERRY.INI[VIEW]ShowGrid|1"), "0");
}

// Written together, the values end as written one after another: each in
// the file its own binding names, the last of two for one key winning; read
// together, each reads as it reads alone.
TEST(TagValue, ManyValuesAtOnceEndAsWrittenOneByOne)
{
    // The fourth write hits the first one's key in other case and must win with "1"; the last
    // names an unknown token and must be lost either way.
    const QList<std::pair<QString, QString>> writes = {
        {"<APPRAISEDIR>FFERRY.INI[PREFERENCES]AllowPopups|1", "0"},
        {"<WINDIR>FFERRY.INI[LayoutLinks]Use|1", "1"},
        {"<APPRAISEDIR>FFERRY.INI[Directories]UserDir|", "/u"},
        {"<APPRAISEDIR>FFERRY.INI[preferences]ALLOWPOPUPS|1", "1"},
        {"<BOGUS>FFERRY.INI[X]y|", "lost"},
    };
    // Each call builds a fresh root and returns both files' bytes joined, so the two ways are
    // compared byte for byte, key order and section order included.
    const auto filesAfter = [&](bool together) {
        TempDriveRoot root;
        WindowsVersionName();
        // The existing [Preferences] section checks that writes merge into it and keep
        // PromptColor.
        root.write("Appraise/FFERRY.INI", "[Preferences]\nPromptColor=Red\n");
        if (together) {
            TagWriteValues(writes);
        } else {
            for (const auto& [tag, value] : writes)
                TagWriteValue(tag, value);
        }
        EXPECT_EQ(IniRead(root.file("Appraise/FFERRY.INI"), "Preferences", "AllowPopups", ""), "1");
        EXPECT_EQ(IniRead(root.file("Windows/FFERRY.INI"), "LayoutLinks", "Use", ""), "1");
        // Read back together, each as it reads alone (defaults included).
        QStringList tags{"<WINDIR>FFERRY.INI[LayoutLinks]Missing|dflt", "<APPRAISEDIR>FFERRY.INI[Preferences]PromptColor|x"};
        for (const auto& [tag, value] : writes)
            tags << tag;
        QStringList alone;
        for (const QString& tag : tags)
            alone << TagReadValue(tag);
        EXPECT_EQ(TagReadValues(tags), alone);
        // A missing key gives its default "dflt", the kept PromptColor reads "Red", and
        // AllowPopups reads "1" from the later of its two writes.
        EXPECT_EQ(alone.mid(0, 3), (QStringList{"dflt", "Red", "1"}));
        return root.read("Appraise/FFERRY.INI") + "|" + root.read("Windows/FFERRY.INI");
    };
    EXPECT_EQ(filesAfter(true), filesAfter(false));
}

TEST(TagList, NumberedKeysLoadTrimmedUpToTheFirstBlank)
{
    TempDriveRoot root;
    root.write("Windows/FIELDFERRY.INI",
               "[URL]\nSETTINGS001=  a.com  \nSETTINGS002=b.com\nSETTINGS003=\nSETTINGS004=lost.com\n");
    // Values are trimmed and the list starts at SETTINGS001; the empty SETTINGS003 ends it, so
    // SETTINGS004 is never read.
    EXPECT_EQ(TagReadList("XYF|<WINDIR>FIELDFERRY.INI[URL]SETTINGS###|"), QStringList({"a.com", "b.com"}));
    EXPECT_EQ(TagReadList("<WINDIR>ZOLT700.INI[CITIES]CITY|"), QStringList()) << "a key without # ends";
}

// Only the list's own keys are replaced: another key of its section (the
// settings form keeps "Use" in the main window's [LayoutLinks]) stays.
TEST(TagList, SavingReplacesTheListsKeysKeepsTheSectionsOthersAndItemsAsTheyStand)
{
    TempDriveRoot root;
    root.write("Windows/FFERRY.INI",
               "[WebSites]\nWebSite001=old\nUse=0\nWebSite7=older\nwebsite0002=old2\nWebSiteX=y\n[Keep]\nk=1\n");
    const QString tag = "<WINDIR>FFERRY.INI[WebSites]WebSite###|";
    // Old list keys go whatever their digit count or case ("WebSite7", "website0002"); "Use" and
    // "WebSiteX" stay; items are stored as given under three-digit numbers after the kept keys.
    ASSERT_TRUE(TagWriteList(tag, {" a ", "b", "", "d"}));
    EXPECT_EQ(root.read("Windows/FFERRY.INI"),
              QByteArray("[WebSites]\nUse=0\nWebSiteX=y\nWebSite001= a \nWebSite002=b\nWebSite003=\nWebSite004=d\n"
                         "[Keep]\nk=1\n"));
    EXPECT_EQ(TagReadList(tag), QStringList({"a", "b"})) << "a blank third item ends the list";

    // An empty list leaves the other keys; a section of list keys only goes.
    ASSERT_TRUE(TagWriteList(tag, {}));
    EXPECT_EQ(root.read("Windows/FFERRY.INI"), QByteArray("[WebSites]\nUse=0\nWebSiteX=y\n[Keep]\nk=1\n"));
    // A section left with no keys loses its header too.
    ASSERT_TRUE(TagWriteList("<WINDIR>FFERRY.INI[Keep]k#|", {}));
    EXPECT_EQ(root.read("Windows/FFERRY.INI"), QByteArray("[WebSites]\nUse=0\nWebSiteX=y\n"));
}

TEST(TagList, ALongerListThanItsDigitsAllowIsRefused)
{
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    const QString tag = "<WINDIR>FFERRY.INI[L]Item#|";
    // One "#" allows a single digit, so nine items fit and ten are refused with one message.
    ASSERT_TRUE(TagWriteList(tag, QStringList(9, "x")));
    EXPECT_FALSE(TagWriteList(tag, QStringList(10, "y")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("room for 9")) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(TagReadList(tag), QStringList(9, "x")) << "the stored list is untouched";
}

TEST(SmallBindingRoutines, Table)
{
    // Only a value that trims to "0" is false; empty, "yes" and "00" are true, so the test is on
    // the text, not the number.
    for (const char* on : {"", "1", "yes", "00", " 2 "})
        EXPECT_TRUE(IniToBool(on)) << on;
    EXPECT_FALSE(IniToBool("  0 "));
    EXPECT_EQ(BoolToIni(true), "1");
    EXPECT_EQ(BoolToIni(false), "0");
    // Matches are counted at every position, overlapping ones included: "##" occurs twice in
    // "###"; an empty find counts 0.
    EXPECT_EQ(CountInstances("###", "##"), 2);
    EXPECT_EQ(CountInstances("a\r\nb\r\n", "\r\n"), 2);
    EXPECT_EQ(CountInstances("abc", ""), 0);
    EXPECT_EQ(CountInstances(QString(40000, QLatin1Char(',')), ","), 40000); // past 16 bits
    struct Case {
        const char* stored;
        int value;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"1.5", 2}, {"2.5", 2}, {" 1", 1}, {"", 0}, {"x", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckBoxValueFromIni(c.stored), c.value) << c.stored;
    // A number a settings file holds past the whole-number range is an
    // overflow, never a wrapped-around value.
    for (const char* huge : {"2147483648", "-2147483649", "1e300", "1e400"}) {
        try {
            CheckBoxValueFromIni(huge);
            ADD_FAILURE() << huge;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), err::Overflow) << huge;
        }
    }
    // The top of the 32-bit range is still read; one more is the first overflow.
    EXPECT_EQ(CheckBoxValueFromIni("2147483647"), 2147483647);
}
