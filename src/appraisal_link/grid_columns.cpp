/*
 * Moves values between columns of the report and Databook grids. SelectGridColumn copies a source
 * column into the value column that GridValueColumn picks from the grid's name. RefillPageColumn
 * rewrites the page column through a caller's fill and carries changed page values into value
 * cells the user has not set. EnsureGridRows grows a grid before a row is written.
 */
#include "appraisal_link/grid_columns.h"

#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"

namespace ff {

int GridValueColumn(const FlexGrid& grid)
{
    // The name is compared upper-cased, so "msfDatabook" and "MSFDATABOOK" both give 3.
    return grid.objectName().toUpper() == u"MSFDATABOOK" ? 3 : 4;
}

void SelectGridColumn(FlexGrid& grid, int column, int mode, const ColorScheme& scheme)
{
    const int valueColumn = GridValueColumn(grid);
    for (int row = 0; row < grid.Rows(); ++row) {
        if (mode == kEraseColumn) {
            msfgridTextcolor(grid, row, column, QString(), gPlainScheme);
            continue;
        }
        const QString source = msfgettext(grid, row, column);
        const QString value = msfgettext(grid, row, valueColumn);
        bool take = false;
        switch (mode) {
        case kSelectAll: take = true; break;
        // A blank source cell leaves the row as it is, its value cell's
        // text and colours included.
        case kSelectIfFull: take = !source.isEmpty(); break;
        case kSelectIfNeeded: take = !source.isEmpty() && value.isEmpty(); break;
        // An unknown mode returns on the first row, so no row is touched.
        default: return;
        }
        if (take) {
            msfgridTextcolor(grid, row, column, source, scheme);
            msfgridTextcolor(grid, row, valueColumn, source, scheme);
        }
    }
}

bool IsGridColumnEmpty(FlexGrid& grid, int column)
{
    for (int row = 0; row < grid.Rows(); ++row) {
        if (!msfgettext(grid, row, column).isEmpty())
            return false;
    }
    return true;
}

void RefillPageColumn(FlexGrid& grid, int pageColumn, const ColorScheme& scheme, const std::function<void()>& fill)
{
    // A blank page column means there is nothing shown to refresh.
    if (IsGridColumnEmpty(grid, pageColumn))
        return;
    const int valueColumn = GridValueColumn(grid);
    // Each row's old page value is kept so the new value can be compared with the one it replaces.
    QStringList shown;
    for (int row = 0; row < grid.Rows(); ++row)
        shown << msfgettext(grid, row, pageColumn);
    SelectGridColumn(grid, pageColumn, kEraseColumn, scheme);
    fill();
    for (int row = 0; row < grid.Rows(); ++row) {
        const QString now = msfgettext(grid, row, pageColumn);
        const QString old = shown.value(row);
        const QString value = msfgettext(grid, row, valueColumn);
        // Example: old page "3", new "4": a value cell holding "3" or "" becomes "4", one holding
        // "5" keeps it; an unchanged page value leaves the row as it was.
        if (now != old && (value.isEmpty() || value == old))
            msfgridTextcolor(grid, row, valueColumn, now, scheme);
    }
}

void EnsureGridRows(FlexGrid& grid, int row)
{
    if (grid.Rows() < row + 1)
        grid.SetRows(row + 1);
}

} // namespace ff
