// The arithmetic, register, memory and date rules through the engine, with
// other prompts' fields, under the C and a German locale.

#include "cells/cell_globals.h"
#include "cells/date_rules.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "common/app_error.h"
#include "common/clock.h"
#include "common/error_handling.h"
#include "support/locale_guard.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::PerLocaleTest;
using ff::test::ScriptedDialogs;
using ff::test::TestLocale;

namespace {

// One table row: the rule's name, the text it applies to, P1 and P2, and the expected result; an
// empty parameter means none is given.
struct RuleCase {
    const char* rule;
    const char* text;
    const char* p1;
    const char* p2;
    const char* want;
};

// Registers: A "10", B "4". Memory: 1 "10", 2 "4", 5 "1", 6 "2", 3 and 4
// empty. Fields (data cells of prompts, see the fixture).
const RuleCase kArithmetic[] = {
    {"MULTIPLY BY NUMBER", "$1,250", "2", "", "2500"},
    {"MULTIPLY BY NUMBER", "100000000", "100000000", "", "1E+16"},
    {"ADD BY NUMBER", "", "", "", "0"},
    {"SUBTRACT BY NUMBER", "10", "4", "", "6"},
    {"DIVIDE BY A NUMBER", "10", "4", "", "2.5"},
    {"DIVIDE BY A NUMBER", "1", "2", "", "0.5"},      // rule results keep their "0"
    {"DIVIDE BY A NUMBER", "1", "3", "", "0.333333333333333"},
    {"DIVIDE BY A NUMBER", "10", "0", "", ""},        // zero divisor
    {"DIVIDE BY A NUMBER", "10", "n/a", "", ""},
    {"MULTIPLY BY FIELD", "$1,250", "TEN", "", "0"},  // raw leading numbers
    {"MULTIPLY BY FIELD", "3", "TEN", "", "30"},
    {"DIVIDE BY FIELD", "10", "FOUR", "", "2.5"},
    {"DIVIDE BY FIELD", "10", "ZERO", "", ""},
    {"DIVIDE BY FIELD", "10", "EMPTY", "", ""},
    {"DIVIDE BY FIELD", "10", "DOLLARS", "", ""},     // "$100" reads 0 raw
    {"DIVIDE BY FIELD", "10", "NOSUCHPROMPT", "", ""},
    {"SUBTRACT BY FIELD", "10", "FOUR", "", "6"},
    {"ADD BY FIELD", "$10", "FOUR", "", "14"},
    {"ADD BY FIELD", "10", "DOUBLED", "", "50"},      // the field's own rules run
    {"FIELD MULTIPLY BY FIELD", "ignored", "TEN", "FOUR", "40"},
    {"FIELD DIVIDE BY FIELD", "", "TEN", "FOUR", "2.5"},
    {"FIELD DIVIDE BY FIELD", "", "TEN", "ZERO", ""},
    {"FIELD SUBTRACT BY FIELD", "", "TEN", "FOUR", "6"},
    {"FIELD ADD BY FIELD", "", "TEN", "FOUR", "14"},
    {"INVERT SIGN", "5", "", "", "-5"},
    {"INVERT SIGN", "-5", "", "", "5"},
    {"INVERT SIGN", "$5", "", "", "5"},
    {"INVERT NUMBER", "4", "", "", "0.25"},
    {"INVERT NUMBER", "0", "", "", ""},
    {"ABSOLUTE VALUE", "-3.50", "", "", "3.5"},
    {"NEGATIVE VALUE", "0", "", "", "-0"},
    {"NEGATIVE VALUE", "-12", "", "", "-12"},
    {"RECALL A", "x", "", "", "10"},
    {"RECALL B", "x", "", "", "4"},
    {"MULTIPLY A TIMES B", "x", "", "", "40"},
    {"DIVIDE A BY B", "x", "", "", "2.5"},
    {"ADD A AND B", "x", "", "", "14"},
    {"SUBTRACT B FROM A", "x", "", "", "-6"},         // B less A
    {"RECALL MEMORY POSITION 1-100", "x", "1", "", "10"},
    {"RECALL MEMORY POSITION 1-100", "x", "3", "", ""},
    {"MULTIPLY MEMORY POSITION X TIMES Y", "x", "1", "2", "40"},
    {"DIVIDE MEMORY POSITION X BY Y", "x", "1", "2", "2.5"},
    {"DIVIDE MEMORY POSITION X BY Y", "x", "5", "6", ".5"}, // register results drop the "0"
    {"DIVIDE MEMORY POSITION X BY Y", "x", "3", "4", "x"},  // X blank, Y reads 0
    {"DIVIDE MEMORY POSITION X BY Y", "x", "1", "3", ""},   // zero divisor
    {"ADD MEMORY POSITION X PLUS Y", "x", "1", "2", "14"},
    {"SUBTRACT MEMORY POSITION Y FROM X", "x", "1", "2", "-6"}, // Y less X
    {"multiply by number", "3", "2", "", "6"},                    // names in any case
};

// The clock reads Saturday 06/01/2024 09:05:00.
const RuleCase kDates[] = {
    {"VERIFY DATE", "5/1", "", "", ""},
    {"VERIFY DATE", "05/15/2024", "", "", "05/15/2024"},
    {"VERIFY DATE", "n/a", "", "", ""},
    {"VERIFY DATE OR 1/1/1900", "5/1", "", "", "1/1/1900"},
    {"VERIFY DATE OR 1/1/1900", "May 15, 2024", "", "", "May 15, 2024"},
    {"FORMAT THE NUMBER, TEXT, OR DATE", "1234.5", "#,##0.00", "", "1,234.50"},
    {"FORMAT THE NUMBER, TEXT, OR DATE", "05/15/2024", "mmmm d, yyyy", "", "May 15, 2024"},
    {"FORMAT THE NUMBER, TEXT, OR DATE", "5/6/24", "mm/dd/yyyy", "", "05/06/2024"},
    {"FORMAT THE NUMBER, TEXT, OR DATE", "5.6.24", "mm/dd/yyyy", "", "06/05/2024"}, // dotted: day first
    {"FORMAT THE NUMBER, TEXT, OR DATE", "tx", ">", "", "TX"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "1800", "", "", "1800"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "Built 1995", "", "", "Built 1995"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "1995", "", "", "29"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "1994.5", "", "", "30"}, // 29.5 to even
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "2030", "", "", "-6"},
    // A number past any year is no year: the text stays.
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "9999", "", "", "-7975"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "10000", "", "", "10000"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "99999999999999999999999", "", "", "99999999999999999999999"},
    {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", "1E300", "", "", "1E300"},
    {"TODAYS DATE", "x", "", "", "6/1/2024"},
    {"CURRENT TIME", "x", "", "", "9:05:00 AM"},
    {"DATE DIFFERENCE CALCULATOR", "x", "", "", ""},
    {"CELL DATE DIFFERENCE CALCULATOR", "", "DEC2023", "JAN2023", "0"},
    {"CELL DATE DIFFERENCE CALCULATOR", "", "JAN2024", "DEC2023", "1"},
    {"CELL DATE DIFFERENCE CALCULATOR", "", "JAN2024", "YEAR", "29"},  // a bare year
    {"CELL DATE DIFFERENCE CALCULATOR", "", "JAN2024", "EMPTY", ""},
    {"CELL DATE DIFFERENCE CALCULATOR", "", "JAN2024", "NA", ""},      // no date in it
    {"DATE DOM CALCULATOR", "", "SOLD", "DOMNUMBER", "04/15/2024"},
    {"DATE DOM CALCULATOR", "", "SOLD", "DOM", "04/15/2024"},
    {"DATE DOM CALCULATOR", "", "SOLD", "EMPTY", ""},
    {"DATE DOM CALCULATOR", "", "EMPTY", "DOM", ""},
    {"DATE DOM CALCULATOR", "", "SOLD", "NA", ""},                     // days without digits
    {"DATE DOM CALCULATOR", "", "NA", "DOMNUMBER", "11/30/1899"},      // no date: day 0
    {"DATE DOM CALCULATOR", "", "SOLD", "RANGE", ""},                  // "3-4" is no number
    {"DATE DOM CALCULATOR", "", "SOLDLATE", "HALFMONTH", "04/15/2024"}, // rules-fields
    {"DATE DOM CALCULATOR", "", "MARCH1", "ONEDAY", "02/29/2024"},
    {"DATE DOM CALCULATOR", "", "SOLDDOTTED", "DOM", "04/10/2024"}, // 10 May, less 30 days
};

