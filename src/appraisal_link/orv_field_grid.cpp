/*
 * Builds the prompt dialog's field grid and the templates behind its rows. Each fill releases both
 * globals first, then walks the gridded records of the selected map. For each one it writes a row
 * and adds a template under "<row>|1", so a click on row r finds template "r|1". The feature list
 * writes descriptions only and leaves the templates released.
 */
#include "appraisal_link/orv_field_grid.h"

#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/grid_columns.h"
#include "common/color_scheme.h"
#include "common/number_text.h"
#include "databook/ado_fields.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"

namespace ff {

AutoNew<Orvcells> gFieldMapOrvCells;
AutoNew<orvcell> gFieldMapOrvCell;

namespace {

// The collection and the last-added template are cleared together, so neither refers to an earlier
// map's fields.
void ReleaseFieldTemplates()
{
    gFieldMapOrvCells.reset();
    gFieldMapOrvCell.reset();
}

} // namespace

void InitOrvFieldGrid(FlexGrid& grid)
{
    grid.SetRows(1);
    grid.SetCols(2);
    grid.SetColWidth(0, 2500);
    grid.SetColWidth(1, 2500);
    // Template n stands for row n from row 0 on: a fixed first row would
    // hold a field that no click can choose.
    grid.SetFixedRows(0);
    ReleaseFieldTemplates();
}

void FillOrvFieldGrid(DataControl& fieldMap, FlexGrid& grid)
{
    InitOrvFieldGrid(grid);
    FillOrvFieldTemplates(fieldMap, [&](int row, const QString& description) {
        msfgridTextcolor(grid, row, 0, description, gPlainScheme);
    });
}

void FillOrvFieldTemplates(DataControl& fieldMap,
                           const std::function<void(int row, const QString& description)>& showRow)
{
    // Released first because Add refuses a key already held: templates left from an earlier map
    // would block this map's rows.
    ReleaseFieldTemplates();
    ForEachGriddedRecord(fieldMap, [&](int row) {
        showRow(row, adogetfield(fieldMap, QStringLiteral("Description")));
        AddOrvFieldTemplate(fieldMap, row, 1, adogetfield(fieldMap, QStringLiteral("FIELDNAME")));
    });
}

void AddOrvFieldTemplate(DataControl& fieldMap, int row, int column, const QString& targetField)
{
    // Row 2, column 1 gives the key "2|1"; both numbers pass through a 16-bit integer before
    // becoming text.
    const QString key = IntToText(static_cast<std::int16_t>(row)) + QLatin1Char('|')
        + IntToText(static_cast<std::int16_t>(column));
    const std::shared_ptr<orvcell> cell = gFieldMapOrvCells->Add(key);
    if (!cell)
        return; // a key already held: Add has said so
    // The last-added global is the same object as the collection's entry, so the fields set next
    // show through both.
    gFieldMapOrvCell = cell;
    cell->orvcell = adogetfield(fieldMap, QStringLiteral("CELL"));
    cell->OrvRow = adogetfield(fieldMap, QStringLiteral("ROW"));
    cell->TargetField = targetField;
    cell->Description = adogetfield(fieldMap, QStringLiteral("description"));
    // Index is the count less one, taken after the add: the third template gets "2".
    cell->Index = IntToText(static_cast<std::int16_t>(gFieldMapOrvCells->Count() - 1));
}

void FillFeatureGrid(FlexGrid& grid, int type, DataControl& fieldMap)
{
    grid.SetRows(1);
    // The heading row is a heading: it names no field.
    grid.SetFixedRows(1);
    msfgridTextcolor(grid, 0, 0, QStringLiteral("Feature"), gPlainScheme);
    msfgridTextcolor(grid, 0, 1, CompTypeLabel(type), gPlainScheme);
    ReleaseFieldTemplates();
    FillFeatureRows(fieldMap, grid);
}

void FillFeatureRows(DataControl& fieldMap, FlexGrid& grid)
{
    // Rows are placed relative to the grid's current row, and AddFeatureRow adds one more for the
    // heading: with the current row at 0, gridded record 2 lands on row 3.
    const int first = grid.Row();
    ForEachGriddedRecord(fieldMap, [&](int i) {
        AddFeatureRow(grid, first + i, adogetfield(fieldMap, QStringLiteral("Description")));
    });
}

void AddFeatureRow(FlexGrid& grid, int n, const QString& description)
{
    // Asks for row n + 1 to exist (n + 2 rows) before it is written.
    EnsureGridRows(grid, n + 1);
    msfgridTextcolor(grid, n + 1, 0, description, gPlainScheme);
    msfgridTextcolor(grid, n + 1, 1, QString(), gPlainScheme);
}

} // namespace ff
