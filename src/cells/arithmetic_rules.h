#pragma once
// Rules that compute with numbers: from the text and the rule's first
// parameter, from other prompts' fields, from registers A and B and from
// the memory positions 0..100 (rules_engine.h), which keep a value for later
// rules of any cell.
//
// Numbers are read with "." as the decimal point and written with "." too,
// whatever the locale, so a result can be read back by the next rule or the
// Databook. A zero divisor gives "".

#include <QString>

namespace ff {

// The number in the digits, "-" and "." of the text ("$1,250" reads 1250,
// "1.2.3" reads 1.2, "5-6" reads 5; no number reads 0).
double RuleNumber(const QString& text);

void RegisterArithmeticRules();

} // namespace ff
