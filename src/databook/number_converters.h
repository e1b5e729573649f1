#pragma once
// Number converters for captured text: a page value such as "$1,234.50" or
// "3 beds" becomes a number, and anything that does not read as one becomes
// 0. They never fail and never show a message, so the rules engine and page
// mining can use them on any text.

#include <QString>
#include <cstdint>

namespace ff {

// Only the digits, "-" and "." of the text, in order, are read; "." is the
// decimal point whatever the locale. An empty remainder, "-", "." or "-."
// read as 0; a remainder that is no number ("1-2", "1.2.3") or a number
// outside the target's range gives 0.
double CDouble(const QString& text);
float Csingle(const QString& text);
// Whole-number converters round half to even (2.5 gives 2, 3.5 gives 4).
std::int16_t CInteger(const QString& text);
std::int32_t CLong(const QString& text);

// Whether the text holds a number the converters read as such: its digits,
// "-" and "." make one number with at least one digit. "AREA UNIT", "-" and
// "1-2" do not (the converters give 0 for them).
bool ReadsAsNumber(const QString& text);

} // namespace ff
