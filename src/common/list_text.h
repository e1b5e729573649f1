#pragma once
// Text helpers of the list-box family.

#include <QString>

namespace ff {

// Places where `search` occurs, case significant, overlapping ones counted;
// 0 for an empty search.
int CountOccurrences(const QString& text, const QString& search);

// True when digits and "-" are at least one and at least as many as all
// other characters.
bool IsMostlyNumeric(const QString& text);

// The text after the first `start` (all when none), cut before the first
// `end` within that part (all when none). Case significant.
QString TextBetween(const QString& text, const QString& start, const QString& end);

} // namespace ff
