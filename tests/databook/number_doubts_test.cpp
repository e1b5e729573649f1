#include "databook/number_doubts.h"

#include "common/number_text.h"
#include "databook/databook_host.h"
#include "databook/number_converters.h"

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
    case NumberDoubt::ShortForm: return "ShortForm";
    case NumberDoubt::OtherMinus: return "OtherMinus";
    case NumberDoubt::Parenthesized: return "Parenthesized";
    case NumberDoubt::Fraction: return "Fraction";
    case NumberDoubt::StrayMarks: return "StrayMarks";
    case NumberDoubt::Unreadable: return "Unreadable";
    case NumberDoubt::NoDate: return "NoDate";
    }
    return "?";
}

} // namespace

// What listing sites of several countries write in number fields, and
// whether the converters' reading ("." the decimal point, every digit
// joined) may not be the number meant. What reads right (US writings,
// groupings, a unit whose dot leaves the reading as it is) raises no doubt;
// a text that holds a number but reads 0 always does, and only a text
// without any number is NoNumber (told of after the save).
TEST(NumberDoubts, SitesWritingsAndTheirDoubts)
{
    const struct {
        const char* text;
        NumberDoubt doubt;
    } cases[] = {
        // Read as written.
        {"$1,250,000", NumberDoubt::None},    // US
        {"2.5", NumberDoubt::None},
        {"1.5", NumberDoubt::None},           // baths
        {"0.25", NumberDoubt::None},
        {"0.25 acres", NumberDoubt::None},
        {"0.250 acres", NumberDoubt::None}, // a lone "0" before the dot: a fraction
        {"1,500 sq ft", NumberDoubt::None},
        {"1,850 sqft", NumberDoubt::None},
        {"$975,000", NumberDoubt::None},
        {"$1,234.50", NumberDoubt::None},
        {"3 beds", NumberDoubt::None},
        {"Built 1998", NumberDoubt::None},
        {"-17", NumberDoubt::None},
        {"$-450", NumberDoubt::None},
        {"£450,000", NumberDoubt::None},      // UK
        {"Offers over £1,250,000", NumberDoubt::None},
        {"C$899,900", NumberDoubt::None},     // Canada
        {"650 m²", NumberDoubt::None},         // Australia
        {"AED 2,520,000", NumberDoubt::None}, // UAE
        {"1,25,00,000", NumberDoubt::None},           // India's grouping
        {"₹ 1,25,00,000", NumberDoubt::None},
        {"1,200 sq.ft", NumberDoubt::None},   // its one dot ends the number: 1200
        {"3 BHK", NumberDoubt::None},
        {"1\u00A0850\u00A0000\u00A0€", NumberDoubt::None}, // France: blanks that group
        {"1 850 000 €", NumberDoubt::None},
        {"1'250'000 CHF", NumberDoubt::None}, // Switzerland
        {"85 m²", NumberDoubt::None}, // "²" is no digit, "m" a metre
        {"96 M²", NumberDoubt::None},
        {"120 m.²", NumberDoubt::None}, // reads 120.
        {"5 m", NumberDoubt::None},       // a frontage, not millions: no currency beside it
        {"Baujahr 1998", NumberDoubt::None}, // Germany
        {"", NumberDoubt::None},
        {"   ", NumberDoubt::None},
        // Dots that group thousands, read as a decimal point (or, twice,
        // as no number).
        {"184.500 €", NumberDoubt::GroupingDots}, // Spain
        {"1.250.000 €", NumberDoubt::GroupingDots},
        {"92.750", NumberDoubt::GroupingDots},
        {"1.250,50 €", NumberDoubt::GroupingDots},
        {"€ 250.000", NumberDoubt::GroupingDots}, // Italy
        {"1.850 sq. ft.", NumberDoubt::StrayMarks}, // reads 0 for the unit's dots, before its own
        // A decimal comma, left out.
        {"85,5 m²", NumberDoubt::DecimalComma},
        {"1,25", NumberDoubt::DecimalComma},
        {"3,5 Zimmer", NumberDoubt::DecimalComma}, // Germany
        // Several numbers joined, or read as no number.
        {"30 a 50 años", NumberDoubt::SeveralNumbers},
        {"3 - 4", NumberDoubt::SeveralNumbers},
        {"3-4", NumberDoubt::SeveralNumbers},
        {"3 beds, 2 baths", NumberDoubt::SeveralNumbers},
        {"1998 2005", NumberDoubt::SeveralNumbers},
        {"30 50", NumberDoubt::SeveralNumbers}, // a blank before two digits groups nothing
        {"3/2", NumberDoubt::SeveralNumbers},   // beds and baths, no fraction
        {"12/05/2020", NumberDoubt::SeveralNumbers},
        {"05/2020", NumberDoubt::SeveralNumbers},
        {"85 m2", NumberDoubt::SeveralNumbers},
        {"₹ 45 Lac - 50 Lac", NumberDoubt::SeveralNumbers},
        // A word or letter that multiplies the number, left out.
        {"$1.2M", NumberDoubt::ShortForm},       // US
        {"$850K", NumberDoubt::ShortForm},
        {"$850k", NumberDoubt::ShortForm},
        {"$1.5B", NumberDoubt::ShortForm},
        {"$2.3MM", NumberDoubt::ShortForm},
        {"5 Mil", NumberDoubt::ShortForm},
        {"2K sq ft", NumberDoubt::ShortForm},
        {"£1.2m", NumberDoubt::ShortForm},       // UK
        {"£1.2 million", NumberDoubt::ShortForm},
        {"$1.2m", NumberDoubt::ShortForm},       // Australia
        {"AUD 1.2M", NumberDoubt::ShortForm},
        {"C$1.2 mn", NumberDoubt::ShortForm},    // Canada
        {"150 mil €", NumberDoubt::ShortForm},   // Spain
        {"1,2 millones €", NumberDoubt::ShortForm},
        {"1,2 Mio. €", NumberDoubt::ShortForm},  // Germany
        {"250 T€", NumberDoubt::ShortForm},
        {"1,2 Mrd. €", NumberDoubt::ShortForm},
        {"CHF 1.25 Mio.", NumberDoubt::ShortForm}, // Switzerland
        {"1,2 M€", NumberDoubt::ShortForm},      // France
        {"250 k€", NumberDoubt::ShortForm},
        {"1,2 mln", NumberDoubt::ShortForm},     // Italy
        {"₹ 45 Lac", NumberDoubt::ShortForm},    // India
        {"₹ 45 LAC", NumberDoubt::ShortForm},
        {"₹ 1.25 Crore", NumberDoubt::ShortForm},
        {"₹ 1.2 Cr", NumberDoubt::ShortForm},
        {"Rs. 45 Lakh", NumberDoubt::ShortForm},
        {"₹45L", NumberDoubt::ShortForm},
        {"INR 2.5 Cr.", NumberDoubt::ShortForm},
        {"AED 2.5M", NumberDoubt::ShortForm},    // UAE
        {"3 bn", NumberDoubt::ShortForm},
        {"2 Millionen €", NumberDoubt::ShortForm}, // Germany
        {"€ 2 milioni", NumberDoubt::ShortForm},   // Italy
        {"€ 450 mila", NumberDoubt::ShortForm},
        {"€ 2 miljoen", NumberDoubt::ShortForm},   // Netherlands
        {"R$ 2 milhões", NumberDoubt::ShortForm},  // Brazil
        {"R$ 2 mi", NumberDoubt::ShortForm},
        {"1.2M", NumberDoubt::ShortForm},          // no currency: "M" against the number
        {"₺ 450 bin", NumberDoubt::ShortForm},     // Turkey: a word no list here holds
        {"2 万", NumberDoubt::ShortForm},
        // Words that leave the number as it is, in the sites' languages.
        {"£450,000 L/H", NumberDoubt::None}, // UK leasehold: no word of its own
        {"£450,000 guide price", NumberDoubt::None},
        {"4 bed", NumberDoubt::None},        // Australia
        {"2 car", NumberDoubt::None},
        {"3 bd", NumberDoubt::None},          // US
        {"4 Zimmer", NumberDoubt::None},     // Germany
        {"3 pièces", NumberDoubt::None},     // France
        {"2 baños", NumberDoubt::None},      // Spain
        {"3 quartos", NumberDoubt::None},    // Brazil
        {"47 m²", NumberDoubt::None},
        {"3 locali", NumberDoubt::None},     // Italy
        {"5 kamers", NumberDoubt::None},     // Netherlands
        {"25 years", NumberDoubt::None},
        {"2 mi", NumberDoubt::None},         // miles, without a currency
        {"1,850,000 EUR", NumberDoubt::None},
        // A minus written otherwise, left out.
        {"−450", NumberDoubt::OtherMinus}, // U+2212
        {"–450", NumberDoubt::OtherMinus}, // an en dash
        {"−$5,000", NumberDoubt::OtherMinus},
        {"$ –5,000", NumberDoubt::OtherMinus},
        // Parentheses: a negative number to its writer.
        {"(5,000)", NumberDoubt::Parenthesized},
        {"($5,000)", NumberDoubt::Parenthesized},
        {"$(5,000)", NumberDoubt::Parenthesized},
        // A fraction, left out or joined.
        {"½", NumberDoubt::Fraction},
        {"2½", NumberDoubt::Fraction},
        {"2 ½ baths", NumberDoubt::Fraction},
        {"1 1/2", NumberDoubt::Fraction},
        {"2-1/2 baths", NumberDoubt::Fraction},
        {"3/4 acre", NumberDoubt::Fraction},
        // Dots or dashes of the words beside the number, read with it.
        {"1800 Sq.ft.", NumberDoubt::StrayMarks}, // India: reads 0
        {"1800 SQ.FT.", NumberDoubt::StrayMarks},
        {"1,850 sq. ft.", NumberDoubt::StrayMarks}, // US, Canada: reads 0
        {"1,200 Sq. Ft.", NumberDoubt::StrayMarks},
        {"111.5 sq. m.", NumberDoubt::StrayMarks},   // UK
        {"1.5 m.²", NumberDoubt::StrayMarks},
        {"0.25 ac.", NumberDoubt::StrayMarks},
        {"Rs. 45,00,000", NumberDoubt::StrayMarks}, // reads 0.45
        {"₹ 45,00,000/-", NumberDoubt::StrayMarks}, // reads 0
        {"Approx. 1,850", NumberDoubt::StrayMarks},
        {"Price - 450,000", NumberDoubt::StrayMarks}, // reads -450000
        {"450-", NumberDoubt::StrayMarks}, // a minus after it: reads 0
        // A number the converters read as none.
        {"1.2.3", NumberDoubt::Unreadable},
        {"४५", NumberDoubt::Unreadable},   // Devanagari digits
        {"١٢٠٠", NumberDoubt::Unreadable}, // Arabic-Indic digits
        // No number at all.
        {"AREA UNIT", NumberDoubt::NoNumber},
        {"-", NumberDoubt::NoNumber},
        {"Price on request", NumberDoubt::NoNumber},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DoubtName(DoubtOfNumberText(QString::fromUtf8(c.text))), DoubtName(c.doubt)) << c.text;
}

