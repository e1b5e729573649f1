/*
 * Runs table checks on the text helpers once per locale, C and German, so each result must not
 * depend on the locale; then checks the color words and the object name helpers without one.
 * ErrorOf turns a thrown AppError into its number so the error cases sit in the same tables.
 */
#include "common/color_words.h"
#include "common/error_handling.h"
#include "common/object_names.h"
#include "common/text_utils.h"
#include "support/locale_guard.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace ff;
using ff::test::PerLocaleTest;
using ff::test::TestLocale;

namespace {

// Only AppError is caught, other exceptions leave the test; 0 means nothing was thrown.
template <class F>
std::int32_t ErrorOf(F&& f)
{
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Takes its TestLocale from the instantiation near the end of the file.
class TextUtilsTable : public PerLocaleTest {};

TEST_P(TextUtilsTable, NormalFormTrimsBlanksOnly)
{
    // UTrim trims blanks and upper-cases; "ß" stays one character, so the length does not change.
    EXPECT_EQ(UTrim("  sale price  "), "SALE PRICE");
    EXPECT_EQ(UTrim("\tx "), "\tX");         // only blanks are trimmed
    EXPECT_EQ(UTrim(QString::fromUtf8("straße")), QString::fromUtf8("STRAßE")); // length kept
    EXPECT_EQ(UTrim(""), "");
    EXPECT_EQ(TrimBlanks(QString::fromUtf8("\u00A0a ")), QString::fromUtf8("\u00A0a"));
}

// The side is read by its first letter in any case ("left" is L); a missing separator gives the
// whole text for either side, an unknown or empty side gives "", and an empty separator splits at
// the very start.
TEST_P(TextUtilsTable, SplitLR)
{
    struct Case {
        const char* text;
        const char* side;
        const char* sep;
        const char* want;
    } cases[] = {
        {"Sale Price: 250,000", "R", ": ", "250,000"},
        {"Sale Price: 250,000", "left", ": ", "Sale Price"},
        {"Sale Price: 250,000", "r", ":", " 250,000"},
        {"Sale Price: 250,000", "L", "#", "Sale Price: 250,000"}, // missing separator
        {"Sale Price: 250,000", "R", "#", "Sale Price: 250,000"},
        {"Sale Price: 250,000", "X", ": ", ""},
        {"Sale Price: 250,000", "", ": ", ""},
        {"a:b:c", "R", ":", "b:c"},                                // first occurrence
        {"abc", "L", "", ""},                                      // empty separator is at 1
        {"abc", "R", "", "abc"},
        {"", "R", ":", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLR(c.text, c.side, c.sep), QString::fromLatin1(c.want))
            << c.text << " / " << c.side << " / " << c.sep;
}

TEST_P(TextUtilsTable, FiltersAndPadding)
{
    // Digits, "." and "-" are kept and the comma goes, in the German locale as well.
    EXPECT_EQ(KeepNumberChars("$1,250.50-"), "1250.50-");
    EXPECT_EQ(KeepNumberChars("abc"), "");
    EXPECT_EQ(KeepDigitsAndDash("(0) 1-2 ab"), "01-2");
    EXPECT_EQ(StripToDigitsAndDash("30 days"), "30");
    // Tab, "é" and the non-breaking space each become one blank.
    EXPECT_EQ(NonPrintablesToSpaces(QString::fromUtf8("a\tb\u00E9c\u00A0")), "a b c ");
    // The text is trimmed and its rightmost n characters kept, padded with the fill's first
    // character; "12345" at width 2 gives "45".
    EXPECT_EQ(PadLeft("7", 2, "0"), "07");
    EXPECT_EQ(PadLeft("12345", 2, "0"), "45");
    EXPECT_EQ(PadLeft(" 2009 ", 2, "0"), "09");
    EXPECT_EQ(PadLeft("5", 3, "xyz"), "xx5");
    EXPECT_EQ(PadLeft("5", 0, "0"), "");
    EXPECT_EQ(RemoveAll("a-b-c", "-"), "abc");
    EXPECT_EQ(RemoveAll("abc", "x"), "abc");
    EXPECT_EQ(RemoveAll("abc", ""), "abc");
    EXPECT_EQ(RemoveAll("aAa", "a"), "A");
    // The city needs a comma before it; the state is the two letters after the comma, upper-cased.
    EXPECT_EQ(CityOfCityState("Austin, TX"), "Austin");
    EXPECT_EQ(CityOfCityState("Austin TX"), "Austin TX");
    EXPECT_EQ(StateOfCityState("Springfield, il 62704"), "IL");
    EXPECT_EQ(StateOfCityState("Springfield il"), "");
}

TEST_P(TextUtilsTable, CharacterTests)
{
    EXPECT_TRUE(IsDigitOrDash("0"));
    EXPECT_TRUE(IsDigitOrDash("9"));
    EXPECT_TRUE(IsDigitOrDash("-"));
    EXPECT_FALSE(IsDigitOrDash("a"));
    EXPECT_FALSE(IsDigitOrDash("."));
    EXPECT_FALSE(IsDigitOrDash(""));
    // A blank counts as printable, a tab or "é" does not; empty text throws, as checked below.
    EXPECT_TRUE(StartsPrintable("a"));
    EXPECT_TRUE(StartsPrintable(" a"));
    EXPECT_FALSE(StartsPrintable("\ta"));
    EXPECT_FALSE(StartsPrintable(QString::fromUtf8("\u00E9")));
    EXPECT_TRUE(StartsWithLetter("abc"));
    EXPECT_FALSE(StartsWithLetter("1abc"));
    EXPECT_FALSE(StartsWithLetter("   "));
    EXPECT_FALSE(StartsWithLetter(""));
}

TEST_P(TextUtilsTable, FolderEndings)
{
    EXPECT_EQ(CkRChar("  /data/comps  ", "/"), "/data/comps/");
    EXPECT_EQ(CkRChar("  C:\\data  ", "\\"), "C:\\data\\");
    EXPECT_EQ(CkRChar("C:\\data\\", "\\"), "C:\\data\\");
    EXPECT_EQ(CkRChar("   ", "\\"), "");
    EXPECT_EQ(CkRChar("ab", "bb"), "abbb"); // a longer ending is always appended

    // StripRChar trims, drops one trailing backslash or slash and rewrites the variable; "\\\\"
    // loses only one.
    QString path = "  C:\\data\\  ";
    EXPECT_EQ(StripRChar(path), "C:\\data");
    EXPECT_EQ(path, "C:\\data");
    path = "C:\\data\\\\";
    EXPECT_EQ(StripRChar(path), "C:\\data\\");
    path = " /home/u/fieldferry/ ";
    EXPECT_EQ(StripRChar(path), "/home/u/fieldferry");
    path = "   ";
    EXPECT_EQ(StripRChar(path), "");
    // StripRChar leaves its name, padded, in gProcName.
    EXPECT_EQ(gProcName.trimmed(), "StripRChar");
}

TEST_P(TextUtilsTable, TaggedValueAndTruth)
{
    // The tag is matched without case inside "[...=" and its value returned upper-cased up to "]";
    // without brackets or with an empty value the result is "", and "[Name]" without "=" throws
    // InvalidCall.
    EXPECT_EQ(TaggedValue("[Name=abc12] x", "Name"), "ABC12");
    EXPECT_EQ(TaggedValue("[DIV] [name=Price] y", "name"), "PRICE");
    EXPECT_EQ(TaggedValue("Name=abc12", "Name"), "");
    EXPECT_EQ(TaggedValue("[Name=abc12", "Name"), "");
    EXPECT_EQ(TaggedValue("[Name=]", "Name"), "");
    EXPECT_EQ(ErrorOf([] { TaggedValue("[Name]", "Name"); }), err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { StartsPrintable(""); }), err::InvalidCall);
    EXPECT_EQ(ErrorOf([] { PadLeft("7", 2, ""); }), err::InvalidCall);

    // A leading number is enough (" 2.5x"), "&H1" is read as a number, while "yes", "0.0" and "$1"
    // are false.
    for (const char* t : {"  true ", "TRUE", "1", "-1", " 2.5x", "&H1"})
        EXPECT_TRUE(CStr2Boolean(t)) << t;
    for (const char* t : {"0", "", "False", "yes", "0.0", "$1"})
        EXPECT_FALSE(CStr2Boolean(t)) << t;
    EXPECT_FALSE(CStr2Boolean("1E999")); // an overflow reads false, never throws
    // Only -1 is true, so 1 still counts as not true.
    EXPECT_FALSE(NotTrue(-1));
    EXPECT_TRUE(NotTrue(0));
    EXPECT_TRUE(NotTrue(1));
}

INSTANTIATE_TEST_SUITE_P(Locales, TextUtilsTable,
                         ::testing::Values(TestLocale::C, TestLocale::German),
                         ff::test::PrintTestLocale);

// Words are trimmed and compared without case; red sits in the lowest byte, so "Red" is 0x0000FF
// and "blue" 0xFF0000.
TEST(ColorWords, TableValuesRedInTheLowestByte)
{
    const struct {
        const char* word;
        std::uint32_t rgb;
    } cases[] = {
        {"BLACK", 0x000000}, {"", 0x800000},      {"  lime ", 0x008000}, {"Olive", 0x808000},
        {"MAROON", 0x000080}, {"PURPLE", 0x800080}, {"TEAL", 0x008080},  {"SILVER", 0xC0C0C0},
        {"GRAY", 0x808080},  {"blue", 0xFF0000},   {"GREEN", 0x00FF00}, {"AQUA", 0xFFFF00},
        {"Red", 0x0000FF},   {"YELLOW", 0x00FFFF}, {"WHITE", 0xFFFFFF}, {"Navy", 0x000000},
        {"FUCHSIA", 0x000000}, {"   ", 0x800000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorWordToRGB(c.word), c.rgb) << c.word;
}

namespace {
// Gives the helpers a typeName and an id, as a page node would.
struct FakeNode {
    QString id;
    QString typeName() const { return QStringLiteral("HtmlTableCell"); }
};
struct Named {
    QString Name;
};
} // namespace

TEST(ObjectNames, TypeNamesIdsAndNamedItems)
{
    const FakeNode* none = nullptr;
    auto node = std::make_shared<FakeNode>(FakeNode{" td12 "});
    // A null object is named "NOTHING" and type names come back upper-cased; CellExists needs an
    // object whose id is not blank, read from the "id" property on a QObject.
    EXPECT_EQ(UTypeName(none), "NOTHING");
    EXPECT_EQ(UTypeName(node), "HTMLTABLECELL");
    EXPECT_EQ(UobjName(node), "HTMLTABLECELL");
    EXPECT_FALSE(ObjectExists(none));
    EXPECT_TRUE(ObjectExists(node));
    EXPECT_TRUE(CellExists(node));
    EXPECT_FALSE(CellExists(std::make_shared<FakeNode>(FakeNode{"   "})));
    EXPECT_FALSE(CellExists(none));

    QObject qobj;
    EXPECT_EQ(UTypeName(&qobj), "QOBJECT");
    EXPECT_FALSE(CellExists(&qobj));
    qobj.setProperty("id", "x1");
    EXPECT_TRUE(CellExists(&qobj));

    std::vector<std::shared_ptr<Named>> list{std::make_shared<Named>(Named{"Sale Price"}),
                                             std::make_shared<Named>(Named{" Beds "})};
    // Names are compared trimmed and without case.
    EXPECT_TRUE(HasItemNamed(list, "beds"));
    EXPECT_TRUE(HasItemNamed(list, "  SALE PRICE"));
    EXPECT_FALSE(HasItemNamed(list, "Baths"));
}