// Runs each rule table once per locale. Every prompt added here has one data cell named after the
// prompt plus "VALUE", which rows can read as a field.
class RuleTables : public PerLocaleTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the test locale is in place before any field text is
        // stored.
        PerLocaleTest::SetUp();
        // Both resets clear prompts, registers and memory left behind by other tests before the
        // fields are added.
        ResetCellGlobals();
        ResetRulesEngineGlobals();
        AddField("TEN", "10");
        AddField("FOUR", "4");
        AddField("ZERO", "0");
        AddField("EMPTY", "");
        AddField("DOLLARS", "$100");
        // The cell's own rule runs when it is read as a field: 20 plus 20 gives 40, so "ADD BY
        // FIELD" with 10 gives 50.
        AddField("DOUBLED", "20", "ADD BY NUMBER", "20");       // "40" with its rule
        AddField("SOLD", "05/15/2024");
        // Carries a time of day; the DOM rows show it does not move the date that comes out.
        AddField("SOLDLATE", "05/15/2024 11:59 PM");
        // Dotted dates are read day first, so this is 10 May, and 30 days before it is 04/10/2024.
        AddField("SOLDDOTTED", "10.05.2024");
        AddField("DOM", "30 days");
        AddField("DOMNUMBER", "30");
        // 15 times 2 gives 30 through its rule, matching DOMNUMBER's 30 and so the same resulting
        // date.
        AddField("HALFMONTH", "15", "MULTIPLY BY NUMBER", "2");  // "30" with its rule
        AddField("MARCH1", "March 1, 2024");
        AddField("ONEDAY", "1 day");
        AddField("DEC2023", "12/31/2023");
        AddField("JAN2023", "01/01/2023");
        AddField("JAN2024", "01/01/2024");
        AddField("YEAR", "1995");
        AddField("NA", "n/a");
        // "3-4" is not read as a number of days, so the DOM row that uses it gives empty text.
        AddField("RANGE", "3-4 weeks");
    }
    // Resets run before the base teardown, the reverse of SetUp.
    void TearDown() override
    {
        ResetCellGlobals();
        ResetRulesEngineGlobals();
        PerLocaleTest::TearDown();
    }

    // Adds a prompt with one data cell; a rule, when given, is stored as R1 of type FUNCTION with
    // the given Parameter1.
    void AddField(const char* prompt, const char* data, const char* rule = nullptr, const char* p1 = "")
    {
        auto p = gPromptCells->Add(QString::fromLatin1(prompt));
        auto cell = p->datacells()->Add(QString::fromLatin1(prompt) + QStringLiteral("VALUE"));
        cell->Data = QString::fromLatin1(data);
        if (rule) {
            auto r = cell->rules()->Add(QStringLiteral("R1"));
            r->Description = QString::fromLatin1(rule);
            r->ruletype = QStringLiteral("FUNCTION");
            r->Parameter1 = QString::fromLatin1(p1);
        }
    }

    // Runs before every row, so a row that stores or clears a register or memory position cannot
    // change the rows after it; positions 3 and 4 stay empty.
    static void Baseline()
    {
        ResetRulesEngineGlobals();
        gRegisterA = QStringLiteral("10");
        gRegisterB = QStringLiteral("4");
        MemoryPosition(1) = QStringLiteral("10");
        MemoryPosition(2) = QStringLiteral("4");
        MemoryPosition(5) = QStringLiteral("1");
        MemoryPosition(6) = QStringLiteral("2");
    }

    // Applies a FUNCTION rule to a data cell, with every argument other than the rule name, text,
    // P1 and P2 left empty.
    static QString Run(const char* rule, const QString& text, const QString& p1 = {}, const QString& p2 = {})
    {
        return ApplyRule({}, text, {}, QString::fromLatin1(rule), QStringLiteral("FUNCTION"), {}, p1, p2, {},
                         QStringLiteral("DATACELL"), RuleOwner{});
    }

    static void RunTable(const RuleCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const RuleCase& c = cases[i];
            Baseline();
            EXPECT_EQ(Run(c.rule, QString::fromLatin1(c.text), QString::fromLatin1(c.p1),
                          QString::fromLatin1(c.p2)),
                      QString::fromLatin1(c.want))
                << c.rule << " on \"" << c.text << "\" P1 \"" << c.p1 << "\" P2 \"" << c.p2 << '"';
        }
    }

    // Age, today and time rows read this clock: 1995 gives 29, 1994.5 gives 29.5 rounded to even
    // 30, and 2030 gives -6.
    FixedClock clock_{QDateTime(QDate(2024, 6, 1), QTime(9, 5))};
    ScriptedDialogs dialogs_;
};

} // namespace

