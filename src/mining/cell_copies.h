#pragma once
// A web cell of the page becoming a label or a value: its text, identity and
// style copied into a prompt, data or report cell, the target's rules
// applied to the copied text at once; and the test of which prompt a web
// cell matches.

#include "cells/cell_globals.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

// The prompt takes the cell's id (trimmed, upper-cased), original colours,
// font, Index, Celltype, BreakText and Data; Bold only ever becomes true;
// DataRulesApplied is the prompt's rules over the cell's Data; found.
std::shared_ptr<PromptCell> WebCell2PromptCell(const webcell& cell, const std::shared_ptr<PromptCell>& prompt);

// The target takes the cell's id, BreakText and Celltype (trimmed,
// upper-cased) and Data, then its rules run over the Data with the cell's
// BreakText as it stands; Index and DataIndex, Enabled and found follow. The
// data cell's PromptCellName is emptied; a report cell loses its default
// flag.
std::shared_ptr<datacell> WebCell2DataCell(const webcell& cell, const std::shared_ptr<datacell>& target);
std::shared_ptr<orvcell> WebCell2OrvCell(const webcell& cell, const std::shared_ptr<orvcell>& target);

// Copies every field but DataRulesApplied, BreakText, Direction and found.
// Index: the source's when the destination has none (0 or blank), else the
// source's plus `offset`.
void CopyWebCell(const webcell& source, webcell& destination, std::int16_t offset);

// The name of the first prompt of gPromptCells the cell matches, or "": a
// SAMECELL prompt whose DataId is the cell's Index, or whose rewritten text
// begins with the cell's Index; any prompt whose rules give the same
// non-empty trimmed text for the cell's Data as for its own.
QString ScanPromptCells4Match(const webcell& cell);

// The prompt the cell matches, else the one named by its text (blanks and
// ":" removed), added to `prompts` when absent; filled from the cell.
std::shared_ptr<PromptCell> AddOrEditPromptCellByRules(PromptCells& prompts, const webcell& cell);

} // namespace ff
