/*
 * Number-to-text and text-to-number tables run under both the C and a German locale, so any writer
 * or reader that followed the locale's decimal comma would fail. The other tests check
 * WriteDecimal against QString::number, HalvesToText against SingleToText over many halves, the
 * overflow error of Val, the range edges of RoundedWhole, and that the German guard really
 * switches the locale seen by Qt, C++ streams and, where it can, the C library.
 */
#include "common/app_error.h"
#include "common/number_text.h"
#include "support/locale_guard.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>
#include <gtest/gtest.h>

using namespace ff;
using ff::test::PerLocaleTest;
using ff::test::TestLocale;

namespace {

// Each row gives, for x, the expected DoubleToText text, which has no leading zero, and the
// expected NumberText text, which keeps it.
struct DoubleCase {
    double x;
    const char* dbl; // DoubleToText
    const char* num; // NumberText
};

// Up to 15 significant digits are written plainly. Past that comes the exponent form, with a sign
// and at least two exponent digits, so 1.5e-7 gives 1.5E-07. Negative zero writes as 0.
const DoubleCase kDoubles[] = {
    {0.5, ".5", "0.5"},
    {-0.25, "-.25", "-0.25"},
    {1234.5, "1234.5", "1234.5"},
    {2.50, "2.5", "2.5"},
    {3.0, "3", "3"},
    {0.0, "0", "0"},
    {-0.0, "0", "0"},
    {-5, "-5", "-5"},
    {0.1 + 0.2, ".3", "0.3"},                 // 15 digits hide the binary noise
    {1.0 / 3.0, ".333333333333333", "0.333333333333333"},
    {123456789012345.0, "123456789012345", "123456789012345"},
    {1e15, "1E+15", "1E+15"},                 // 16 digits do not fit
    {1e16, "1E+16", "1E+16"},
    {1.5e-7, "1.5E-07", "1.5E-07"},
    {0.0001, ".0001", "0.0001"},
    {-1234567.891, "-1234567.891", "-1234567.891"},
    {2.5e100, "2.5E+100", "2.5E+100"},
};

struct ValCase {
    const char* text;
    double value;
};

// Val reads only the leading number. Blanks, tabs and newlines inside it are skipped, so "1 2 3"
// gives 123. A comma or a second point ends it, and D works as E. &H and &O read hex and octal:
// four hex digits read as a signed 16-bit value, so &hFFFF gives -1. 1e-400 underflows to 0.
const ValCase kVals[] = {
    {"", 0},        {"5", 5},         {"  -12.5abc", -12.5}, {"$5", 0},
    {"1,234", 1},   {"1 2 3", 123},   {"1\t2\n3", 123},       {"1.2.3", 1.2},
    {"5-6", 5},     {"1E3", 1000},    {"1d2", 100},           {"2.5e-1x", 0.25},
    {"1E", 1},      {"1E+", 1},       {".5", 0.5},            {"-.5", -0.5},
    {"+7", 7},      {"--7", 0},       {"&H1F", 31},           {"&hFFFF", -1},
    {"&O17", 15},   {"&H7FFFFFFF", 2147483647.0},             {"&HFFFFFFFF", -1},
    {"abc", 0},     {"-", 0},         {".", 0},               {"1e-400", 0},
};

} // namespace

// Each TEST_P below runs once for each TestLocale listed in INSTANTIATE_TEST_SUITE_P.
class NumberTextTable : public PerLocaleTest {};

TEST_P(NumberTextTable, WritesNumbersWithPointAndNoLeadingZero)
{
    for (const auto& c : kDoubles) {
        EXPECT_EQ(DoubleToText(c.x), QString::fromLatin1(c.dbl)) << c.x;
        EXPECT_EQ(NumberText(c.x), QString::fromLatin1(c.num)) << c.x;
    }
    EXPECT_EQ(IntToText(-5), "-5");
    EXPECT_EQ(IntToText(32767), "32767");
    EXPECT_EQ(IntToText(-32768), "-32768");
    EXPECT_EQ(SingleToText(12.25f), "12.25");
    EXPECT_EQ(SingleToText(0.1f), ".1");         // 7 digits: no float noise
    EXPECT_EQ(SingleToText(1234567.0f), "1234567");
    // Eight digits exceed the seven a float writes, so 12345678 is rounded into the exponent form
    // 1.234568E+07.
    EXPECT_EQ(SingleToText(12345678.0f), "1.234568E+07");
    EXPECT_EQ(SingleToText(-0.5f), "-.5");
}