TEST_P(RuleTables, ArithmeticRegisterAndMemoryRules)
{
    RunTable(kArithmetic, std::size(kArithmetic));
}

TEST_P(RuleTables, DateRules)
{
    RunTable(kDates, std::size(kDates));
}

// Registers keep what STORE put there until CLEAR: " 5 " is stored with its spaces yet reads as 5
// (12.5/5 = 2.5). A blank B leaves the text unchanged, and a B of 0 gives empty text.
TEST_P(RuleTables, StoreAndClearKeepValuesForLaterRules)
{
    ResetRulesEngineGlobals();
    EXPECT_EQ(Run("STORE A", "12.5"), "12.5");
    EXPECT_EQ(Run("DIVIDE A BY B", "unchanged"), "unchanged"); // B is blank
    EXPECT_EQ(Run("STORE B", " 5 "), " 5 ");
    EXPECT_EQ(Run("DIVIDE A BY B", "x"), "2.5");
    EXPECT_EQ(Run("STORE B", "0"), "0");
    EXPECT_EQ(Run("DIVIDE A BY B", "x"), "");                  // B reads 0
    EXPECT_EQ(Run("CLEAR A", "kept"), "kept");
    EXPECT_EQ(gRegisterA, "");
    EXPECT_EQ(Run("CLEAR B", "kept"), "kept");
    EXPECT_EQ(gRegisterB, "");

    // Memory positions 0 to 100 all work despite the rule's name; 101 and -1 fail (see the memory
    // test below).
    EXPECT_EQ(Run("STORE MEMORY POSITION 1-100", "first", "0"), "first"); // position 0 is usable
    EXPECT_EQ(gMemoryPositions[0], "first");
    EXPECT_EQ(Run("STORE MEMORY POSITION 1-100", "last", "100"), "last");
    EXPECT_EQ(Run("RECALL MEMORY POSITION 1-100", "", "100"), "last");
    EXPECT_EQ(Run("CLEAR MEMORY POSITION 1-100", "kept", "100"), "kept");
    EXPECT_EQ(gMemoryPositions[100], "");

    gRegisterB = QStringLiteral("4");
    // This rule leaves empty text and also clears register B.
    EXPECT_EQ(Run("DATE DIFFERENCE CALCULATOR", "x"), "");
    EXPECT_EQ(gRegisterB, "");
}

