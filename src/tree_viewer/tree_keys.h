#pragma once
// The fixed keys of the cell tree's group and definition nodes, and the
// small pieces every view builds its node texts from.

#include <QString>

namespace ff {

// 0 "WEBCELL GROUP", 1 "WEBCELL DEFINITION", 2 "PROMPT PROFILE GROUP",
// 3 "PROMPT PROFILE DEFINITION", 4 "DATA PROFILE GROUP", 5 "DATA PROFILE
// DEFINITION", 6 "PROMPT CELL GROUP", 7 "PROMPT CELL DEFINITION", 8 "DATA
// CELL GROUP", 9 "DATA CELL DEFINITION", 10 "APPRAISAL CELL GROUP", 11
// "APPRAISAL CELL DEFINITION", 12 "RULE GROUP", 13 "RULE DEFINITION"; any
// other number the empty text.
QString TreeKey(int whichkey);

inline constexpr int kWebCellGroup = 0;
inline constexpr int kPromptProfileGroup = 2;
inline constexpr int kDataProfileGroup = 4;
inline constexpr int kPromptCellGroup = 6;

// A yes/no field as the node texts show it.
inline QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A direction code's word ("EAST" ... "SIBLINGS"); empty for any other code.
QString DirectionWord(int code);

// A running number in a key or text. The views number with plain ints: a
// list of more than 32767 cells is numbered on instead of failing.
inline QString Num(int n) { return QString::number(n); }

} // namespace ff
