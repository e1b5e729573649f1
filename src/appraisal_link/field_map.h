#pragma once
// The field map Comp2vrn.mdb: for each report form type, comparable type
// and page of three comparables, the report fields that describe a
// comparable, the label the grids show for each, the Databook field that
// holds the same fact (FIELDNAME) and how far the next comparable's field
// lies. The program only reads it; a map is built into the program and
// written into the program folder when no map is installed.
//
// The grids have one row per "gridded" record of a selected map: every
// record but those whose Description reads "<NO GRID>" (trimmed, any case),
// counted from 0 in the map's order.

#include "databook/data_control.h"
#include "databook/working_connections.h" // gFieldMapConnection, gLayoutLinkConnection

#include <QString>
#include <QStringList>
#include <functional>

namespace ff {


inline constexpr QLatin1StringView kFieldMapFile("Comp2vrn.mdb");
inline constexpr QLatin1StringView kNoGridDescription("<NO GRID>");

// The field map to use: Comp2vrn.mdb in the program folder when present,
// else the one in the comparables program's folder; when neither is
// present the built-in map is written into the program folder (made when
// missing) and used. Returns its connection text; file errors reach the
// caller.
QString FieldMapConnectionText(const QString& appDir, const QString& comparablesAppDir);
// The built-in map's statements (data/comp2vrn.sql).
QStringList FieldMapStatements();
// Writes the built-in map as a new file: built beside `path` and renamed
// over it when complete, so a failed write leaves no half map.
void WriteFieldMapFile(const QString& path);

// The control's connection text becomes gFieldMapConnection
// (gLayoutLinkConnection); nothing is selected or refreshed.
void SetFieldMapConnection(DataControl& control);
void SetLayoutLinkConnection(DataControl& control);

// Selects the map of one form type (a bound value, compared without case),
// comparable type (index, see CompTypeCode) and first comparable of a page
// (1, 4, 7), its records in ascending numeric order of row, then cell.
void SelectFieldMap(DataControl& control, const QString& formType, int type, int comparable);

// Whether the control's current record has a grid row of its own.
bool IsGriddedRecord(DataControl& fieldMap);

// Walks the control's selection from its first record to its end and calls
// `visit` with the grid row of each gridded record (0, 1, ...) while the
// control stands on it. A control without a record source only gets the
// field map's connection text and nothing is visited.
void ForEachGriddedRecord(DataControl& fieldMap, const std::function<void(int row)>& visit);

} // namespace ff
