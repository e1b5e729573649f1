#pragma once
// Cuts the portions out of a one-line United States address such as
// "123 Main St, Springfield, IL 62704-1234 Sangamon": street, city, state
// code, ZIP code and county.

#include <QString>

namespace ff {

struct AddressParts {
    QString ADDRESS; // street part, with the separator that ended it
    QString CITY;
    QString STATE;   // two letters, case as written
    QString ZIP;
    QString COUNTY;
};

AddressParts ParseAddress(const QString& text);

QString AddressPortion(const QString& text); // ADDRESS as parsed (untrimmed)
QString CityPortion(const QString& text);    // CITY trimmed
QString StatePortion(const QString& text);   // STATE as written
QString ZipPortion(const QString& text);     // ZIP trimmed
QString CountyPortion(const QString& text);  // COUNTY trimmed

// 1-based position of the last occurrence of ch; 0 when there is none.
int LastCharPos(const QString& text, QChar ch);
// The first two characters when they are a state code standing alone (not
// the start of a longer word); otherwise "".
QString StateAtStart(const QString& text);
// True when the first two characters, trimmed and upper-cased, are one of
// the 51 codes (the fifty states and DC).
bool IsStateCode(const QString& code);
// The leading run of digits and "-" of the text trimmed of blanks.
QString LeadingZip(const QString& text);

void RegisterAddressRules();

} // namespace ff
