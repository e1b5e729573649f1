#pragma once
// Finding a cell by a property other than its key: the web cell of an
// element id, unique id or page index, a prompt by its web cell's id, the
// default target of a prompt, the report cell that feeds a report field.
//
// A property word is "ID", "INDEX", "NAME", "UNIQUEID" or "DEFAULT" (in any
// case, surrounding blanks ignored); a word the scan does not know shows
// the scan's message once per cell and finds nothing. Values compare
// trimmed and upper-cased. While a WebCellIndexScope is open over a web-cell
// collection, the web-cell scans answer from its index.

#include "cells/cell_globals.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

std::shared_ptr<webcell> ScanWebCellsByProperty(const WebCells& cells, const QString& value,
                                                const QString& property);
// The matched cell's id, Index or Name as stored, else "".
QString ScanWebCellsForProperty(const WebCells& cells, const QString& value, const QString& property);
std::shared_ptr<PromptCell> ScanPromptCellsByProperty(const PromptCells& prompts, const QString& value,
                                                      const QString& property);
std::shared_ptr<datacell> ScanDataCellsByProperty(const datacells& cells, const QString& value,
                                                  const QString& property);
std::shared_ptr<orvcell> ScanOrvCellsByProperty(const Orvcells& cells, const QString& value,
                                                const QString& property);

// The kind code of the report-field scans that stands for report cells.
inline constexpr std::int16_t kOrvCellKind = 4;

// The first report cell (prompts and their report cells in order) whose
// TargetField matches is marked found; the answer is the field trimmed and
// upper-cased, or "" (also for any kind but 4).
QString ScanPrompts4OrvTargetField(const PromptCells& prompts, const QString& field, std::int16_t kind);
// The same walk with gPromptCell as the cursor: the matching report cell
// (marked found), gPromptCell left on its prompt; nothing found leaves
// gPromptCell empty.
std::shared_ptr<orvcell> setPrompts4OrvTargetField(const PromptCells& prompts, const QString& field,
                                                   std::int16_t kind);

// Name of the prompt owning a report (data) cell of that name, trimmed and
// upper-cased, or "".
QString PromptOfOrvCell(const PromptCells& prompts, const QString& name);
QString PromptOfDataCell(const PromptCells& prompts, const QString& name);

// Over gOrvCells (made empty when absent).
bool OrvCellExists(const QString& name);
std::int32_t OrvCellCount();
std::shared_ptr<orvcell> OrvCellItem(const QString& name);

} // namespace ff
