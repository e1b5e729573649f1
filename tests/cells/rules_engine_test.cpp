// The rules engine over its rule names: one table of worked cases, then the
// behaviours a table cannot show (state, errors, the registration seam).

#include "cells/address_portions.h"
#include "cells/regex_replace.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "cells/text_rules.h"
#include "common/app_error.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

// One worked row: the rule's name, its type, a regular-expression pattern, two parameters, a memo
// list, the input text and the text expected back. Texts are UTF-16 literals, so characters such
// as U+00A0 reach the QString as written.
struct RuleCase {
    const char* description;
    const char* type;
    const char16_t* pattern;
    const char16_t* p1;
    const char16_t* p2;
    const char16_t* memo;
    const char16_t* input;
    const char16_t* expected;
};

// With no size given, fromUtf16 reads up to the first NUL. Names that hold NULs are therefore
// built with an explicit length further down.
QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Passes a fixed HTML fragment, leaves the sixth argument empty, and runs the rule as a DATACELL
// with a default owner. Only the row's fields vary from case to case.
QString Apply(const RuleCase& c)
{
    return ApplyRule(QStringLiteral("<td>html</td>"), S(c.input), S(c.pattern),
                     QString::fromUtf8(c.description), QString::fromUtf8(c.type), QString(),
                     S(c.p1), S(c.p2), S(c.memo), QStringLiteral("DATACELL"), RuleOwner{});
}

// SetUp resets the engine's globals before every row, so registers or memory positions written by
// one row cannot change the next. The dialogs member records any dialog a row opens.
class RuleTable : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override { ResetRulesEngineGlobals(); }
    ScriptedDialogs dialogs;
};

// Every row must also finish without showing a dialog, so each rule in the table has to work only
// from its arguments.
TEST_P(RuleTable, RewritesTheText)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(Apply(c), S(c.expected))
        << c.description << " [" << c.type << "] on '" << S(c.input).toStdString() << "'";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Memo lists hold one item per CR LF line. Removing this list from "1200 sq ft" leaves "1200 "
// with its blank. Translation lists hold "find|replace" lines applied in turn over the text so
// far: "A|B" then "B|C" turns "AB" into "BB" and then "CC". The REPLACE ZERO and SPACE rows change
// only the first hit ("100" becomes "1None0"), while CUSTOM RULE rows change the first regex
// match. The REPLACE fall-back changes every match and ignores case.
const char16_t* const kSqFtList = u"sq ft\r\nSF";

