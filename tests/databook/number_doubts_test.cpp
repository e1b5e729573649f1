#include "databook/number_doubts.h"

#include "databook/databook_host.h"

#include <gtest/gtest.h>

using namespace ff;

namespace {

const char* DoubtName(NumberDoubt d)
{
    switch (d) {
    case NumberDoubt::None: return "None";
    case NumberDoubt::NoNumber: return "NoNumber";
    case NumberDoubt::GroupingDots: return "GroupingDots";
    case NumberDoubt::DecimalComma: return "DecimalComma";
    case NumberDoubt::SeveralNumbers: return "SeveralNumbers";
    }
    return "?";
}

} // namespace

// What listing sites write in number fields, and whether the converters'
// reading ("." the decimal point, every digit joined) may not be the number
// meant. US writings, and groupings that read right, raise no doubt.
TEST(NumberDoubts, SitesWritingsAndTheirDoubts)
{
    const struct {
        const char* text;
        NumberDoubt doubt;
    } cases[] = {
        // Read as written.
        {"$1,250,000", NumberDoubt::None},
        {"2.5", NumberDoubt::None},
        {"1.5", NumberDoubt::None},
        {"0.25", NumberDoubt::None},
        {"0.250 acres", NumberDoubt::None}, // a lone "0" before the dot: a fraction
        {"1,500 sq ft", NumberDoubt::None},
        {"$975,000", NumberDoubt::None},
        {"$1,234.50", NumberDoubt::None},
        {"AED 2,520,000", NumberDoubt::None},
        {"1,25,00,000", NumberDoubt::None},           // India's grouping
        {"1\u00A0850\u00A0000\u00A0€", NumberDoubt::None}, // blanks that group
        {"1 850 000 €", NumberDoubt::None},
        {"1'250'000 CHF", NumberDoubt::None},
        {"85 m²", NumberDoubt::None}, // "²" is no digit
        {"Built 1998", NumberDoubt::None},
        {"-17", NumberDoubt::None},
        {"", NumberDoubt::None},
        {"   ", NumberDoubt::None},
        // Dots that group thousands, read as a decimal point (or, twice,
        // as no number).
        {"184.500 €", NumberDoubt::GroupingDots},
        {"1.250.000 €", NumberDoubt::GroupingDots},
        {"92.750", NumberDoubt::GroupingDots},
        {"1.250,50 €", NumberDoubt::GroupingDots},
        // A decimal comma, left out.
        {"85,5 m²", NumberDoubt::DecimalComma},
        {"1,25", NumberDoubt::DecimalComma},
        // Several numbers joined, or read as no number.
        {"30 a 50 años", NumberDoubt::SeveralNumbers},
        {"3 - 4", NumberDoubt::SeveralNumbers},
        {"3-4", NumberDoubt::SeveralNumbers},
        {"3 beds, 2 baths", NumberDoubt::SeveralNumbers},
        {"1998 2005", NumberDoubt::SeveralNumbers},
        {"30 50", NumberDoubt::SeveralNumbers}, // a blank before two digits groups nothing
        // No number at all.
        {"AREA UNIT", NumberDoubt::NoNumber},
        {"-", NumberDoubt::NoNumber},
        {"1.2.3", NumberDoubt::NoNumber},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DoubtName(DoubtOfNumberText(QString::fromUtf8(c.text))), DoubtName(c.doubt)) << c.text;
}

// The save's question names only number fields, each with what the
// converters read; a field the grid names twice counts by its later value,
// as it is the one written.
TEST(NumberDoubts, MisreadRowsAreNumberFieldsWithWhatTheyReadAs)
{
    const QList<ColumnInfo> columns = {
        ColumnFromDeclaredType(QStringLiteral("CENTRALKEY"), QStringLiteral("VARCHAR(255)")),
        ColumnFromDeclaredType(QStringLiteral("SELLINGPR"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("AGE"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("GLA"), QStringLiteral("DOUBLE")),
    };
    const FieldValueRows rows({
        {QStringLiteral("CENTRALKEY"), QStringLiteral("Calle Mayor 3 - 5")},
        {QStringLiteral("sellingpr"), QStringLiteral("184.500 €")},
        {QStringLiteral("AGE"), QStringLiteral("30 a 50 años")},
        {QStringLiteral("GLA"), QStringLiteral("AREA UNIT")}, // told of after the save
        {QStringLiteral("GLA"), QStringLiteral("85,5")},
        {QStringLiteral("AGE"), QStringLiteral("40")},
    });
    const QList<DoubtfulNumber> misread = MisreadNumbersOfRows(columns, rows);
    QStringList lines;
    for (const DoubtfulNumber& d : misread)
        lines << DoubtfulNumberLine(d);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SELLINGPR: \"184.500 €\" reads as 184.5 (its dots group thousands)"),
                                  QStringLiteral("GLA: \"85,5\" reads as 855 (its comma is a decimal point)")}));
}
