/*
 * Fills the four-column databook grid. It writes the field names of the target databook's table,
 * then one stored record's values found by central key, then the values the current page's data
 * cells capture for their target fields. The last two fills find their rows through the field-name
 * column that FillDatabookGridFields writes. DatabookGridFlexRows gives a caller each row's field
 * name and the value to save.
 */
#include "appraisal_link/databook_grid.h"

#include "appraisal_link/ado_select.h"
#include "appraisal_link/report_grid.h"
#include "cells/prompt_cells.h"
#include "common/color_scheme.h"
#include "common/files.h"
#include "common/text_utils.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"

namespace ff {

void FillInDatabookHeader(FlexGrid& grid)
{
    // Setting one row drops any rows left from before. The column widths are fixed, except that
    // the field column is fitted to its texts later.
    grid.SetRows(1);
    grid.SetCols(4);
    const int widths[] = {2500, 2700, 2700, 2700};
    for (int c = 0; c < 4; ++c)
        grid.SetColWidth(c, widths[c]);
}

void FillDatabookGridFields(DataControl& databook, FlexGrid& grid)
{
    CkRSlash(gTargetDir); // the folder keeps its "/" from here on
    const QString path = TargetDatabookPath();
    // A server data source skips the file test. A missing file returns before the grid is touched.
    if (!IsServerDataSource(path) && !Fileexists(path))
        return;
    Adoconnect(databook, gTargetDir, gTargetDataFile, gTargetTable);
    databook.Refresh();
    FillInDatabookHeader(grid);
    const Recordset& records = databook.recordset();
    for (int i = 0; i < records.fieldCount(); ++i)
        msfgridTextcolor(grid, i, kDatabookFieldColumn, records.field(i).name, gPlainScheme);
    FitColumnToTexts(grid, kDatabookFieldColumn);
}

void FillDatabookGridFromRecord(DataControl& databook, FlexGrid& grid, const QString& key)
{
    ConnectTargetDatabookIfNeeded(databook);
    const QString wanted = UTrim(key);
    // A key without a stored record empties the column: left as it was, it
    // would show the record of the page before as this page's. A blank key
    // stands for no record, not for the table's first one.
    bool found = false;
    if (!wanted.isEmpty()) {
        AdoRecordExists(databook, QStringLiteral("comps"), QStringLiteral("CENTRALKEY"), wanted);
        // The result of AdoRecordExists is not used, because it also returns true when the count
        // failed. The record count is tested directly here.
        found = databook.hasRecordset() && databook.recordset().RecordCount() > 0;
    }
    for (int row = 0; row < grid.Rows(); ++row) {
        const QString value =
            found ? AdoGetTextByFieldName(databook, msfgettext(grid, row, kDatabookFieldColumn)) : QString();
        msfgridTextcolor(grid, row, kDatabookRecordColumn, value,
                         TrimBlanks(value).isEmpty() ? gPlainScheme : gOrvDatabaseScheme);
    }
}

void FillDatabookGridFromPage(FlexGrid& grid, const PromptCells& prompts)
{
    for (const auto& prompt : prompts) {
        for (const auto& cell : *prompt->datacells()) {
            // Cells without a target field are skipped. A target that is not in the grid's field
            // column gets its row from msffindrow all the same.
            const QString target = TrimBlanks(cell->TargetField);
            if (target.isEmpty())
                continue;
            msfgridTextcolor(grid, msffindrow(grid, kDatabookFieldColumn, target), kDatabookPageColumn,
                             cell->DataRulesApplied, gDatabookCaptureScheme);
        }
    }
}

int DatabookGridFlexRows::rowCount() const
{
    return grid_.Rows();
}

QString DatabookGridFlexRows::fieldName(int row) const
{
    return msfgettext(grid_, row, kDatabookFieldColumn);
}

QString DatabookGridFlexRows::valueToSave(int row) const
{
    return msfgettext(grid_, row, kDatabookValueColumn);
}

} // namespace ff