// name, type, pattern, P1, P2, memo, input, expected
const RuleCase kRuleCases[] = {
    // Blank names yield nothing, whatever the text.
    {"", "REMOVE", u"", u"", u"", u"", u"abc", u""},
    {"   ", "REMOVE", u"", u"", u"", u"", u"abc", u""},
    // Constants; the name is upper-cased before it is tested.
    {"prompt is equal to x", "FUNCTION", u"", u"Price", u"", u"", u"ignored", u"Price"},
    {"MATCH FIELD NUMBER", "FUNCTION", u"", u"<TAB>", u"", u"", u"ignored", u"\t"},
    {"CLEAR RESULTS", "FUNCTION", u"", u"", u"", u"", u"abc", u""},
    {"CLEAR RESULTS OF THE LIST", "FUNCTION", u"", u"", u"", u"", u"abc", u""},
    {"USE ALIAS", "FUNCTION", u"", u"", u"", u"", u"abc", u""},
    // Lists.
    {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", "FUNCTION", u"", u"", u"", kSqFtList, u"1200 sq ft", u"1200 "},
    {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", "FUNCTION", u"", u"", u"", kSqFtList, u"1200", u"1200"},
    {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", "FUNCTION", u"", u"", u"", u"", u"1200", u"1200"},
    {"STANDARD HEAT AIR TRANSLATION TABLE", "FUNCTION", u"", u"", u"", u"", u"Heat Pump", u"EHP"},
    {"STANDARD HEAT AIR TRANSLATION TABLE", "FUNCTION", u"", u"", u"", u"", u"heat pump", u"heat pump"},
    {"STANDARD HEAT AIR TRANSLATION TABLE", "FUNCTION", u"", u"", u"", u"", u"Electric", u" "},
    {"TRANSLATE CHARACTERS FROM A LIST", "FUNCTION", u"", u"", u"", u"A|B\r\nB|C", u"A", u"B"},
    {"TRANSLATE CHARACTERS FROM A LIST", "FUNCTION", u"", u"", u"", u"A|B\r\nB|C", u"AB", u"CC"},
    {"TRANSLATE CHARACTERS FROM A LIST", "FUNCTION", u"", u"", u"", u"Oak", u"12 Oak", u"12 Oak"},
    // Only a find text of blanks is skipped; a tab or a line break is translated.
    {"TRANSLATE CHARACTERS FROM A LIST", "FUNCTION", u"", u"", u"", u"\t|, \r\n |-", u"Beds\t3 2", u"Beds, 3 2"},
    {"TRANSLATE CHARACTERS FROM A LIST", "FUNCTION", u"", u"", u"", u"\n|; ", u"3 Beds\n2 Baths", u"3 Beds; 2 Baths"},
    // Cuts at separators.
    {"REMOVE RIGHT OF CHARACTER(S)", "FUNCTION", u"", u":", u"", u"", u"Beds: 3", u"Beds"},
    {"REMOVE RIGHT OF CHARACTER(S)", "FUNCTION", u"", u"#", u"", u"", u"Beds: 3", u"Beds: 3"},
    {"REMOVE LEFT OF CHARACTER(S)", "FUNCTION", u"", u": ", u"", u"", u"Sale Price: 250,000", u"250,000"},
    {"EXTRACT BETWEEN TWO WORDS", "FUNCTION", u"", u"Beds:", u"Baths", u"", u"Beds: 3 Baths: 2", u" 3 "},
    {"REMOVE ADDRESS NUMBER", "FUNCTION", u"", u"", u"", u"", u"123 Main St", u"Main St"},
    {"REMOVE ADDRESS NUMBER", "FUNCTION", u"", u"", u"", u"", u"Main St", u""},
    {"REMOVE ADDRESS NUMBER", "FUNCTION", u"", u"", u"", u"", u"123", u"123"},
    {"REMOVE ADDRESS NUMBER", "FUNCTION", u"", u"", u"", u"", u" 123 Main", u""},
    {"REMOVE ADDRESS NAME", "FUNCTION", u"", u"", u"", u"", u"123 Main St", u"123"},
    {"REMOVE ADDRESS NAME", "FUNCTION", u"", u"", u"", u"", u"Main St", u""},
    // Case and added characters.
    {"UPPERCASE", "FUNCTION", u"", u"", u"", u"", u"Main St", u"MAIN ST"},
    {"LOWERCASE", "FUNCTION", u"", u"", u"", u"", u"Main St", u"main st"},
    {"PROPERCASE", "FUNCTION", u"", u"", u"", u"", u"JOHN MCDONALD", u"John Mcdonald"},
    {"PROPERCASE", "FUNCTION", u"", u"", u"", u"", u"ann smith-jones", u"Ann Smith-jones"},
    {"PROPERCASE", "FUNCTION", u"", u"", u"", u"", u"(main st)", u"(main St)"},
    {"PROPERCASE", "FUNCTION", u"", u"", u"", u"", u"1st ave", u"1st Ave"},
    {"APPEND CHARACTER(S)", "FUNCTION", u"", u" sq ft", u"", u"", u"1200", u"1200 sq ft"},
    {"PREFIX CHARACTER(S)", "FUNCTION", u"", u"$", u"", u"", u"1200", u"$1200"},
    // Regular-expression replacements: custom rules change the first match.
    {"CUSTOM RULE REMOVE", "FUNCTION", u"", u"[$,]", u"", u"", u"$1,250", u"1,250"},
    {"CUSTOM RULE REPLACE", "FUNCTION", u"", u"(\\d+) sq", u"$1", u"", u"1200 sq ft", u"1200 ft"},
    {"CUSTOM RULE REPLACE", "FUNCTION", u"", u"(\\d+) SQ", u"[$&|$$|$2]", u"", u"1200 sq ft", u"[1200 sq|$|$2] ft"},
    {"REPLACE ZERO TO NONE", "FUNCTION", u"", u"", u"", u"", u"0", u"None"},
    {"REPLACE ZERO TO NONE", "FUNCTION", u"", u"", u"", u"", u"100", u"1None0"},
    {"REPLACE ZERO TO SPACE", "FUNCTION", u"", u"", u"", u"", u"1,000", u"1, 00"},
    {"REPLACE ZERO TO NULL", "FUNCTION", u"", u"", u"", u"", u"0", u" "},
    {"REPLACE ZERO TO NULL", "FUNCTION", u"", u"", u"", u"", u"1,000", u"1, 00"},
    {"REPLACE NONE TO ZERO", "FUNCTION", u"", u"", u"", u"", u"NONE", u"0"},
    {"REPLACE SPACE TO ZERO", "FUNCTION", u"", u"", u"", u"", u"1 2 3", u"102 3"},
    {"REPLACE NUMBERS TO TEXT", "FUNCTION", u"", u"", u"", u"", u"10", u"OneZero"},
    {"REPLACE NUMBERS TO TEXT", "FUNCTION", u"", u"", u"", u"", u"11", u"OneOne"},
    {"REPLACE TEXT TO NUMBERS", "FUNCTION", u"", u"", u"", u"", u"one or TWO", u"1 or 2"},
    {"REPLACE TEXT TO NUMBERS", "FUNCTION", u"", u"", u"", u"", u"None", u"None"},
    {"REPLACE UNPRINTABLE CHARACTERS TO SPACES", "FUNCTION", u"", u"", u"", u"", u"a\u00A0b\u00A0c", u"a b c"},
    // Address portions.
    {"ADDRESS PORTION", "FUNCTION", u"", u"", u"", u"", u"123 Main St, Springfield, IL 62704", u"123 Main St,"},
    {"CITY PORTION", "FUNCTION", u"", u"", u"", u"", u"123 Main St, Springfield, IL 62704", u"Springfield"},
    {"STATE PORTION", "FUNCTION", u"", u"", u"", u"", u"123 Main St, Springfield, IL 62704", u"IL"},
    {"ZIP PORTION", "FUNCTION", u"", u"", u"", u"", u"123 Main St, Springfield, IL 62704-1234 Sangamon", u"62704-1234"},
    {"COUNTY PORTION", "FUNCTION", u"", u"", u"", u"", u"123 Main St, Springfield, IL 62704-1234 Sangamon", u"Sangamon"},
    // The fall-back: pattern and rule type.
    {"REMOVE SPECIFIED CHARACTER(S)", "REMOVE", u"", u"$,", u"", u"", u"$1,250", u"1250"},
    {"REMOVE SPECIFIED CHARACTER(S)", "FUNCTION", u"", u"$,", u"", u"", u"$1,250", u""},
    {"REMOVE SPECIFIED CHARACTER(S)", "FUNCTION", u"", u"$,", u"", u"", u"1250", u"1250"},
    {"REMOVE SPECIFIED CHARACTER(S)", "REMOVE", u"", u"", u"", u"", u"1250", u"1250"},
    {"SOMETHING ELSE", "APPEND", u".", u"!", u"", u"", u"Oak", u"Oak!"},
    {"SOMETHING ELSE", "APPEND", u".", u"!", u"", u"", u"", u""},
    {"SOMETHING ELSE", "REMOVE", u"", u"", u"", u"", u"Oak", u"Oak"},
    {"SOMETHING ELSE", "FUNCTION", u"", u"", u"", u"", u"Oak", u""},
    {"SOMETHING ELSE", "FUNCTION", u"xyz", u"", u"", u"", u"Oak", u"Oak"},
    {"SOMETHING ELSE", "remove", u"oak", u"", u"", u"", u"Oak", u""},
    {"SOMETHING ELSE", "REPLACE", u"[0-9]", u"#", u"", u"", u"12 Oak", u"## Oak"},
    {"SOMETHING ELSE", "REPLACE", u"(\\d+) sq", u"$1", u"", u"", u"1200 SQ ft 9 sq", u"1200 ft 9"},
    {"REMOVE BOTH LEADING AND TRAILING SPACES", "REMOVE", u"^[ \\t]+|[ \\t]+$", u"", u"", u"", u" \ta b \t", u"a b"},
    {"REMOVE ALL UNPRINTABLE CHARACTERS", "REMOVE", u"\\xA0", u"", u"", u"", u"a\u00A0b\u00A0\t", u"ab\t"},
    // "$" is the very end of the text, not the place before a final line feed.
    {"REMOVE BOTH LEADING AND TRAILING SPACES", "REMOVE", u"^[ \\t]+|[ \\t]+$", u"", u"", u"", u"a \n", u"a \n"},
    {"SOMETHING ELSE", "REMOVE", u"0$", u"", u"", u"", u"10\n", u"10\n"},
    {"SOMETHING ELSE", "REMOVE", u"0$", u"", u"", u"", u"10", u"1"},
    {"SOMETHING ELSE", "REPLACE", u" sq\\.? ?ft\\.?$", u" SF", u"", u"", u"1200 sq. ft.", u"1200 SF"},
};

// Test names may hold only letters, digits and underscores. The name therefore keeps only ASCII
// alphanumerics, prefixed with the row index, so repeated descriptions stay unique. The two blank
// names become "0_" and "1_". The cast to unsigned char keeps isalnum defined for bytes above 127.
std::string CaseName(const ::testing::TestParamInfo<RuleCase>& info)
{
    std::string name;
    for (const char* p = info.param.description; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Names, RuleTable, ::testing::ValuesIn(kRuleCases), CaseName);

// The five portions ParseAddress is expected to cut from one text, each compared exactly.
struct AddressCase {
    const char16_t* text;
    const char16_t* address;
    const char16_t* city;
    const char16_t* state;
    const char16_t* zip;
    const char16_t* county;
};

// ParseAddress keeps the separators around a portion: "123 Main St," keeps its comma and "
// Springfield" its leading blank. The CITY PORTION rule in the table returns the city trimmed. A
// spelled-out state, a postal code that is not a ZIP, a code outside the list, a text with no
// commas or one ending in a comma all leave the portions shown as empty.
TEST(ParseAddress, CutsEveryPortion)
{
    const AddressCase cases[] = {
        {u"123 Main St, Springfield, IL 62704", u"123 Main St,", u" Springfield", u"IL", u"62704", u""},
        {u"123 Main St, Springfield, IL 62704-1234 Sangamon", u"123 Main St,", u" Springfield", u"IL", u"62704-1234", u" Sangamon"},
        {u"123 Main St. Springfield, IL", u"123 Main St.", u" Springfield", u"IL", u"", u""},
        {u"45 Oak Lane Springfield, il 62704", u"45 Oak Lane ", u"Springfield", u"il", u"62704", u""},
        {u"Springfield, IL 62704", u"", u"", u"IL", u"62704", u""},
        {u"Unit 5, 123 Main St, Springfield, IL 62704", u"Unit 5, 123 Main St,", u" Springfield", u"IL", u"62704", u""},
        {u"Springfield, IL62704", u"", u"", u"IL", u"62704", u""},
        // A state written out is not its code's letters, but the street and
        // city before it are read as usual.
        {u"Springfield, Illinois 62704", u"", u"", u"", u"", u""},
        {u"123 Main St, Springfield, Illinois 62704", u"123 Main St,", u" Springfield", u"", u"", u""},
        {u"350 Fifth Ave, New York, NEW YORK 10118", u"350 Fifth Ave,", u" New York", u"", u"", u""},
        {u"12 Elm Rd. Albany, New York", u"12 Elm Rd.", u" Albany", u"", u"", u""},
        {u"123 Main St, Springfield, Iowa 50001", u"", u"", u"", u"", u""},
        {u"Toronto, ON M5V 2T6", u"", u"", u"", u"", u""},
        {u"San Juan, PR 00901", u"", u"", u"", u"", u""},
        {u"123 Main St Springfield IL", u"", u"", u"", u"", u""},
        {u"123 Main St, Springfield,", u"", u"", u"", u"", u""},
        {u"", u"", u"", u"", u"", u""},
    };
    for (const AddressCase& c : cases) {
        const AddressParts p = ParseAddress(S(c.text));
        // Labels any failing portion check with the address text being parsed.
        SCOPED_TRACE(S(c.text).toStdString());
        EXPECT_EQ(p.ADDRESS, S(c.address));
        EXPECT_EQ(p.CITY, S(c.city));
        EXPECT_EQ(p.STATE, S(c.state));
        EXPECT_EQ(p.ZIP, S(c.zip));
        EXPECT_EQ(p.COUNTY, S(c.county));
    }
}

// IsStateCode ignores case and surrounding blanks. PR is not in its list, which is why the San
// Juan address above gives no portions. LastCharPos counts from 1 and uses 0 for "not found": in
// "a,b,c" the last comma is the fourth character.
TEST(ParseAddress, StateCodesAreTheFiftyStatesAndDc)
{
    EXPECT_TRUE(IsStateCode(QStringLiteral("dc")));
    EXPECT_TRUE(IsStateCode(QStringLiteral(" wy ")));
    EXPECT_FALSE(IsStateCode(QStringLiteral("PR")));
    EXPECT_EQ(StateAtStart(QStringLiteral(" IL")), QString());
    EXPECT_EQ(LastCharPos(QStringLiteral("a,b,c"), u','), 4);
    EXPECT_EQ(LastCharPos(QStringLiteral("abc"), u','), 0);
}

// "(1)2(x)?" matches "12" in "ab12cd" at offset 2, with group 1 = "1" and group 2 unmatched. "$`"
// and "$'" are the "ab" before and the "cd" after. A reference to a group the pattern lacks falls
// back to a shorter number plus digits, or stays literal.
TEST(RegexReplacement, ExpandsDollarReferencesLikeTheLayoutsExpect)
{
    ScriptedDialogs dialogs;
    const QString t = QStringLiteral("ab12cd");
    const struct {
        const char16_t* replacement;
        const char16_t* expected;
    } cases[] = {
        {u"<$1>", u"ab<1>cd"},          // group 1
        {u"<$12>", u"ab<12>cd"},         // no group 12: group 1 then "2"
        {u"<$&>", u"ab<12>cd"},          // the whole match
        {u"<$`|$'>", u"ab<ab|cd>cd"},    // before and after the match
        {u"<$$1>", u"ab<$1>cd"},         // "$$" is one dollar
        {u"<$3$>", u"ab<$3$>cd"},        // no such group, trailing "$": as written
        {u"<$2>", u"ab<>cd"},            // a group that took no part
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegExReplaceFirst(t, QStringLiteral("(1)2(x)?"), S(c.replacement)), S(c.expected))
            << S(c.replacement).toStdString();
    // Empty matches are replaced at every position, and global replacement
    // does not rescan what it put in.
    EXPECT_EQ(RegExReplaceAll(QStringLiteral("ab"), QString(), QStringLiteral("-")), QStringLiteral("-a-b-"));
    // Scanning resumes after each inserted "aa", so the two original "a"s are each doubled once
    // and nothing loops.
    EXPECT_EQ(RegExReplaceAll(QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaa"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// "$" anchors only where it is one: not escaped, quoted or in a class.
TEST(RegexReplacement, DollarMatchesOnlyAtTheVeryEnd)
{
    // Each pattern's hits are replaced by "#". "\s" also takes the final line feed, so "a \t\n"
    // loses all three trailing characters. A "$" inside a class, escaped, or quoted by \Q (with or
    // without \E) is a literal dollar. In "[[:digit:]$]$" only the final "$" anchors, so just the
    // closing "1" is hit.
    ScriptedDialogs dialogs;
    const struct {
        const char16_t* pattern;
        const char16_t* text;
        const char16_t* expected; // every match replaced by "#"
    } cases[] = {
        {u"b$", u"ab\n", u"ab\n"},
        {u"b$", u"ab", u"a#"},
        {u"\\s+$", u"a \t\n", u"a#"},
        {u"(b|c)$", u"ab\nac", u"ab\na#"},
        {u"\\$", u"$5$", u"#5#"},
        {u"[$]", u"$5\n", u"#5\n"},
        {u"[]$]", u"a]$", u"a##"},
        {u"[^]$]", u"a]$", u"#]$"},
        {u"[[:digit:]$]$", u"a$1", u"a$#"},
        {u"\\Q$\\E5", u"$5", u"#"},
        {u"x\\Q$", u"x$", u"#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(S(c.pattern).toStdString());
        EXPECT_EQ(RegExReplaceAll(S(c.text), S(c.pattern), QStringLiteral("#")), S(c.expected));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// "*" repeats nothing and "(unclosed" lacks a ")". Both leave their text unchanged, and each
// message quotes its pattern. The two custom calls share the pattern "*" but give only one
// message, so each bad pattern is reported once per pass.
TEST(RegexReplacement, InvalidPatternLeavesTheTextAndIsReportedOncePerPass)
{
    ScriptedDialogs dialogs;
    ResetRulesEngineGlobals();
    auto custom = [](const QString& text) {
        return ApplyRule(QString(), text, QString(), QStringLiteral("CUSTOM RULE REPLACE"),
                         QStringLiteral("FUNCTION"), QString(), QStringLiteral("*"),
                         QStringLiteral("x"), QString(), QStringLiteral("DATACELL"), RuleOwner{});
    };
    auto fallback = [](const QString& text) {
        return ApplyRule(QString(), text, QStringLiteral("(unclosed"), QStringLiteral("MY RULE"),
                         QStringLiteral("REPLACE"), QString(), QStringLiteral("x"), QString(),
                         QString(), QStringLiteral("DATACELL"), RuleOwner{});
    };
    EXPECT_EQ(custom(QStringLiteral("a*b")), QStringLiteral("a*b"));
    EXPECT_EQ(custom(QStringLiteral("c")), QStringLiteral("c"));
    EXPECT_EQ(fallback(QStringLiteral("(unclosed")), QStringLiteral("(unclosed"));
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("\"*\"")));
    EXPECT_TRUE(dialogs.messages()[1].contains(QStringLiteral("\"(unclosed\"")));

    // A new pass forgets which patterns were reported, so the same "*" raises a third message.
    BeginRulesPass();
    EXPECT_EQ(custom(QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(dialogs.messages().size(), 3);
}

// MemoryPosition returns an assignable slot for indexes 0 to 100, stored in gMemoryPositions. 101
// and -1 throw AppError number 9. ResetRulesEngineGlobals empties both register A and the
// positions.
TEST(RulesEngine, MemoryPositionsOutsideTheRangeRaiseError9)
{
    ResetRulesEngineGlobals();
    MemoryPosition(0) = QStringLiteral("zero");
    MemoryPosition(100) = QStringLiteral("hundred");
    EXPECT_EQ(gMemoryPositions[0], QStringLiteral("zero"));
    try {
        MemoryPosition(101);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_THROW(MemoryPosition(-1), AppError);
    gRegisterA = QStringLiteral("a");
    ResetRulesEngineGlobals();
    EXPECT_TRUE(gRegisterA.isEmpty());
    EXPECT_TRUE(gMemoryPositions[100].isEmpty());
}

// " \0 \0" is built with its length 4, since S would stop at the first NUL. Blanks and NULs
// together still count as a blank name, which yields an empty result.
TEST(RuleDispatch, FirstFittingNameInTheOrderDecides)
{
    // A name of blanks and NULs is blank.
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("abc"), QString(), QString::fromUtf16(u" \0 \0", 4),
                        QStringLiteral("REMOVE"), QString(), QString(), QString(), QString(),
                        QStringLiteral("DATACELL"), RuleOwner{}),
              QString());
    // NULs are removed after trimming, so "X \0" becomes "X ": the
    // equality tests of the case and replace names compare that as it is,
    // the other equality tests trim it once more.
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("ab"), QString(), QString::fromUtf16(u"uppercase \0", 11),
                        QStringLiteral("FUNCTION"), QString(), QString(), QString(), QString(),
                        QStringLiteral("DATACELL"), RuleOwner{}),
              QString());
    // The length 20 counts the 19 characters of "match field number " plus the NUL. After the
    // second trim the name equals MATCH FIELD NUMBER, which returns P1.
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("ab"), QString(), QString::fromUtf16(u"match field number \0", 20),
                        QStringLiteral("FUNCTION"), QString(), QStringLiteral("p1"), QString(), QString(),
                        QStringLiteral("DATACELL"), RuleOwner{}),
              QStringLiteral("p1"));
    // "TRANSLATE CHARACTERS FROM A LIST" holds "TRANSLATE CHARACTERS" (an
    // equals test later in the order) but the contains test 23 comes first.
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("A"), QString(),
                        QStringLiteral("TRANSLATE CHARACTERS FROM A LIST"), QStringLiteral("FUNCTION"),
                        QString(), QString(), QString(), QStringLiteral("A|Z"),
                        QStringLiteral("DATACELL"), RuleOwner{}),
              QStringLiteral("Z"));
    // Equality tests are exact: a longer name falls back to the pattern.
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("ab"), QString(), QStringLiteral("UPPERCASE NOW"),
                        QStringLiteral("FUNCTION"), QString(), QString(), QString(), QString(),
                        QStringLiteral("DATACELL"), RuleOwner{}),
              QString());
}

// Handlers are attached to a test's entry by number or by phrase. Entry 85's handler runs once for
// "MATCH LEFT CHARACTERS" and sees the kind and the owner passed in. Because it declines, the
// REMOVE fall-back strips "y" from "xy".
TEST(RuleDispatch, FamiliesPlugInByNameOrNumberAndMayPassOn)
{
    ScriptedDialogs dialogs;
    int calls = 0;
    QString seenKind;
    RuleOwner seenCell;
    // A handler that declines (returns nullopt) lets the testing go on.
    RegisterRule(85, [&](RuleCall& c) -> std::optional<QString> {
        ++calls;
        seenKind = c.kind;
        seenCell = c.cell;
        return std::nullopt;
    });
    RegisterRule("RECALL A", [](RuleCall&) -> std::optional<QString> { return gRegisterA; });
    gRegisterA = QStringLiteral("kept");
    RuleOwner cell;
    cell.Data = QStringLiteral("captured");
    cell.Index = QStringLiteral("7");
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("xy"), QStringLiteral("y"),
                        QStringLiteral("MATCH LEFT CHARACTERS"), QStringLiteral("REMOVE"), QString(),
                        QStringLiteral("abc"), QString(), QString(), QStringLiteral("ORVCELL"), cell),
              QStringLiteral("x"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenKind, QStringLiteral("ORVCELL"));
    EXPECT_EQ(seenCell.Data, QStringLiteral("captured"));
    // The name is upper-cased before it is tested, so "recall a" reaches the RECALL A handler,
    // which returns the register's value.
    EXPECT_EQ(ApplyRule(QString(), QStringLiteral("t"), QString(), QStringLiteral("recall a"),
                        QStringLiteral("FUNCTION"), QString(), QString(), QString(), QString(),
                        QStringLiteral("DATACELL"), RuleOwner{}),
              QStringLiteral("kept"));

    // RegisterRule throws logic_error for a phrase not in the order, for the APPEND CHILD phrase,
    // and for number 116, one past the 115 entries.
    EXPECT_THROW(RegisterRule("NO SUCH RULE", [](RuleCall&) { return std::optional<QString>(); }),
                 std::logic_error);
    EXPECT_THROW(RegisterRule("APPEND CHILD # (DATA RELATIONSHIPS)",
                              [](RuleCall&) { return std::optional<QString>(); }),
                 std::logic_error);
    EXPECT_THROW(RegisterRule(116, [](RuleCall&) { return std::optional<QString>(); }),
                 std::logic_error);
    // The handlers capture this test's locals by reference, so they are removed before those
    // locals go out of scope. The globals are then reset for later tests.
    ResetRuleHandlers();
    ResetRulesEngineGlobals();
}

