#include "common/clock.h"
#include "common/date_text.h"
#include "common/error_handling.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::PerLocaleTest;
using ff::test::TestLocale;

class DateTextTable : public PerLocaleTest {
protected:
    // Dates without a year take the year of "now".
    FixedClock clock_{QDateTime(QDate(2024, 6, 1), QTime(9, 15))};
};

TEST_P(DateTextTable, IsDate)
{
    const struct {
        const char* text;
        bool isDate;
    } cases[] = {
        {"12/30/1899", false},      // the date of a time alone
        {" 12/30/1899", true},      // only the exact text is refused
        {"1/5/09", true},           // six characters
        {"1/5", false},             // fewer than six
        {"5/1", false},
        {"", false},
        {"      ", false},
        {"10:30 AM", true},
        {"05/15/2024", true},
        {"2024-05-15", true},
        {"5.15.2024", true},
        {"15/05/2024", true},       // day first when the month cannot be one
        {"13/13/2024", false},
        {"02/30/2024", false},
        {"02/29/2024", true},
        {"02/29/2023", false},
        {"May 15, 2024", true},
        {"Wednesday, May 15, 2024", true},
        {"15 May 2024", true},
        {"Sept 3 1999", true},
        {"05/15/2024 10:30:15 PM", true},
        {"10:75 AM", false},
        {"25:00:00", false},
        {"30 days", false},
        {"n/a n/a", false},
        {"Sold 05/15/2024", false},
        {"1/1/10000", false},
        {"1/1/099", false},        // a three-digit year below 100
        {"123456", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDate(c.text), c.isDate) << '"' << c.text << '"';
}

TEST_P(DateTextTable, ReturnFullYear)
{
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"", "1/1/1900"},
        {"   ", "1/1/1900"},
        {"not a date", "1/1/1900"},
        {"5/1", "1/1/1900"},          // too short for IsDate
        {"1/1/999", "01/01/1900"},    // years 100-999 are missing dates too
        {"3/7/2009", "03/07/2009"},
        {"3/7/09", "03/07/2009"},
        {"3/7/30", "03/07/1930"},
        {"3/7/29", "03/07/2029"},
        {"10:30 AM", "12/30/1899"},
        {"May 15, 2024", "05/15/2024"},
        {"May 15", "05/15/2024"},     // the clock's year
        {"2024-05-15", "05/15/2024"},
        {"12/31/9999", "12/31/9999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReturnFullYear(c.text), QString::fromLatin1(c.want)) << '"' << c.text << '"';
}

// Dates as listing sites of several countries write them: month names of
// their languages (accents or none, abbreviated with or without a dot) read
// as the page means; US and day-first numeric dates read as before; a text
// with words that are no date's reads as none ("1/1/1900").
TEST_P(DateTextTable, DatesInTheWordsOfListingSites)
{
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"02/18/2026", "02/18/2026"}, // US
        {"Feb 18, 2026", "02/18/2026"},
        {"Feb. 18, 2026", "02/18/2026"},
        {"February 18th, 2026", "02/18/2026"},
        {"18th of February 2026", "02/18/2026"},
        {"18 Feb 2026", "02/18/2026"}, // UK, Australia, India
        {"25/04/2017", "04/25/2017"},  // day first where the month cannot be one
        {"25.04.2017", "04/25/2017"},
        {"18 de fevereiro de 2026", "02/18/2026"}, // Brazil, Portugal
        {"18 fev. 2026", "02/18/2026"},
        {"quarta-feira, 18 de fevereiro de 2026", "02/18/2026"},
        {"1 de outubro de 2025", "10/01/2025"},
        {"18 de febrero de 2026", "02/18/2026"}, // Spain
        {"18\u00A0de\u00A0febrero\u00A0de\u00A02026", "02/18/2026"}, // no-break spaces, as pages write them
        {"3 de ago. de 2025", "08/03/2025"},
        {"18 février 2026", "02/18/2026"}, // France
        {"18 fevrier 2026", "02/18/2026"},
        {"18 févr. 2026", "02/18/2026"},
        {"1er mars 2026", "03/01/2026"},
        {"mercredi 18 février 2026", "02/18/2026"},
        {"18. Februar 2026", "02/18/2026"}, // Germany
        {"3. März 2026", "03/03/2026"},
        {"3. Mär 2026", "03/03/2026"},
        {"3. Mrz. 2026", "03/03/2026"},
        {"18 febbraio 2026", "02/18/2026"}, // Italy
        {"5 mag 2026", "05/05/2026"},
        {"18 februari 2026", "02/18/2026"}, // Netherlands
        {"5 mei 2026", "05/05/2026"},
        {"12 mrt 2026", "03/12/2026"},
        {"Dez 2025", "12/01/2025"},
        // No date: stored as the date that stands for none.
        {"Listed: soon", "1/1/1900"},
        {"Anúncio criado em 18 de fevereiro de 2026", "1/1/1900"},
        {"3 days ago", "1/1/1900"},
        {"12 de 2026", "1/1/1900"},
        {"Publié le 18 février 2026", "1/1/1900"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReturnFullYear(QString::fromUtf8(c.text)), QString::fromLatin1(c.want)) << '"' << c.text << '"';
}

