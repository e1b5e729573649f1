#pragma once
// Reading, writing and colouring one grid cell, finding a row by one
// column's text and fitting a grid's width to its columns.

#include "common/color_scheme.h"

#include <QString>
#include <cstdint>

namespace ff {

class FlexGrid;

// Makes (row, col) current and writes the text. Errors reach the caller.
void msfsettext(FlexGrid& grid, int row, int col, const QString& text);
// Makes (row, col) current and gives its text trimmed; "" for a row the
// grid does not have (no message).
QString msfgettext(FlexGrid& grid, int row, int col);
// Makes (row, col) current and gives the grid's BackColor.
std::int32_t msfgetbackcolor(FlexGrid& grid, int row, int col);
// The first row (from 0) whose text in `col` equals `text`, both upper-cased,
// not trimmed; -1 when none. The current cell stays on that row or the last.
int msffindrow(FlexGrid& grid, int col, const QString& text);
// Writes and styles one cell by the scheme; row -1 does nothing; a row past
// the end adds rows one at a time until it exists.
void msfgridTextcolor(FlexGrid& grid, int row, int col, const QString& text, const ColorScheme& scheme);
// Width = the sum of the column widths + 250 (twips).
void msffitwidth(FlexGrid& grid);
// Widens the column to its widest text, each cell measured in its own font;
// a column already wide enough keeps its width.
void FitColumnToTexts(FlexGrid& grid, int col);

} // namespace ff
