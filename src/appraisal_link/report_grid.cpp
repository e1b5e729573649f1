/*
 * Fills the columns of the report grid from four sources: the field map's descriptions and
 * FIELDNAMEs, the open report over the link, a Databook record, and the prompts' captured page
 * values. Each fill walks the gridded records of the field map the caller selected, so grid row r
 * matches the r-th gridded record. The Databook control is connected to the target Databook on
 * first use, and UpdateOrvGridFromPage selects the map itself before filling.
 */
#include "appraisal_link/report_grid.h"

#include "appraisal_link/ado_select.h"
#include "appraisal_link/comp_addresses.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/grid_columns.h"
#include "appraisal_link/orv_field_grid.h"
#include "appraisal_link/vrn_conversation.h"
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "common/color_scheme.h"
#include "common/files.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/databook_target.h"
#include "databook/number_converters.h"
#include "mining/cell_scans.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"

namespace ff {

namespace {

// Blank or all-space values are painted plain, so an empty cell shows no source colour.
const ColorScheme& SchemeOfValue(const QString& value, const ColorScheme& filled)
{
    return TrimBlanks(value).isEmpty() ? gPlainScheme : filled;
}

QString MapField(DataControl& fieldMap, const char* name)
{
    return adogetfield(fieldMap, QLatin1String(name));
}

} // namespace

void ConnectTargetDatabookIfNeeded(DataControl& databook)
{
    // An existing connection text is kept and no reconnect happens.
    if (!TrimBlanks(databook.connectionString()).isEmpty())
        return;
    QString folder = gTargetDir;
    CkRSlash(folder); // a folder set without its "/" still names the file inside it
    Adoconnect(databook, folder, gTargetDataFile, gTargetTable);
}

void InitOrvGrid(FlexGrid& grid)
{
    grid.SetRows(0);
    // Widths are set only when the column count differs from six; a later call keeps the widths
    // the grid already has.
    if (grid.Cols() != 6) {
        grid.SetCols(6);
        // The last column (FIELDNAME) gets width 0, so it holds data without being shown.
        const int widths[] = {1800, 2600, 2600, 2600, 2600, 0};
        for (int c = 0; c < 6; ++c)
            grid.SetColWidth(c, widths[c]);
        msffitwidth(grid);
    }
    // The prompt dialog's field templates are released along with the rows.
    gFieldMapOrvCells.reset();
    gFieldMapOrvCell.reset();
}

void FillOrvGridFields(DataControl& databook, DataControl& fieldMap, FlexGrid& grid)
{
    ConnectTargetDatabookIfNeeded(databook);
    InitOrvGrid(grid);
    ForEachGriddedRecord(fieldMap, [&](int row) {
        msfgridTextcolor(grid, row, kOrvDescriptionColumn, MapField(fieldMap, "Description"), gPlainScheme);
        msfgridTextcolor(grid, row, kOrvFieldNameColumn, MapField(fieldMap, "FIELDNAME"), gPlainScheme);
    });
    // The descriptions are what the appraiser reads a row by: whole.
    FitColumnToTexts(grid, kOrvDescriptionColumn);
}

void FillOrvGridFromAppraisal(DdeLink& link, DataControl& fieldMap, FlexGrid& grid, int n, const QString& report)
{
    ForEachGriddedRecord(fieldMap, [&](int row) {
        // Row 12 and cell 3 of the map give "12|3"; CompFieldAddress shifts that by the map's
        // offset for comparable n, and the request item is "<formname>|<address>".
        const QString rowAndCell = IntToText(CInteger(MapField(fieldMap, "Row"))) + QLatin1Char('|')
            + IntToText(CInteger(MapField(fieldMap, "Cell")));
        const QString address =
            TrimBlanks(CompFieldAddress(rowAndCell, MapField(fieldMap, "offset"), static_cast<std::int16_t>(n)));
        // A blank formname makes the item start with '|', which the request turns into "" without
        // asking the report program.
        const QString item = MapField(fieldMap, "formname") + QLatin1Char('|') + address;
        const QString value = VrnGetFieldInfo(link, report, item);
        // The row is grown before the write, since this fill does not rebuild the grid.
        EnsureGridRows(grid, row);
        msfgridTextcolor(grid, row, kOrvAppraisalColumn, value, gPlainScheme);
    });
}

void FillOrvGridFromRecord(DataControl& databook, DataControl& fieldMap, FlexGrid& grid, const QString& key,
                           int column)
{
    ConnectTargetDatabookIfNeeded(databook);
    const QString wanted = UTrim(key);
    // A blank key would select the whole table; it names no record.
    if (wanted.isEmpty())
        return;
    // A key with no record in the comps table returns here, leaving the column's earlier values in
    // place.
    if (!AdoRecordExists(databook, QStringLiteral("comps"), QStringLiteral("CENTRALKEY"), wanted))
        return;
    ForEachGriddedRecord(fieldMap, [&](int row) {
        // Each row reads, from the Databook control's current record, the Databook field its map
        // record names.
        const QString value = AdoGetTextByFieldName(databook, MapField(fieldMap, "FIELDNAME"));
        // Found values take the database colours, blank ones the plain scheme.
        msfgridTextcolor(grid, row, column, value, SchemeOfValue(value, gOrvDatabaseScheme));
    });
}

void FillOrvGridFromPage(DataControl& fieldMap, FlexGrid& grid, const PromptCells& prompts)
{
    ForEachGriddedRecord(fieldMap, [&](int row) {
        FillOrvGridRowFromPage(grid, MapField(fieldMap, "Description"), row, prompts,
                               MapField(fieldMap, "FIELDNAME"));
    });
    // Refit because the page fill rewrites the descriptions.
    FitColumnToTexts(grid, kOrvDescriptionColumn);
}

std::shared_ptr<PromptCell> FindPromptOfOrvTarget(const PromptCells& prompts, const QString& fieldName)
{
    const QString wanted = UTrim(fieldName);
    for (const auto& prompt : prompts) {
        // Prompts are searched in order and each prompt's report cells in order; the first
        // TargetField that matches after UTrim on both sides wins, and it and its prompt are
        // flagged found.
        for (const auto& cell : *prompt->Orvcells()) {
            if (UTrim(cell->TargetField) == wanted) {
                prompt->found = true;
                cell->found = true;
                return prompt;
            }
        }
    }
    return nullptr;
}

void FillOrvGridRowFromPage(FlexGrid& grid, const QString& description, int row, const PromptCells& prompts,
                            const QString& fieldName)
{
    EnsureGridRows(grid, row);
    msfgridTextcolor(grid, row, kOrvDescriptionColumn, description, gPlainScheme);
    // The scan gives the name of a report-cell target matching the field, or "" when no prompt
    // targets it, in which case the page cell is cleared.
    const QString target = ScanPrompts4OrvTargetField(prompts, fieldName, kOrvCellKind);
    if (target.isEmpty()) {
        msfgridTextcolor(grid, row, kOrvPageColumn, QString(), gPlainScheme);
        return;
    }
    const std::shared_ptr<PromptCell> prompt = FindPromptOfOrvTarget(prompts, target);
    // When the prompt or its cell is not found, the page cell keeps whatever it showed before.
    if (!prompt)
        return;
    gPromptCell = prompt;
    // The cell is looked up again by target name to reach its rule-applied value.
    const std::shared_ptr<orvcell> cell = setPrompts4OrvTargetField(prompts, target, kOrvCellKind);
    if (!cell)
        return;
    msfgridTextcolor(grid, row, kOrvPageColumn, cell->DataRulesApplied,
                     SchemeOfValue(cell->DataRulesApplied, gOrvInternetScheme));
}

void UpdateOrvGridFromPage(DataControl& fieldMap, FlexGrid& grid, const QString& formType, int compType,
                           const PromptCells& prompts)
{
    // Comparable 1 selects the first page's map, and the page column is filled from that
    // selection.
    SelectFieldMap(fieldMap, formType, compType, 1);
    FillOrvGridFromPage(fieldMap, grid, prompts);
    // The page values go into the value column only when it is wholly blank, so values already
    // chosen are not overwritten.
    if (IsGridColumnEmpty(grid, kOrvValueColumn))
        SelectGridColumn(grid, kOrvPageColumn, kSelectAll, gOrvInternetScheme);
}

} // namespace ff