// A name counts as text-only when no entry it fits reads or writes anything else. Since several
// contains tests can fit one name, "PROPERCASE CLOSEST TEXT" is not text-only, while "PROPERCASE
// USE ALIAS" still is.
TEST(RuleDispatch, WhetherANameReadsOnlyItsText)
{
    const struct {
        const char* name;
        bool textOnly;
    } cases[] = {
        {"UPPERCASE", true},
        {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", true},
        {"REPLACE ZERO TO NONE", true},
        {"ADD BY NUMBER", true},
        {"MY OWN PATTERN RULE", true}, // fits no name: the pattern fall-back
        {"CLOSEST TEXT", false},       // reads the cell's block
        {"STORE A", false},            // writes a register
        {"TODAYS DATE", false},        // reads the clock
        {"ADD BY FIELD", false},       // reads another prompt's field
        {"REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)", false},
        // Contains tests: one name can fit several entries, and all count.
        {"PROPERCASE CLOSEST TEXT", false},
        {"PROPERCASE USE ALIAS", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleReadsOnlyText(QString::fromLatin1(c.name)), c.textOnly) << c.name;

    // Attaching a handler moves the generation on and says what it reads.
    const std::uint64_t before = RuleHandlersGeneration();
    RegisterRule("STORE A", [](RuleCall& c) -> std::optional<QString> { return c.text; }, RuleReads::TextOnly);
    EXPECT_GT(RuleHandlersGeneration(), before);
    EXPECT_TRUE(RuleReadsOnlyText(QStringLiteral("STORE A")));
    ResetRuleHandlers();
    EXPECT_FALSE(RuleReadsOnlyText(QStringLiteral("STORE A")));
}

// Entry i sits at index i-1. Index 22 is test 23, the contains test placed before the TRANSLATE
// CHARACTERS equality. Entries 84 and 89 share one phrase, compared by content through string_view
// rather than by pointer.
TEST(RuleDispatch, TheOrderListsEveryNameOnceInItsPlace)
{
    const std::vector<RuleTestEntry>& order = RuleTestOrder();
    ASSERT_EQ(order.size(), 115u);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i].number, int(i + 1));
    EXPECT_STREQ(order[22].phrase, "TRANSLATE CHARACTERS FROM A LIST");
    EXPECT_EQ(order[83].phrase, std::string_view(order[88].phrase));
}

// gInputCancelled is global, so it is cleared before the first entry. A typed "#" is joined to the
// prompt with "|". A cancelled entry gives an empty result and sets the flag. The dialog is asked
// with the text checked at the end.
TEST(InputCharacterPair, JoinsTheEntryOrReportsTheCancel)
{
    ScriptedDialogs dialogs;
    gInputCancelled = false;
    dialogs.typeIn(QStringLiteral("#"));
    EXPECT_EQ(InputCharacterPair(QStringLiteral("DATA FOLLOWS THIS CHARACTER")),
              QStringLiteral("DATA FOLLOWS THIS CHARACTER|#"));
    EXPECT_FALSE(gInputCancelled);
    dialogs.typeIn(std::nullopt);
    EXPECT_EQ(InputCharacterPair(QStringLiteral("X")), QString());
    EXPECT_TRUE(gInputCancelled);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Type in the characters"));
}

} // namespace