// Each RuleTables test runs under the C locale and under a German one, named by PrintTestLocale.
INSTANTIATE_TEST_SUITE_P(Locales, RuleTables, ::testing::Values(TestLocale::C, TestLocale::German),
                         ff::test::PrintTestLocale);

// Inside an event, an out-of-range position stops the procedure before the line after the step,
// and the error handler shows exactly one message. 100.6 is refused as well, not cut down to 100.
TEST(MemoryRules, PositionOutOfRangeReachesTheErrorHandlerAndTheEventReportsIt)
{
    ResetRulesEngineGlobals();
    ScriptedDialogs dialogs;
    for (const char* position : {"101", "-1", "100.6"}) {
        dialogs.clear();
        bool after = false;
        RunEvent("UpdatePromptCells", [&] {
            ProcScope proc("UpdatePromptCells");
            proc.step([position] {
                ApplyRule({}, QStringLiteral("x"), {}, QStringLiteral("STORE MEMORY POSITION 1-100"),
                          QStringLiteral("FUNCTION"), {}, QString::fromLatin1(position), {}, {},
                          QStringLiteral("DATACELL"), RuleOwner{});
            });
            after = true;
        });
        EXPECT_FALSE(after) << position;
        ASSERT_EQ(dialogs.messages().size(), 1) << position;
        EXPECT_TRUE(dialogs.messages().at(0).contains(QStringLiteral("'9'"))) << dialogs.messages().at(0).toStdString();
        EXPECT_TRUE(dialogs.messages().at(0).contains(QStringLiteral("Subscript out of range")));
    }
    // Y out of range as well as X.
    const char* rules[][3] = {{"RECALL MEMORY POSITION 1-100", "101", ""},
                              {"MULTIPLY MEMORY POSITION X TIMES Y", "1", "101"},
                              {"SUBTRACT MEMORY POSITION Y FROM X", "1", "-1"}};
    // Called directly, outside any event, the error reaches the caller as SubscriptOutOfRange,
    // whether the bad position is X or Y.
    for (const auto& r : rules) {
        const char* rule = r[0];
        try {
            ApplyRule({}, {}, {}, QString::fromLatin1(rule), QStringLiteral("FUNCTION"), {}, QString::fromLatin1(r[1]),
                      QString::fromLatin1(r[2]), {}, QStringLiteral("DATACELL"), RuleOwner{});
            ADD_FAILURE() << rule << " raised nothing";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
        }
    }
}

