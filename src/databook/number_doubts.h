#pragma once
// Values of number fields that may not be stored as the number the page
// means. The converters read "." as the decimal point and join every digit
// of a text (number_converters.h), which is what US pages and stored
// layouts rely on ("1.5" baths, "$1,250,000"). A site that writes numbers
// another way is read otherwise than it means: "184.500 €" (thousands
// grouped by dots) reads 184.5, "30 a 50 años" (a range) reads 3050, "$1.2M"
// and "₹ 45 Lac" (a word that multiplies) read 1.2 and 45, "1800 Sq.ft."
// (the unit's dots joined to the number) reads as no number. A date field's
// text that is no date ("Listed: soon") is stored as 12/30/1899, the date
// that stands for none. The save names such values rather than store them
// without a word.

#include "databook/column_info.h"

#include <QList>
#include <QString>

namespace ff {

class DatabookGridRows;

enum class NumberDoubt {
    None,           // read as written, or blank
    NoNumber,       // no number at all: "AREA UNIT", "-"; stored as 0
    GroupingDots,   // dots that group digits by threes, read as a decimal point: "184.500 €", "1.250.000 €"
    DecimalComma,   // a comma that is the decimal point, left out: "85,5 m²" reads 855
    SeveralNumbers, // several numbers read as one: "30 a 50 años" reads 3050, "3 - 4" reads 0
    ShortForm,      // a word after the number that multiplies it, or may (any word not known to leave a
                    // number as it is), left out: "$1.2M" reads 1.2, "₹ 45 Lac" 45, "€ 2 milioni" 2
    OtherMinus,     // a minus other than "-", left out: "−450" reads 450
    Parenthesized,  // a number in parentheses, which its writer means as negative: "(5,000)" reads 5000
    Fraction,       // a fraction, left out or joined: "2½" reads 2, "1 1/2" reads 112
    StrayMarks,     // dots or dashes of the words beside the number read with it: "1800 Sq.ft." reads 0,
                    // "Rs. 45,00,000" reads 0.45
    Unreadable,     // a number the converters read as none: "1.2.3", digits other than 0-9; stored as 0
    NoDate,         // a date field's text that is no date: stored as 12/30/1899, the date that stands for none
};

// How the converters' reading of a number field's text may differ from the
// number its writer meant. Commas that group digits ("$1,250,000",
// "1,500 sq ft", "1,25,000") and blanks or apostrophes that do so
// ("1 850 000 €", "1'250'000") read as written; so do "2.5", "0.25",
// "$975,000", "-17" and a unit whose dots leave the reading as it is
// ("1,850 sq.ft", "120 m.²"). Only NoNumber is a text without any number:
// every other doubt is of a text that holds one.
NumberDoubt DoubtOfNumberText(const QString& text);

// NoDate for a date field's text that is stored as the zero date: not blank
// (a blank date is stored as 1/1/1900, no date as meant), yet with words that
// are no date's ("Listed: soon", "Anúncio criado em 18 de fevereiro de
// 2026") or a time alone ("10:30 AM"); None otherwise.
NumberDoubt DoubtOfDateText(const QString& text);

// A value a number or date field was given whose reading is in doubt.
struct DoubtfulNumber {
    QString field;
    QString text;
    NumberDoubt doubt = NumberDoubt::None;
    bool operator==(const DoubtfulNumber&) const = default;
};

// While one lives, the Databook's field setter (AdoSetFieldByName) notes
// every number or date field whose text it stored with a doubt, so that the
// save can name those values (the innermost one notes). A field written
// twice in one save (a retried step) is named once.
class DoubtfulNumbers {
public:
    DoubtfulNumbers();
    ~DoubtfulNumbers();
    DoubtfulNumbers(const DoubtfulNumbers&) = delete;
    DoubtfulNumbers& operator=(const DoubtfulNumbers&) = delete;

    const QList<DoubtfulNumber>& noted() const { return noted_; }
    // Called by the setter for each number or date field it writes, with
    // the doubt of its text (None notes nothing).
    static void note(const QString& field, const QString& text, NumberDoubt doubt);

private:
    DoubtfulNumbers* outer_;
    QList<DoubtfulNumber> noted_;
};

// The rows whose field is a number column of `columns` and whose text reads
// otherwise than it is written, a number read as 0 included (no NoNumber: a
// text without any number is told of once it is stored), and those whose
// field is a date column and whose text is no date.
QList<DoubtfulNumber> MisreadValuesOfRows(const QList<ColumnInfo>& columns, const DatabookGridRows& rows);

// `SELLINGPR: "184.500 €" reads as 184.5 (its dots group thousands)`,
// `GLA: "1800 Sq.ft." reads as 0 (the dots or dashes in "Sq.ft." are read with it)`,
// `SALEDATE: "Listed: soon" reads as 12/30/1899 (no date: the date that stands for none)`.
QString DoubtfulNumberLine(const DoubtfulNumber& value);

// What the values are in doubt as, for a message's words: "numbers",
// "dates" or "numbers or dates".
QString DoubtedKinds(const QList<DoubtfulNumber>& values);

} // namespace ff
