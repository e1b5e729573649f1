#pragma once
// The report grid (msfOrv of the main window): one row per gridded field of
// the selected field map, with the field's value in the open report, in a
// Databook record, on the page, and the value to write into the report.
// The main window's form owns the grid and its data controls and calls
// these fills; none of them needs the window.

#include <QString>
#include <memory>

namespace ff {

class DataControl;
class DdeLink;
class FlexGrid;
class PromptCell;
class PromptCells;

// The report grid's columns.
enum OrvGridColumn : int {
    kOrvDescriptionColumn = 0, // the field's label (Description)
    kOrvAppraisalColumn = 1,   // its value in the open report
    kOrvDatabaseColumn = 2,    // its value in the Databook record of the key box
    kOrvPageColumn = 3,        // the value captured from the page
    kOrvValueColumn = 4,       // the value to write into the report
    kOrvFieldNameColumn = 5,   // its FIELDNAME (not shown)
};

// Connects the Databook control to the target Databook (gTargetDir,
// gTargetDataFile, gTargetTable) when it has no connection text yet.
void ConnectTargetDatabookIfNeeded(DataControl& databook);

// Empties the grid; the first time it lacks its six columns they are made
// with their widths (1800, 2600 x 4, 0 twips) and the grid fitted to them.
// Releases the prompt dialog's field templates.
void InitOrvGrid(FlexGrid& grid);

// Rebuilds the rows from the field map the caller selected: each gridded
// field's Description in column 0 and FIELDNAME in column 5.
void FillOrvGridFields(DataControl& databook, DataControl& fieldMap, FlexGrid& grid);

// Column 1 from the open report for comparable n (1 to 9), one request per
// field; the map selected is that of n's page, read by position. A field
// the report program does not give shows "".
void FillOrvGridFromAppraisal(DdeLink& link, DataControl& fieldMap, FlexGrid& grid, int n,
                              const QString& report);

// The given column from the Databook record whose key (CENTRALKEY) is
// `key`. A blank key, or one that does not name exactly one record, leaves
// the column as it was.
void FillOrvGridFromRecord(DataControl& databook, DataControl& fieldMap, FlexGrid& grid, const QString& key,
                           int column);

// Column 3 from the page: for each gridded field the value of the first
// report cell of the prompts that targets its FIELDNAME.
void FillOrvGridFromPage(DataControl& fieldMap, FlexGrid& grid, const PromptCells& prompts);

// One row's column 0 (the description) and column 3: the rule-applied
// value of the first report cell targeting the field (marked found, with
// its prompt; gPromptCell is left on that prompt), "" when none does.
void FillOrvGridRowFromPage(FlexGrid& grid, const QString& description, int row, const PromptCells& prompts,
                            const QString& fieldName);

// The first prompt (in order) with a report cell whose TargetField matches
// the field (trimmed, any case); that prompt and report cell are marked
// found. nullptr when none.
std::shared_ptr<PromptCell> FindPromptOfOrvTarget(const PromptCells& prompts, const QString& fieldName);

// Refreshes the page column for the report's form type and a comparable
// type (the map of comparable 1 is selected), then selects the whole page
// column into the value column when that was empty.
void UpdateOrvGridFromPage(DataControl& fieldMap, FlexGrid& grid, const QString& formType, int compType,
                           const PromptCells& prompts);

} // namespace ff
