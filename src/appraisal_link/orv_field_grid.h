#pragma once
// The appraisal-field grid of the prompt definition dialog: one row per
// gridded field of the map the dialog selected, each row with a template
// report cell (the field's row, cell, description and FIELDNAME) that a
// click on the row turns into a target of the prompt; or, once the dialog
// shows a comparable type's features, the field descriptions under a
// heading, without templates.

#include "cells/auto_new.h"
#include "cells/orv_cells.h"

#include <QString>
#include <functional>

namespace ff {

class DataControl;
class FlexGrid;

// The templates of the field grid, kept under "<row>|1" (the row and the
// column a click is expected in), and the template added last. Released by
// each new fill of the field grid or the feature list and by InitOrvGrid.
extern AutoNew<Orvcells> gFieldMapOrvCells;
extern AutoNew<orvcell> gFieldMapOrvCell;

// One row, two columns of 2500 twips, no fixed row (row 0 is the first
// field and can be clicked); the templates released.
void InitOrvFieldGrid(FlexGrid& grid);

// Rows and templates from the control's selection: gridded record i gives
// row i (its Description in column 0) and template "i|1". A control
// without a record source only gets the field map's connection text.
void FillOrvFieldGrid(DataControl& fieldMap, FlexGrid& grid);

// The templates alone: released, then template "i|1" for gridded record i,
// with `showRow` told each row's number and Description (for a field grid
// kept elsewhere than in a FlexGrid).
void FillOrvFieldTemplates(DataControl& fieldMap,
                           const std::function<void(int row, const QString& description)>& showRow);

// Adds the template of the control's current record under "row|column":
// its cell, row and Description, the given target field, and Index = its
// position in the templates (from "0").
void AddOrvFieldTemplate(DataControl& fieldMap, int row, int column, const QString& targetField);

// The feature list of one comparable type: row 0 "Feature" and the type's
// label (CompTypeLabel), then one row per gridded record with its
// Description and an empty column 1. The templates are released.
void FillFeatureGrid(FlexGrid& grid, int type, DataControl& fieldMap);
// The description rows, from the grid's current row + 1 on.
void FillFeatureRows(DataControl& fieldMap, FlexGrid& grid);
// Writes row n + 1 (made when missing): the description and "".
void AddFeatureRow(FlexGrid& grid, int n, const QString& description);

} // namespace ff