// Each doubt's line names what the converters read and why; a word that
// multiplies, a minus, or the words whose dots are joined are named as
// written.
TEST(NumberDoubts, EachDoubtsLineSaysWhatItReadsAsAndWhy)
{
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"$1.2M", "SELLINGPR: \"$1.2M\" reads as 1.2 (\"M\" multiplies it)"},
        {"₹ 45 LAC", "SELLINGPR: \"₹ 45 LAC\" reads as 45 (\"LAC\" multiplies it)"},
        {"1,2 Mio. €", "SELLINGPR: \"1,2 Mio. €\" reads as 12 (\"Mio\" multiplies it)"},
        {"−450", "SELLINGPR: \"−450\" reads as 450 (its minus \"−\" is not read)"},
        {"(5,000)", "SELLINGPR: \"(5,000)\" reads as 5000 (in parentheses it may be negative)"},
        {"1 1/2", "SELLINGPR: \"1 1/2\" reads as 112 (its fraction is not read as one)"},
        {"½", "SELLINGPR: \"½\" reads as 0 (its fraction is not read as one)"},
        {"1800 Sq.ft.", "SELLINGPR: \"1800 Sq.ft.\" reads as 0 (the dots or dashes in \"Sq.ft.\" are read with it)"},
        {"Rs. 45,00,000/-",
         "SELLINGPR: \"Rs. 45,00,000/-\" reads as 0 (the dots or dashes in \"Rs.\", \"/-\" are read with it)"},
        {"Approx. 1,850", "SELLINGPR: \"Approx. 1,850\" reads as 0.185 (the dots or dashes in \"Approx.\" are read "
                          "with it)"},
        {"1.2.3", "SELLINGPR: \"1.2.3\" reads as 0 (its marks make it no number)"},
        {"४५", "SELLINGPR: \"४५\" reads as 0 (its digits are not 0 to 9)"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(DoubtfulNumberLine({QStringLiteral("SELLINGPR"), text, DoubtOfNumberText(text)}),
                  QString::fromUtf8(c.line));
    }
}

