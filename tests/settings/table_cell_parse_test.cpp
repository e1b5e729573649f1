// Reading a table cell's tag text into its record, and that the reading
// ends for every text.
#include "settings/html_table_data.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace ff {
namespace {

// One row of the parameter table: the test's name suffix, the tag text given to ParseString, and
// the Align, BGColor and Data it should leave, all as UTF-8, where "" means the field stays empty.
struct ParseCase {
    const char* name;
    const char* text;
    const char* align;
    const char* bgColor;
    const char* data;
};

// Google Test prints a failing row with this; it shows only the quoted input text, so the row can
// be found by what was read.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseStringCases : public ::testing::TestWithParam<ParseCase> {};

// Each row reads into a fresh HTMLTableData, so no field can carry over from an earlier row.
TEST_P(ParseStringCases, SetsAlignColourAndCellText)
{
    const ParseCase& c = GetParam();
    HTMLTableData cell;
    cell.ParseString(QString::fromUtf8(c.text));
    EXPECT_EQ(cell.Align, QString::fromUtf8(c.align));
    EXPECT_EQ(cell.BGColor, QString::fromUtf8(c.bgColor));
    EXPECT_EQ(cell.Data, QString::fromUtf8(c.data));
}

// The last argument makes each row's name its test name, so the names must be unique and made only
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseStringCases,
    ::testing::Values(
        ParseCase{"AlignAndColourThenBoldText", "align=center bgcolor=#FFFFFF><b>Sale Price</b>",
                  "center", "#FFFFFF", "Sale Price"},
        // An unknown word stops the reading; the text is still taken.
        ParseCase{"UnknownWordEndsTheAttributes", "valign=top align=center>3 Beds", "", "", "3 Beds"},
        // "l" is first found inside "align": the cut falls there.
        ParseCase{"ValueFoundEarlierCutsThere", "align=l>x", "l", "", "x"},
        ParseCase{"PlainTextIsTheDataWhole", "  1,850 sq ft ", "", "", "  1,850 sq ft "},
        ParseCase{"EmptyText", "", "", "", ""},
        ParseCase{"TagNameStillInFront", "TD align=center>x", "", "", "x"},
        ParseCase{"WordsInAnyCaseValuesKeepTheirs", " ALIGN = Right >Total", "Right", "", "Total"},
        ParseCase{"QuotesKept", "align=\"center\">x", "\"center\"", "", "x"},
        ParseCase{"FontWordsSetNothing", "font size=2 face=Arial align=left>Beds", "left", "", "Beds"},
        ParseCase{"BoldWordPassedOver", "b=1 bgcolor=red>Taxes", "", "red", "Taxes"},
        ParseCase{"EmptyValueMovesOn", "align=>x", "", "", "x"},
        ParseCase{"BlankValueMovesOn", "bgcolor= >x", "", "", "x"},
        ParseCase{"LeadingCloseOfTheTagDropped", "><i>Pool</i>", "", "", "Pool"},
        ParseCase{"AttributeWordAlone", "align", "align", "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Leading blanks are passed over and the word stops at a blank or '>': "  #FFFFFF  >rest" gives
// "#FFFFFF", while a text that starts with '>' or holds only blanks gives "".
TEST(ReturnHtmlchars, FirstWordUpToCloseOrBlank)
{
    EXPECT_EQ(HTMLTableData::ReturnHtmlchars("  #FFFFFF  >rest"), "#FFFFFF");
    EXPECT_EQ(HTMLTableData::ReturnHtmlchars("center>x"), "center");
    EXPECT_EQ(HTMLTableData::ReturnHtmlchars(">x"), "");
    EXPECT_EQ(HTMLTableData::ReturnHtmlchars("   "), "");
}

TEST(ParseString, OtherPropertiesChangeOnlyThroughTheirOwnSetters)
{
    // VAlign, FGColor and Index are set first and checked afterwards, so the test fails if reading
    // "align=center>x" touches any of them.
    HTMLTableData cell;
    cell.VAlign = "top";
    cell.FGColor.Let(QStringLiteral("Red"));
    cell.Index = 4;
    cell.ParseString("align=center>x");
    EXPECT_EQ(cell.VAlign, "top");
    EXPECT_EQ(cell.FGColor.value().toString(), "Red");
    EXPECT_EQ(cell.Index, 4);
}

// Texts built from the pieces a tag's text is made of, in any order: the
// reading must end for each, and what it sets must come from the text.
TEST(ParseString, EndsForEveryTextOfARandomRun)
{
    // "=" and ">" are listed twice, so they are drawn twice as often as the other pieces; partial
    // words like "b" and "font" and value bits like "l" sit next to the full attribute words.
    const char* pieces[] = {"align", "ALIGN", "bgcolor", "b", "B", "font size", "face", "font",
                            "FONT", "=", "=", ">", ">", "<", " ", "  ", "x", "l", "center",
                            "#FFFFFF", "\"", "td", "/", "e"};
    // A fixed seed gives the same 100000 texts on every run, so a failure repeats with the text
    // the assertion prints.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
    // Zero pieces can be drawn, so the empty text is among those read.
    std::uniform_int_distribution<int> length(0, 12);
    // A reading that never ends is not reported as a failure; the test then simply does not
    // finish.
    for (int run = 0; run < 100000; ++run) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += QLatin1String(pieces[piece(random)]);
        HTMLTableData cell;
        cell.ParseString(text);
        // Data must be a piece of the input, so the reading adds no text of its own; an empty Data
        // always passes, since every QString contains "".
        ASSERT_TRUE(text.contains(cell.Data)) << text.toStdString();
        // A value is cut at a blank or '>', so neither may remain in a value that was taken.
        ASSERT_FALSE(cell.Align.contains(u' ') || cell.Align.contains(u'>')) << text.toStdString();
        ASSERT_FALSE(cell.BGColor.contains(u' ') || cell.BGColor.contains(u'>')) << text.toStdString();
    }
}

TEST(AnyValue, HoldsAValueCopyOrAnObjectReference)
{
    // A new table's Align holds nothing until Let or Set gives it something.
    HTMLTable table;
    EXPECT_TRUE(table.Align.isEmpty());
    table.Align.Let(QStringLiteral("center"));
    EXPECT_EQ(table.Align.value().toString(), "center");
    auto object = std::make_shared<QObject>();
    // Set replaces the held value with an object, after which value() is invalid; a later Let
    // holds a value again and drops the object.
    table.Align.Set(object);
    EXPECT_TRUE(table.Align.holdsObject());
    EXPECT_EQ(table.Align.object().get(), object.get());
    EXPECT_FALSE(table.Align.value().isValid());
    table.Align.Let(3);
    EXPECT_FALSE(table.Align.holdsObject());
    EXPECT_EQ(table.Align.value().toInt(), 3);
}

} // namespace
} // namespace ff
