#pragma once
// The geometry of web cells: a reference point per cell, distances between
// reference points, the four side tests and the text-style test.
//
// The box fields are decimal text, read with the captured-number cleaning
// (CLong: digits, "-" and "." kept; "", "-", "." and "-." read 0; a text that
// still is no number reads 0; halves round to even) into 32-bit integers, so
// a page taller or wider than 32767 pixels keeps its geometry instead of
// collapsing to 0 or overflowing.

#include "cells/web_cell.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace ff {

// Reference point: left + width / 2 and top + height / 2, in double, rounded
// to the nearest whole number with halves to even. The page walk stores the
// enclosing box's centre in divleft/divtop, so the point is the box's
// lower-right corner and every text of one box shares it.
std::int32_t WebCellCentreX(const webcell& cell);
std::int32_t WebCellCentreY(const webcell& cell);

// Distance from the candidate's point (x1, y1) to the given cell's (x2, y2).
float WebCellDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Side tests on reference points, all strict: where `other` lies from `cell`.
bool IsAbove(const webcell& cell, const webcell& other);
bool IsBelow(const webcell& cell, const webcell& other);
bool IsLeftOf(const webcell& cell, const webcell& other);
bool IsRightOf(const webcell& cell, const webcell& other);

// Same text style: FontFace, FontSize, Bold, OriginalBgColor and
// OriginalFgColor all equal, texts compared exactly.
bool SameWebCellStyle(const webcell& a, const webcell& b);

// The word of a direction code 0..15; an invalid (empty) QVariant otherwise.
QVariant Direction2Name(std::int32_t code);

} // namespace ff
