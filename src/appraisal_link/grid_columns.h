#pragma once
// Copying one column of the report or Databook grid into the grid's value
// column (the values a Write button sends or saves), and erasing columns.
// Rows and columns count from 0, the first field's row included.

#include "common/color_scheme.h"

namespace ff {

class FlexGrid;

// The modes of SelectGridColumn.
enum SelectMode : int {
    kSelectAll = 0,      // every row: the source's text into the value column
    kSelectIfFull = 1,   // rows whose source cell holds text
    kSelectIfNeeded = 2, // rows whose source holds text and whose value cell is blank (merge)
    kEraseColumn = 3,    // the given column emptied and painted plain
};

// The value column: 3 for the Databook grid (named "msfDatabook", any
// case), 4 for the report grid and any other.
int GridValueColumn(const FlexGrid& grid);

// Copies column `column` into the value column by mode, painting both the
// source cell and its copy with `scheme` (so the source column shows which
// values were taken); mode 3 empties `column` instead and paints it with
// gPlainScheme (erasing the value column means passing it as `column`).
// Any other mode does nothing.
void SelectGridColumn(FlexGrid& grid, int column, int mode, const ColorScheme& scheme);

// Whether every cell of the column is blank after trimming (a grid without
// rows gives true).
bool IsGridColumnEmpty(FlexGrid& grid, int column);

// Makes sure the row exists; a grid is never made smaller.
void EnsureGridRows(FlexGrid& grid, int row);

} // namespace ff
