#pragma once
// The formatting function the FORMAT rule offers: a pattern of number, date
// or text codes applied to a captured text, as layouts write them
// ("#,##0.00", "mm/dd/yyyy", ">"). Separators are fixed ("." decimal point,
// "," thousands, "/" dates, ":" times) and names are English, whatever the
// user's locale, so a layout gives the same value on every machine.

#include <QString>

namespace ff {

// Formats `text` by `pattern`:
// - a text that reads as a number ("1234.5", "-12", "$1,250", "1E3") goes
//   through the number codes: 0 # . , % E+ E- e+ e-, sections
//   positive;negative;zero, and the named formats "General Number",
//   "Currency", "Fixed", "Standard", "Percent", "Scientific", "Yes/No",
//   "True/False", "On/Off";
// - one that reads as a date goes through the date codes: d dd ddd dddd
//   ddddd dddddd w ww m mm mmm mmmm q y yy yyyy h hh n nn s ss ttttt c,
//   AM/PM am/pm A/P a/p AMPM, and "General Date", "Long Date",
//   "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time"
//   (weeks start on Sunday, week 1 holds 1 January);
// - any other text goes through the text codes @ & < > ! with sections
//   non-empty;empty.
// Number codes on a date use its serial number (days since 12/30/1899),
// date codes on a number read it as such a serial. Literals: "\x", "..."
// and any character without a meaning. An empty pattern gives the text.
QString VbFormat(const QString& text, const QString& pattern);

} // namespace ff