TEST(ArithmeticRules, OverflowRaisesError6)
{
    ResetRulesEngineGlobals();
    // A 1 followed by 300 zeros, squared, is far too large to hold, so the multiply must raise
    // Overflow.
    gRegisterA = QStringLiteral("1") + QString(300, u'0');
    gRegisterB = gRegisterA;
    try {
        ApplyRule({}, {}, {}, QStringLiteral("MULTIPLY A TIMES B"), QStringLiteral("FUNCTION"), {}, {}, {}, {},
                  QStringLiteral("DATACELL"), RuleOwner{});
        ADD_FAILURE() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    // The huge register values are reset so they cannot reach later tests.
    ResetRulesEngineGlobals();
}

// Every pair of junk texts, including empty ones, has to give some result rather than throw.
TEST(DateRules, MalformedDateTextsNeverThrow)
{
    FixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(9, 5)));
    const char* junk[] = {"", " ", "n/a", "--", "13/45/2024", "99999999999999999999", "0/0/0", "2/30",
                          "Feb 30 2024", "12:99", "9999-99-99", "-", "1e400", "\t", "days"};
    for (const char* a : junk) {
        for (const char* b : junk) {
            EXPECT_NO_THROW(YearDifference(a, b)) << a << " / " << b;
            EXPECT_NO_THROW(DateLessDays(a, b)) << a << " / " << b;
        }
    }
    EXPECT_EQ(DateLessDays("05/15/2024", "99999999999999"), "");   // far beyond the date range
    // A negative count adds days: 30 days after 05/15 is 06/14.
    EXPECT_EQ(DateLessDays("05/15/2024", "-30"), "06/14/2024");       // a negative count adds
    EXPECT_EQ(DateLessDays("01/15/0100", "30"), "");                  // before year 100
    // Years 100 to 999 count as missing, so the result falls back to 01/01/1900, while year 1000
    // is kept.
    EXPECT_EQ(DateLessDays("02/15/0999", "30"), "01/01/1900");        // years 100-999 read as missing
    EXPECT_EQ(DateLessDays("01/31/1000", "30"), "01/01/1000");
}
