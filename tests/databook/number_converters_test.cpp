#include "databook/number_converters.h"
#include "databook/sql_text.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace ff;

namespace {

struct NumberCase {
    const char* text;
    double asDouble;
    std::int16_t asInteger;
    std::int32_t asLong;
};

// Captured page texts and what each converter makes of them.
const NumberCase kNumberCases[] = {
    {"$1,234.50", 1234.5, 1234, 1234},
    {"", 0, 0, 0},
    {"-", 0, 0, 0},
    {".", 0, 0, 0},
    {"-.", 0, 0, 0},
    {"1-2", 0, 0, 0},           // a range is no number
    {"1.2.3", 0, 0, 0},
    {"3 beds, 2 baths", 32, 32, 32}, // only digits survive; "32" is what the text holds
    {"-17", -17, -17, -17},
    {"2.5", 2.5, 2, 2},         // half to even
    {"3.5", 3.5, 4, 4},
    {"-2.5", -2.5, -2, -2},
    {".75", 0.75, 1, 1},
    {"5.", 5, 5, 5},
    {"40000", 40000, 0, 40000}, // out of the 16-bit range
    {"32767", 32767, 32767, 32767},
    {"32767.5", 32767.5, 0, 32768}, // rounds past the 16-bit range
    {"-32768", -32768, -32768, -32768},
    {"3000000000", 3000000000.0, 0, 0},
    {"Price: 1,250,000", 1250000, 0, 1250000},
    {"12345678901234567", 12345678901234567.0, 0, 0}, // full double precision kept
};

} // namespace

TEST(NumberConverters, ReadCapturedTextOrGiveZero)
{
    for (const NumberCase& c : kNumberCases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CDouble(text), c.asDouble);
        EXPECT_EQ(CInteger(text), c.asInteger);
        EXPECT_EQ(CLong(text), c.asLong);
        EXPECT_EQ(Csingle(text), static_cast<float>(c.asDouble));
    }
}

TEST(NumberConverters, DoubleKeepsEveryDigitAPageCanCarry)
{
    EXPECT_EQ(CDouble(QStringLiteral("0.1")), 0.1);
    EXPECT_EQ(CDouble(QStringLiteral("123456.789012")), 123456.789012);
    EXPECT_EQ(CDouble(QStringLiteral("$999,999,999.99")), 999999999.99);
    // Digits beyond a double's range are no number, not infinity.
    EXPECT_EQ(CDouble(QString(400, QLatin1Char('9'))), 0.0);
    EXPECT_EQ(Csingle(QString(60, QLatin1Char('9'))), 0.0f);
}

TEST(SqlText, ReplaceCharCases)
{
    struct Case { const char* text; const char* find; const char* repl; const char* expected; };
    const Case cases[] = {
        {"abc", "", "x", "abc"},        // empty find leaves the text
        {"aaa", "a", "aa", "aaaaaa"},   // the replacement is not searched again
        {"a'b ", "'", "''", "a''b "},   // a rest with text keeps its blank
        {"ab'  ", "'", "''", "ab''"},   // a blank rest after a replacement is dropped
        {"ab  ", "'", "''", "ab  "},    // nothing replaced: text unchanged
        {"x*y*z", "*", "**", "x**y**z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplaceChar(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                              QString::fromUtf8(c.repl)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(SqlText, QuotingAndCleaning)
{
    EXPECT_EQ(SqlDoubleUp(QStringLiteral("Main Street")), QStringLiteral("Main Street"));
    EXPECT_EQ(SqlDoubleUp(QStringLiteral("O'Brien*s")), QStringLiteral("O''Brien**s"));
    EXPECT_TRUE(DoIllegalSqlCharsExist(QStringLiteral("a*b")));
    EXPECT_FALSE(DoIllegalSqlCharsExist(QStringLiteral("ab")));
    EXPECT_EQ(RemoveUnprintableChars(QStringLiteral("a b\tc\u00e9d")), QStringLiteral("abcd"));
    EXPECT_EQ(IsTrue(-1), 1);
    EXPECT_EQ(IsTrue(1), 0);
    EXPECT_EQ(IsTrue(0), 0);
}
