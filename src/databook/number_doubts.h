#pragma once
// Values of number fields that may not be stored as the number the page
// means. The converters read "." as the decimal point and join every digit
// of a text (number_converters.h), which is what US pages and stored
// layouts rely on ("1.5" baths, "$1,250,000"). A site that writes numbers
// another way is read otherwise than it means: "184.500 €" (thousands
// grouped by dots) reads 184.5, "30 a 50 años" (a range) reads 3050, "$1.2M"
// and "₹ 45 Lac" (a word that multiplies) read 1.2 and 45, "1800 Sq.ft."
// (the unit's dots joined to the number) reads as no number. The save names
// such values rather than store them without a word.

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
    ShortForm,      // a word that multiplies the number, left out: "$1.2M" reads 1.2, "₹ 45 Lac" 45
    OtherMinus,     // a minus other than "-", left out: "−450" reads 450
    Parenthesized,  // a number in parentheses, which its writer means as negative: "(5,000)" reads 5000
    Fraction,       // a fraction, left out or joined: "2½" reads 2, "1 1/2" reads 112
    StrayMarks,     // dots or dashes of the words beside the number read with it: "1800 Sq.ft." reads 0,
                    // "Rs. 45,00,000" reads 0.45
    Unreadable,     // a number the converters read as none: "1.2.3", digits other than 0-9; stored as 0
};

// How the converters' reading of a number field's text may differ from the
// number its writer meant. Commas that group digits ("$1,250,000",
// "1,500 sq ft", "1,25,000") and blanks or apostrophes that do so
// ("1 850 000 €", "1'250'000") read as written; so do "2.5", "0.25",
// "$975,000", "-17" and a unit whose dots leave the reading as it is
// ("1,850 sq.ft", "120 m.²"). Only NoNumber is a text without any number:
// every other doubt is of a text that holds one.
NumberDoubt DoubtOfNumberText(const QString& text);

// A value a number field was given whose reading is in doubt.
struct DoubtfulNumber {
    QString field;
    QString text;
    NumberDoubt doubt = NumberDoubt::None;
    bool operator==(const DoubtfulNumber&) const = default;
};

// While one lives, the Databook's field setter (AdoSetFieldByName) notes
// every number field whose text it stored with a doubt, so that the save can
// name those values (the innermost one notes). A field written twice in one
// save (a retried step) is named once.
class DoubtfulNumbers {
public:
    DoubtfulNumbers();
    ~DoubtfulNumbers();
    DoubtfulNumbers(const DoubtfulNumbers&) = delete;
    DoubtfulNumbers& operator=(const DoubtfulNumbers&) = delete;

    const QList<DoubtfulNumber>& noted() const { return noted_; }
    // Called by the setter for each number field it writes.
    static void note(const QString& field, const QString& text);

private:
    DoubtfulNumbers* outer_;
    QList<DoubtfulNumber> noted_;
};

// The rows whose field is a number column of `columns` and whose text reads
// otherwise than it is written, a number read as 0 included (no NoNumber: a
// text without any number is told of once it is stored).
QList<DoubtfulNumber> MisreadNumbersOfRows(const QList<ColumnInfo>& columns, const DatabookGridRows& rows);

// `SELLINGPR: "184.500 €" reads as 184.5 (its dots group thousands)`,
// `GLA: "1800 Sq.ft." reads as 0 (the dots or dashes in "Sq.ft." are read with it)`.
QString DoubtfulNumberLine(const DoubtfulNumber& value);

} // namespace ff