// Sites that write their dates with dots put the day first, whatever the
// day: "10.02.2026" is 10 February. A dotted date that can only be read one
// way reads so, and dates with slashes or dashes keep the US order
// ("10/02/2026" is 2 October), as stored layouts and US pages rely on.
TEST_P(DateTextTable, DottedDatesReadDayFirst)
{
    const struct {
        const char* site;
        const char* text;
        const char* want;
    } cases[] = {
        {"Germany", "10.02.2026", "02/10/2026"},
        {"Germany", "Dienstag, 10.02.2026", "02/10/2026"},
        {"Germany", "10.02.2026 14:30", "02/10/2026"},
        {"Germany", "3.2.2026", "02/03/2026"},
        {"Netherlands", "01.03.2026", "03/01/2026"},
        {"Switzerland", "10.2.26", "02/10/2026"},
        {"Switzerland", "10.02.", "02/10/2024"}, // the clock's year
        {"Turkey", "05.11.2025", "11/05/2025"},
        {"Russia", "12.01.2026", "01/12/2026"},
        {"Czechia", "10. 2. 2026", "02/10/2026"},
        {"Germany", "25.04.2017", "04/25/2017"},  // the day cannot be a month
        {"any", "5.15.2024", "05/15/2024"},       // nor the month a day: read the only way it can be
        {"Hungary", "2026.02.10", "02/10/2026"},  // year first
        {"Germany", "02.2026", "02/01/2026"},     // month and year
        {"Germany", "31.02.2026", "1/1/1900"},    // no such day either way
        {"US", "10/02/2026", "10/02/2026"},
        {"US", "10-02-2026", "10/02/2026"},
        {"mixed", "10.02/2026", "10/02/2026"},    // not dotted throughout
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReturnFullYear(QString::fromUtf8(c.text)), QString::fromLatin1(c.want))
            << c.site << ": \"" << c.text << '"';
}

TEST_P(DateTextTable, NullDatesAndParts)
{
    EXPECT_TRUE(IsNullDate("1/1/1900"));
    EXPECT_TRUE(IsNullDate("01/01/1900"));
    EXPECT_TRUE(IsNullDate(ReturnFullYear("")));
    EXPECT_TRUE(IsNullDate(ReturnFullYear("1/1/999")));
    EXPECT_FALSE(IsNullDate(""));
    EXPECT_FALSE(IsNullDate("01/02/1900"));
    EXPECT_FALSE(IsNullDate("junk"));

    std::int16_t y = 0, m = 0, d = 0;
    SepDate("5/15/24", y, m, d);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(d, 15);

    EXPECT_EQ(DateToMmDdYyyy(QDate(2024, 4, 5)), "04/05/2024");
    EXPECT_EQ(ShortDateText(QDate(2024, 4, 5)), "4/5/2024");
    EXPECT_EQ(TimeText(0), "12:00:00 AM");
    EXPECT_EQ(TimeText(13 * 3600 + 5 * 60 + 9), "1:05:09 PM");
    EXPECT_EQ(TimeText(12 * 3600), "12:00:00 PM");
}

INSTANTIATE_TEST_SUITE_P(Locales, DateTextTable,
                         ::testing::Values(TestLocale::C, TestLocale::German),
                         ff::test::PrintTestLocale);

TEST(DateText, SepDateOfANonDateRaisesTypeMismatch)
{
    std::int16_t y = 0, m = 0, d = 0;
    try {
        SepDate("n/a", y, m, d);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    EXPECT_EQ(gProcName.trimmed(), "SepDate");
}

TEST(DateText, TimesReadWithTheirDate)
{
    const auto v = ReadDate("5/15/2024 1:05 PM");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->date, QDate(2024, 5, 15));
    EXPECT_EQ(v->seconds, 13 * 3600 + 5 * 60);
    const auto t = ReadDate("12 AM");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->date, ZeroDate());
    EXPECT_EQ(t->seconds, 0);
}
