#pragma once
// Copying one column of the report or Databook grid into the grid's value
// column (the values a Write button sends or saves), and erasing columns.
// Rows and columns count from 0, the first field's row included.

#include "common/color_scheme.h"

#include <functional>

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

// Shows the page's values again in a grid that shows them (its page column
// holds text), through `fill`, which writes the page column: after the
// layout changed, the column says what the layout now takes from the page.
// A value-column cell that held the page's old value, or nothing, takes the
// new one (painted with `scheme`); a value the user put there stays. A grid
// whose page column is empty is left for its tab to fill.
void RefillPageColumn(FlexGrid& grid, int pageColumn, const ColorScheme& scheme, const std::function<void()>& fill);

// Makes sure the row exists; a grid is never made smaller.
void EnsureGridRows(FlexGrid& grid, int row);

} // namespace ff