TEST_P(NumberTextTable, ValReadsTheLeadingNumberWithAPoint)
{
    for (const auto& c : kVals)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_P(NumberTextTable, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    // -2.5 lies between -3 and -2, and -2 is the even one.
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextTable,
                         ::testing::Values(TestLocale::C, TestLocale::German),
                         ff::test::PrintTestLocale);

TEST(NumberText, WriteDecimalWritesWhatQStringNumberWrites)
{
    const std::int64_t cases[] = {0, 7, 10, 99, 100, -5, 1234567890123, INT64_MAX, INT64_MIN};
    for (const std::int64_t n : cases) {
        // Twenty places hold INT64_MIN, which is 19 digits plus its sign.
        char16_t text[20];
        const int length = WriteDecimal(n, text);
        EXPECT_EQ(QString(reinterpret_cast<const QChar*>(text), length), QString::number(n)) << n;
    }
}

// Halves written straight must read as the float conversion writes them,
// up to and past the seven digits where the float form takes over.
TEST(NumberText, HalvesToTextWritesWhatSingleToTextWrites)
{
    // The edges sit around the values 1000000 and 10000000, where the written digit count changes,
    // and around 2^25, where float(twice) can no longer be exact.
    std::vector<std::int64_t> cases = {0, 1, -1, 2, -2, 3, 19, 20, 21, 1999999, 2000000, 2000001,
                                       19999999, 20000000, 20000001, -1999999, -2000001,
                                       -20000001, 33554431, 33554432, -33554433};
    // A step of 9973 samples twice values across ±40000000, which is the values ±20000000.
    for (std::int64_t twice = -40000000; twice <= 40000000; twice += 9973)
        cases.push_back(twice);
    for (const std::int64_t twice : cases)
        EXPECT_EQ(HalvesToText(twice), SingleToText(float(twice) / 2.0f)) << twice;
}

TEST(NumberText, ValOverflowIsError6)
{
    try {
        // 1E400 is past the range of a double, so Val must throw AppError instead of returning
        // infinity.
        Val(QStringLiteral("1E400"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

// Converting an out-of-range double to an integer is undefined: the edges
// of each range, one past them, infinities and NaN.
TEST(NumberText, RoundedWholeRefusesNumbersOutsideTheRange)
{
    EXPECT_EQ(RoundedWhole<std::int32_t>(2147483647.4), 2147483647);
    // Half to even takes -2147483648.5 to -2147483648, which is still in range.
    EXPECT_EQ(RoundedWhole<std::int32_t>(-2147483648.5), -2147483648); // the half goes to even
    // Half to even takes this value up to 2147483648, one past the top.
    EXPECT_EQ(RoundedWhole<std::int32_t>(2147483647.5), std::nullopt);
    EXPECT_EQ(RoundedWhole<std::int32_t>(-2147483649.0), std::nullopt);
    EXPECT_EQ(RoundedWhole<std::int16_t>(32768.0), std::nullopt);
    EXPECT_EQ(RoundedWhole<long long>(9223372036854775807.0), std::nullopt); // 2^63 as a double
    // -2^63 is exact as a double and is the smallest long long.
    EXPECT_EQ(RoundedWhole<long long>(-9223372036854775808.0), std::numeric_limits<long long>::min());
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(RoundedWhole<std::int32_t>(bad), std::nullopt);
}

// The German run really is German where it matters to Qt and C++ streams,
// so the tables above would catch a locale-dependent writer.
TEST(NumberText, GermanGuardChangesTheLocaleSeenByLocaleAwareCode)
{
    ff::test::LocaleGuard german(TestLocale::German);
    EXPECT_EQ(QLocale().toString(2.5), "2,5");
    std::ostringstream os;
    os.imbue(std::locale());
    os << 2.5;
    EXPECT_EQ(os.str(), "2,5");
    // snprintf follows the C library locale, so this check runs only when the guard reports that
    // it switched that locale to German too.
    if (german.germanCLocale()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 2.5);
        EXPECT_STREQ(buf, "2,5");
    }
}
