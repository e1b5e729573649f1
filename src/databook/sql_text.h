#pragma once
// Text operations of the data-access layer. Values reach SQL only as bound
// parameters, so SqlDoubleUp is not used to build statements; it stays for
// the texts the program shows or compares in the old quoted form.

#include <QString>
#include <cstdint>

namespace ff {

// Every occurrence of `find` replaced; the replacement is not searched again.
// After at least one replacement, a rest made only of blanks is dropped.
QString ReplaceChar(const QString& text, const QString& find, const QString& replacement);
QString DoubleUp(const QString& text, const QString& character);
bool DoIllegalSqlCharsExist(const QString& text);
// Doubles every "'" and then every "*": O'Brien*s gives O''Brien**s.
QString SqlDoubleUp(const QString& text);
// Only the characters with codes 33 to 126 (the blank goes too).
QString RemoveUnprintableChars(const QString& text);
// 1 for the stored true flag -1, else 0 (for check boxes).
std::int16_t IsTrue(std::int16_t flag);

} // namespace ff