// The save's question names only number fields, each with what the
// converters read, a number read as 0 among them; a field the grid names
// twice counts by its later value, as it is the one written; a text without
// any number is left to the words after the save.
TEST(NumberDoubts, MisreadRowsAreNumberFieldsWithWhatTheyReadAs)
{
    const QList<ColumnInfo> columns = {
        ColumnFromDeclaredType(QStringLiteral("CENTRALKEY"), QStringLiteral("VARCHAR(255)")),
        ColumnFromDeclaredType(QStringLiteral("SELLINGPR"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("AGE"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("GLA"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("TAXES"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("BEDROOM"), QStringLiteral("INTEGER")),
    };
    const FieldValueRows rows({
        {QStringLiteral("CENTRALKEY"), QStringLiteral("Calle Mayor 3 - 5")},
        {QStringLiteral("sellingpr"), QStringLiteral("184.500 €")},
        {QStringLiteral("AGE"), QStringLiteral("30 a 50 años")},
        {QStringLiteral("GLA"), QStringLiteral("AREA UNIT")}, // told of after the save
        {QStringLiteral("GLA"), QStringLiteral("85,5")},
        {QStringLiteral("AGE"), QStringLiteral("40")},
        {QStringLiteral("TAXES"), QStringLiteral("₹ 45,000/-")},
        {QStringLiteral("BEDROOM"), QStringLiteral("N/A")},
    });
    const QList<DoubtfulNumber> misread = MisreadValuesOfRows(columns, rows);
    QStringList lines;
    for (const DoubtfulNumber& d : misread)
        lines << DoubtfulNumberLine(d);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("SELLINGPR: \"184.500 €\" reads as 184.5 (its dots group thousands)"),
                                  QStringLiteral("GLA: \"85,5\" reads as 855 (its comma is a decimal point)"),
                                  QStringLiteral("TAXES: \"₹ 45,000/-\" reads as 0 (the dots or dashes in "
                                                 "\"/-\" are read with it)")}));
}

// What listing sites of several countries write in the Databook's number,
// date and text fields, and the line each value the save would store
// otherwise than the page means gets (none for a value that reads right).
// Each line gives the true reason: "k.k." of a Dutch price is read with the
// number, no letter of it multiplies; a date in a language's words reads as
// the page means, a text with no date is named with the date it stores.
TEST(NumberDoubts, WritingsOfListingSitesOfSeveralCountries)
{
    const QList<ColumnInfo> columns = {
        ColumnFromDeclaredType(QStringLiteral("CENTRALKEY"), QStringLiteral("VARCHAR(255)")),
        ColumnFromDeclaredType(QStringLiteral("SELLINGPR"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("GLA"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("BEDROOM"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("SALEDATE"), QStringLiteral("DATE")),
        ColumnFromDeclaredType(QStringLiteral("REMARKS"), QStringLiteral("VARCHAR(255)")),
    };
    const struct {
        const char* site;
        const char* field;
        const char* text;
        const char* line;
    } cases[] = {
        {"US", "SELLINGPR", "$1,250,000", ""},
        {"US", "GLA", "1,850 sq ft", ""},
        {"US", "REMARKS", "3 bd | 2 ba", ""},
        {"US", "BEDROOM", "3 bd", ""},
        {"US", "SALEDATE", "02/18/2026", ""},
        {"US", "SALEDATE", "Feb 18, 2026", ""},
        {"US", "SALEDATE", "10:30 AM", "SALEDATE: \"10:30 AM\" reads as 12/30/1899 (no date: the date that stands for none)"},
        {"US", "SELLINGPR", "1.2M", "SELLINGPR: \"1.2M\" reads as 1.2 (\"M\" after it may multiply it)"},
        {"UK", "SELLINGPR", "£450,000 L/H", ""},
        {"UK", "SALEDATE", "18 Feb 2026", ""},
        {"UK", "SALEDATE", "Listed: soon",
         "SALEDATE: \"Listed: soon\" reads as 12/30/1899 (no date: the date that stands for none)"},
        {"Germany", "SELLINGPR", "2 Millionen €", "SELLINGPR: \"2 Millionen €\" reads as 2 (\"Millionen\" multiplies it)"},
        {"Germany", "GLA", "120 m²", ""},
        {"Germany", "SALEDATE", "18. Februar 2026", ""},
        {"Germany", "SALEDATE", "25.04.2017", ""},
        {"Germany", "SALEDATE", "10.02.2026", ""},
        {"France", "SELLINGPR", "1 850 000 €", ""},
        {"France", "SALEDATE", "18 février 2026", ""},
        {"France", "SALEDATE", "Publié le 18 février 2026",
         "SALEDATE: \"Publié le 18 février 2026\" reads as 12/30/1899 (no date: the date that stands for none)"},
        {"Spain", "SELLINGPR", "184.500 €", "SELLINGPR: \"184.500 €\" reads as 184.5 (its dots group thousands)"},
        {"Spain", "SALEDATE", "18 de febrero de 2026", ""},
        {"Spain", "SALEDATE", "25/04/2017", ""},
        {"Italy", "SELLINGPR", "€ 2 milioni", "SELLINGPR: \"€ 2 milioni\" reads as 2 (\"milioni\" multiplies it)"},
        {"Italy", "SELLINGPR", "€ 450 mila", "SELLINGPR: \"€ 450 mila\" reads as 450 (\"mila\" multiplies it)"},
        {"Italy", "SALEDATE", "18 febbraio 2026", ""},
        {"Netherlands", "SELLINGPR", "€ 2 miljoen", "SELLINGPR: \"€ 2 miljoen\" reads as 2 (\"miljoen\" multiplies it)"},
        {"Netherlands", "SELLINGPR", "€ 450.000 k.k.",
         "SELLINGPR: \"€ 450.000 k.k.\" reads as 0 (the dots or dashes in \"k.k.\" are read with it; its dots group "
         "thousands)"},
        {"Netherlands", "SALEDATE", "18 februari 2026", ""},
        {"India", "SELLINGPR", "₹ 45 Lac", "SELLINGPR: \"₹ 45 Lac\" reads as 45 (\"Lac\" multiplies it)"},
        {"India", "GLA", "1800 Sq.ft.",
         "GLA: \"1800 Sq.ft.\" reads as 0 (the dots or dashes in \"Sq.ft.\" are read with it)"},
        {"India", "BEDROOM", "3 BHK", ""},
        {"Brazil", "SELLINGPR", "R$ 2 milhões", "SELLINGPR: \"R$ 2 milhões\" reads as 2 (\"milhões\" multiplies it)"},
        {"Brazil", "SELLINGPR", "R$ 2 mi", "SELLINGPR: \"R$ 2 mi\" reads as 2 (\"mi\" multiplies it)"},
        {"Brazil", "SELLINGPR", "R$ 437.500", "SELLINGPR: \"R$ 437.500\" reads as 437.5 (its dots group thousands)"},
        {"Brazil", "GLA", "47 m²", ""},
        {"Brazil", "SALEDATE", "18 de fevereiro de 2026", ""},
        {"Brazil", "SALEDATE", "Anúncio criado em 18 de fevereiro de 2026",
         "SALEDATE: \"Anúncio criado em 18 de fevereiro de 2026\" reads as 12/30/1899 (no date: the date that stands "
         "for none)"},
        {"Turkey", "SELLINGPR", "₺ 4,5 milyon", "SELLINGPR: \"₺ 4,5 milyon\" reads as 45 (\"milyon\" after it may multiply it)"},
        {"Australia", "SELLINGPR", "$1.2m", "SELLINGPR: \"$1.2m\" reads as 1.2 (\"m\" multiplies it)"},
        {"Australia", "GLA", "650 m²", ""},
        {"Canada", "SELLINGPR", "C$899,900", ""},
        {"Canada", "GLA", "1,850 sq. ft.",
         "GLA: \"1,850 sq. ft.\" reads as 0 (the dots or dashes in \"sq.\", \"ft.\" are read with it)"},
        {"any", "SALEDATE", "", ""}, // blank: stored as no date, as meant
    };
    for (const auto& c : cases) {
        const FieldValueRows rows({{QStringLiteral("CENTRALKEY"), QStringLiteral("1 MAIN ST")},
                                   {QString::fromUtf8(c.field), QString::fromUtf8(c.text)}});
        QStringList lines;
        for (const DoubtfulNumber& d : MisreadValuesOfRows(columns, rows))
            lines << DoubtfulNumberLine(d);
        EXPECT_EQ(lines.join(u'\n'), QString::fromUtf8(c.line)) << c.site << ": " << c.text;
    }
}

// The words listing sites write right after a number to say what it counts,
// when, how often a sum is paid or what kind of price it is, in the
// languages the program reads, leave the number as it is: each is stored as
// the page means it and W asks nothing. A word that multiplies, or one of a
// language no list holds, is still asked about, and each question says why
// in true words; the currency a Mexican price names ("MN", moneda nacional)
// is no multiplier.
TEST(NumberDoubts, WordsThatOnlyCountOrQualifyAskNothing)
{
    const QList<ColumnInfo> columns = {
        ColumnFromDeclaredType(QStringLiteral("CENTRALKEY"), QStringLiteral("VARCHAR(255)")),
        ColumnFromDeclaredType(QStringLiteral("SELLINGPR"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("GLA"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("BEDROOM"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("BATHS"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("GARAGE"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("FLOOR"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("DOM"), QStringLiteral("INTEGER")),
        ColumnFromDeclaredType(QStringLiteral("HOAFEE"), QStringLiteral("DOUBLE")),
        ColumnFromDeclaredType(QStringLiteral("YEARBUILT"), QStringLiteral("INTEGER")),
    };
    const struct {
        const char* site;
        const char* field;
        const char* text;
        const char* stored;
        const char* asked;
    } cases[] = {
        // Counts.
        {"Mexico", "BEDROOM", "3 recámaras", "3", ""},
        {"Mexico", "BEDROOM", "3 Rec.", "3", ""},
        {"Mexico", "GARAGE", "2 estac.", "2", ""},
        {"Mexico", "GARAGE", "2 estacionamientos", "2", ""},
        {"Mexico", "BATHS", "1 medio baño", "1", ""},
        {"Argentina", "BEDROOM", "3 ambientes", "3", ""},
        {"Spain", "FLOOR", "5th floor", "5", ""},
        {"Spain", "BATHS", "2 WCs", "2", ""},
        {"France", "FLOOR", "2e étage", "2", ""},
        {"Brazil", "FLOOR", "5º andar", "5", ""},
        {"US", "GARAGE", "2 carports", "2", ""},
        {"US", "GLA", "1,850 finished sqft", "1850", ""},
        {"Germany", "YEARBUILT", "1998 erbaut", "1998", ""},
        // Days on the market.
        {"Germany", "DOM", "vor 3 Tagen", "3", ""},
        {"Germany", "DOM", "seit 3 Tagen online", "3", ""},
        {"France", "DOM", "il y a 3 jours", "3", ""},
        {"Spain", "DOM", "hace 3 días", "3", ""},
        {"Italy", "DOM", "3 giorni fa", "3", ""},
        {"Netherlands", "DOM", "3 dagen", "3", ""},
        {"Brazil", "DOM", "há 3 dias", "3", ""},
        {"US", "DOM", "3 DOM", "3", ""},
        // Fees by period.
        {"Germany", "HOAFEE", "250 monatlich", "250", ""},
        {"France", "HOAFEE", "150 mensuels", "150", ""},
        {"Italy", "HOAFEE", "€ 150 mensili", "150", ""},
        {"US", "HOAFEE", "$250 quarterly", "250", ""},
        {"US", "HOAFEE", "$250 annual", "250", ""},
        {"UK", "HOAFEE", "£1,200 service charge", "1200", ""},
        {"Brazil", "HOAFEE", "R$ 850 condomínio", "850", ""},
        {"Netherlands", "HOAFEE", "€ 150 servicekosten", "150", ""},
        // Kinds of price, and currencies.
        {"US", "SELLINGPR", "$450,000 asking price", "450000", ""},
        {"US", "SELLINGPR", "$450,000 list price", "450000", ""},
        {"UK", "SELLINGPR", "£450,000 shared ownership", "450000", ""},
        {"Spain", "SELLINGPR", "450000 negociables", "450000", ""},
        {"Italy", "SELLINGPR", "€ 450000 trattabili", "450000", ""},
        {"Netherlands", "SELLINGPR", "€ 450000 kosten koper", "450000", ""},
        {"Mexico", "SELLINGPR", "$3,500,000 MN", "3500000", ""},
        {"Mexico", "SELLINGPR", "$3,500,000 pesos", "3500000", ""},
        {"Brazil", "SELLINGPR", "450000 reais", "450000", ""},
        // Still asked: the value reads as another number than the page means.
        {"Mexico", "SELLINGPR", "$3,500,000 M.N.", "0",
         "SELLINGPR: \"$3,500,000 M.N.\" reads as 0 (the dots or dashes in \"M.N.\" are read with it)"},
        {"Canada", "SELLINGPR", "C$1.2 mn", "1.2", "SELLINGPR: \"C$1.2 mn\" reads as 1.2 (\"mn\" multiplies it)"},
        {"US", "SELLINGPR", "$850K", "850", "SELLINGPR: \"$850K\" reads as 850 (\"K\" multiplies it)"},
        {"Germany", "SELLINGPR", "1,2 Mio. €", "12", "SELLINGPR: \"1,2 Mio. €\" reads as 12 (\"Mio\" multiplies it)"},
        {"Turkey", "SELLINGPR", "₺ 450 bin", "450", "SELLINGPR: \"₺ 450 bin\" reads as 450 (\"bin\" after it may multiply it)"},
        {"Germany", "HOAFEE", "250,50 monatlich", "25050",
         "HOAFEE: \"250,50 monatlich\" reads as 25050 (its comma is a decimal point)"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NumberText(CDouble(text)), QString::fromLatin1(c.stored)) << c.site << ": " << c.text;
        const FieldValueRows rows({{QStringLiteral("CENTRALKEY"), QStringLiteral("1 MAIN ST")},
                                   {QString::fromLatin1(c.field), text}});
        QStringList lines;
        for (const DoubtfulNumber& d : MisreadValuesOfRows(columns, rows))
            lines << DoubtfulNumberLine(d);
        EXPECT_EQ(lines.join(u'\n'), QString::fromUtf8(c.asked)) << c.site << ": " << c.text;
    }
}

// The question and the closing words name what the values are in doubt as.
TEST(NumberDoubts, DoubtedKindsNameNumbersDatesOrBoth)
{
    const DoubtfulNumber price{QStringLiteral("SELLINGPR"), QStringLiteral("184.500 €"), NumberDoubt::GroupingDots};
    const DoubtfulNumber date{QStringLiteral("SALEDATE"), QStringLiteral("soon"), NumberDoubt::NoDate};
    EXPECT_EQ(DoubtedKinds({price}), QStringLiteral("numbers"));
    EXPECT_EQ(DoubtedKinds({date}), QStringLiteral("dates"));
    EXPECT_EQ(DoubtedKinds({date, price}), QStringLiteral("numbers or dates"));
}
