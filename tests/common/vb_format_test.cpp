/*
 * Runs VbFormat over a table of input text, format pattern and exact expected output, covering
 * number codes, named formats, date codes and text codes. The whole table is repeated under each
 * test locale with the same expectations. Any output that took its separators or names from the
 * process locale would therefore fail in one of the runs.
 */
#include "common/clock.h"
#include "common/vb_format.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::PerLocaleTest;
using ff::test::TestLocale;

namespace {

// One row: the text to format, the pattern, and the exact text VbFormat must return.
struct FormatCase {
    const char* text;
    const char* pattern;
    const char* want;
};

const FormatCase kCases[] = {
    // number codes
    {"1234.5", "#,##0.00", "1,234.50"},
    {"1234567.891", "#,##0.00", "1,234,567.89"},
    {"0.5", "#,##0.00", "0.50"},
    {"0.5", "#.##", ".5"},
    {"1", "0.##", "1."},
    {"2.675", "0.00", "2.68"},         // rounds the decimal digits, half away from zero
    {"-2.5", "0", "-3"},
    {"-1234.5", "#,##0.00", "-1,234.50"},
    {"-0.001", "0.00", "0.00"},        // no sign on a value that shows as zero
    {"1234.5", "$#,##0", "$1,235"},
    {"$1,250", "0", "1250"},
    {"12", "000", "012"},
    {"12345", "00", "12345"},
    {"1234567", "#,##0,", "1,235"},    // a comma before the point scales by 1000
    {"0.256", "0.0%", "25.6%"},
    {"1234.5", "0.00E+00", "1.23E+03"},
    {"0.00012", "0.0E-00", "1.2E-04"},
    {"9.999", "0.00E+00", "1.00E+01"},
    {"-5", "0;(0)", "(5)"},
    {"0", "0.0;(0.0);\"zero\"", "zero"},
    {"5551234567", "(###) ###-####", "(555) 123-4567"},
    {"1234.5", "Standard", "1,234.50"},
    {"-1234.5", "Currency", "($1,234.50)"},
    {"0.5", "Percent", "50.00%"},
    {"1234.5", "General Number", "1234.5"},
    {"0", "Yes/No", "No"},
    {"1234.5", "", "1234.5"},
    // date codes
    {"05/15/2024", "mm/dd/yyyy", "05/15/2024"},
    {"5/6/24", "m/d/yy", "5/6/24"},
    {"May 15, 2024", "yyyy-mm-dd", "2024-05-15"},
    {"05/15/2024", "dddd, mmmm d, yyyy", "Wednesday, May 15, 2024"},
    {"05/15/2024", "ddd mmm", "Wed May"},
    {"05/15/2024", "w ww q y", "4 20 2 136"},
    {"01/01/2022", "w ww", "7 1"},     // a Saturday: week 1 holds 1 January
    {"01/02/2022", "w ww", "1 2"},     // weeks start on Sunday
    {"05/15/2024 1:05:09 PM", "hh:mm:ss", "13:05:09"},
    {"05/15/2024 1:05:09 PM", "h:nn AM/PM", "1:05 PM"},
    {"05/15/2024 9:05 AM", "h:mm am/pm", "9:05 am"},
    {"05/15/2024", "Short Date", "5/15/2024"},
    {"05/15/2024", "Long Date", "Wednesday, May 15, 2024"},
    {"05/15/2024", "Medium Date", "15-May-24"},
    {"05/15/2024", "\"Sold \"mm/yyyy", "Sold 05/2024"},
    {"45427", "mm/dd/yyyy", "05/15/2024"}, // a number read as a date serial
    {"05/15/2024", "#,##0", "45,427"},     // a date read as its serial
    {"10:30 AM", "General Date", "10:30:00 AM"},
    {"10:30 AM", "c", "10:30:00 AM"},
    // text codes
    {"abc", ">", "ABC"},
    {"ABC", "<", "abc"},
    {"ab", "@@@@", "  ab"},
    {"ab", "!@@@@", "ab  "},
    {"ab", "&&&&", "ab"},
    {"abcdef", "@@-@@", "abcd-ef"},
    {"tx", ">@@", "TX"},
    {"abc", "0.00", "abc"},             // number codes leave other text alone
    {"", "@;\"none\"", "none"},
    {"n/a", "mm/dd/yyyy", "n/a"},
};

} // namespace

class VbFormatTable : public PerLocaleTest {
protected:
    // Built for each test from one set moment, so any formatting that reads this clock sees the
    // same time on every run.
    FixedClock clock_{QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
};

TEST_P(VbFormatTable, FormatsNumbersDatesAndTextTheSameEverywhere)
{
    // EXPECT_EQ rather than ASSERT_EQ lets every row run after a failure, and the streamed text
    // and pattern name the row that failed.
    for (const auto& c : kCases)
        EXPECT_EQ(VbFormat(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)),
                  QString::fromLatin1(c.want))
            << '"' << c.text << "\" with \"" << c.pattern << '"';
}

// The German locale writes a comma as decimal separator and a period between thousands. Matching
// output in both runs shows the format does not take its separators from the locale.
INSTANTIATE_TEST_SUITE_P(Locales, VbFormatTable,
                         ::testing::Values(TestLocale::C, TestLocale::German),
                         ff::test::PrintTestLocale);
