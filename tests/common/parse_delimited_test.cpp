/*
 * Tests ParseDelimited, which cuts text into Sections at a delimiter and can treat an optional
 * book-end mark as a quote. They also cover the <TAB>-style tokens that ExpandCharTokens replaces,
 * StripBookEnd and ReplaceFirst. Further checks cover refusing a second section under the same
 * key, with the message recorded by scripted dialogs, and the starting values of ColorScheme.
 */
#include "common/color_scheme.h"
#include "common/parse_delimited.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

// Collects each section's Text in order, so a parse result can be compared with a plain
// QStringList.
QStringList Texts(const Sections& s)
{
    QStringList out;
    for (const auto& section : s)
        out << section->Text;
    return out;
}

} // namespace

TEST(ParseDelimited, CutsAsCallersExpect)
{
    // A one-character string holding a double quote, used as the book-end in the quoted cases.
    const QString q = QStringLiteral("\"");
    struct Case {
        const char* what;
        QString text, delimiter, bookEnd;
        QStringList pieces;
    } cases[] = {
        {"three fields", "a,b,c", ",", "", {"a", "b", "c"}},
        {"final delimiter adds no empty piece", "a,b,c,", ",", "", {"a", "b", "c"}},
        {"empty field between two commas", "a,,c", ",", "", {"a", "", "c"}},
        {"plain fields keep their blanks", " a , b", ",", "", {" a ", " b"}},
        {"CRLF lines", "l1\r\nl2", "\r\n", "", {"l1", "l2"}},
        {"CRLF lines with a final CRLF", "l1\r\nl2\r\n", "<CRLF>", "", {"l1", "l2"}},
        {"empty text", "", ",", "", {""}},
        {"empty text, blank delimiter", "", " ", "", {}},
        {"TAB book-end cuts plainly", "a\t\"b\"\tc", "\t", "\t", {"a", "\"b\"", "c"}},
        {"comma book-end cuts plainly", "a,\"b,c\"", ",", ",", {"a", "\"b", "c\""}},
        {"quoted fields, blanks outside dropped", "  \"a\", \"b\",   \"c\",\"d\"  ", ",", q,
         {"a", "b", "c", "d"}},
        // The closing book-end goes with the separator, so the piece is trimmed
        // before it: blanks after the opening book-end stay, those before the
        // closing one go.
        {"quoted text keeps its leading blanks", "\" a \",\"b\"", ",", q, {" a", "b"}},
        {"inner quote ends the field", "\"ab\"cd\",\"e\"", ",", q, {"ab", "e"}},
        {"unquoted last field keeps the added comma", "\"a\",b", ",", q, {"a", "b,"}},
        {"unquoted field swallows up to a closing quote", "a,\"b\",c", ",", q, {"a,\"b", "c,"}},
        {"unclosed quote", "\"abc", ",", q, {"abc,"}},
        {"TAB token as delimiter", "x\ty\tz", "<TAB>", "", {"x", "y", "z"}},
        {"empty delimiter: one piece", "abc", "", "", {"abc"}},
    };
    for (const auto& c : cases) {
        auto s = ParseDelimited(c.text, c.delimiter, c.bookEnd);
        EXPECT_EQ(Texts(*s), c.pieces) << c.what;
    }
}

// With an empty delimiter and a quote book-end, each call must return and give at most one piece
// per character, plus one.
TEST(ParseDelimited, EndsForAnyBookEndWithAnEmptyDelimiter)
{
    for (const QString text : {"\"a\"\"b\"", "\"", "\"\"\"", "x\"y"}) {
        auto s = ParseDelimited(text, QString(), QStringLiteral("\""));
        EXPECT_LE(s->Count(), text.size() + 1);
    }
}

TEST(ParseDelimited, SectionsAreKeyedByPositionAndCarryTheExpandedMarks)
{
    // <TAB> and <NULL> are expanded before cutting, so the book-end becomes the NUL character,
    // which this text does not contain.
    auto s = ParseDelimited(QStringLiteral("p\tq"), QStringLiteral("<TAB>"), QStringLiteral("<NULL>"));
    ASSERT_EQ(s->Count(), 2);
    // Item takes the zero-based position as its key text, while itemnumber counts from 1.
    // itemnumber past Count throws AppError.
    EXPECT_EQ(s->Item("0"), s->itemnumber(1));
    EXPECT_EQ(s->Item("1")->Text, QStringLiteral("q"));
    EXPECT_EQ(s->itemnumber(2)->Name, QStringLiteral("1"));
    EXPECT_EQ(s->itemnumber(1)->Delimiter, QStringLiteral("\t"));
    EXPECT_EQ(s->itemnumber(1)->BookEnd, QString(QChar(0)));
    EXPECT_THROW(s->itemnumber(3), AppError);
}

// Tokens match only in upper case, and only the first occurrence of each is replaced.
TEST(ExpandCharTokens, ReplacesTheFirstOccurrenceOfEachTokenOnly)
{
    struct Case {
        QString in, out;
    } cases[] = {
        {"<TAB>a<TAB>", "\ta<TAB>"},
        {"<tab>", "<tab>"},
        {"no tokens", "no tokens"},
        {"<CRLF>x<CR>y<LF>", "\r\nx\ry\n"},
        {"<ESC><NULL>", QString(QChar(27)) + QChar(0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandCharTokens(c.in), c.out) << c.in.toStdString();
}

TEST(StripBookEnd, TakesTheTextBetweenBookEnds)
{
    // Leading blanks are dropped and the text after the opening book-end is kept. Without a
    // closing book-end, it runs to the end.
    EXPECT_EQ(StripBookEnd(QStringLiteral("   \"Name"), QStringLiteral("\"")), QStringLiteral("Name"));
    // Text after the closing book-end is dropped.
    EXPECT_EQ(StripBookEnd(QStringLiteral(" \"a\"b "), QStringLiteral("\"")), QStringLiteral("a"));
    EXPECT_EQ(StripBookEnd(QStringLiteral(" plain "), QStringLiteral("\"")), QStringLiteral("plain"));
    // ReplaceFirst changes only the first match, and the match is case-sensitive, so "B" is not
    // found in "abc".
    EXPECT_EQ(ReplaceFirst("a-b-c", "-", "+"), QStringLiteral("a+b-c"));
    EXPECT_EQ(ReplaceFirst("abc", "B", "+"), QStringLiteral("abc"));
}

TEST(Sections, SecondAddUnderTheSameKeyShowsTheMessageAndKeepsOne)
{
    // ScriptedDialogs records the messages shown, so the test can compare them.
    ScriptedDialogs dialogs;
    Sections s;
    ASSERT_TRUE(s.Add("Lot Size"));
    // "Lot Size" and "lot:size" give one key. The message names it lotsize: lower case, with
    // blanks and colons dropped.
    EXPECT_FALSE(s.Add("lot:size"));
    EXPECT_EQ(dialogs.messages(), QStringList{"Section lotsize already exists"});
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.theSection()->Name, QString()); // nothing found yet: a new empty section
}

TEST(ColorScheme, StartsPlain)
{
    ColorScheme c;
    EXPECT_EQ(c.Col, 0);
    EXPECT_TRUE(c.BGColor.isEmpty() && c.FGColor.isEmpty());
    EXPECT_FALSE(c.FontBold);
}
