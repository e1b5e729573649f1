#pragma once
// The Databook grid (msfDatabook of the main window): one row per field of
// the target Databook table, in the table's order, with the value stored in
// a record, the value captured from the page and the value to save. The
// form owns the grid and the Databook control and calls these fills.

#include "databook/databook_host.h"

#include <QString>

namespace ff {

class DataControl;
class FlexGrid;
class PromptCells;

// The Databook grid's columns.
enum DatabookGridColumn : int {
    kDatabookFieldColumn = 0,   // the field's name
    kDatabookRecordColumn = 1,  // its value in the record of the key box
    kDatabookPageColumn = 2,    // the value captured from the page
    kDatabookValueColumn = 3,   // the value to save
};

// One row, four columns (2500, 2700 x 3 twips).
void FillInDatabookHeader(FlexGrid& grid);

// Connects the control to the target Databook and lists its table's fields
// in column 0. A target that is not there leaves control and grid as they
// were.
void FillDatabookGridFields(DataControl& databook, FlexGrid& grid);

// Column 1 from the record whose key (CENTRALKEY) is `key` (the first of
// several). A blank key, or one without a record, empties the column.
void FillDatabookGridFromRecord(DataControl& databook, FlexGrid& grid, const QString& key);

// Column 2 from the page: each data cell of the prompts with a target field
// writes its rule-applied value into that field's row (a later cell for
// the same field wins); fields without a row and rows no cell targets are
// left alone.
void FillDatabookGridFromPage(FlexGrid& grid, const PromptCells& prompts);

// The Databook grid as the save reads it (field name, value to save).
class DatabookGridFlexRows final : public DatabookGridRows {
public:
    explicit DatabookGridFlexRows(FlexGrid& grid) : grid_(grid) {}
    int rowCount() const override;
    QString fieldName(int row) const override;
    QString valueToSave(int row) const override;

private:
    FlexGrid& grid_;
};

} // namespace ff
