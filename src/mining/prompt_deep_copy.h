#pragma once
// Carrying whole prompt definitions from one prompt collection into another,
// used to rebuild a collection in a new order (the raw prompt editor's moves,
// MovePromptCellFirst).
//
// The prompt, its rules and its report cells with their rules are found or
// added by name in the target and their fields copied: they become separate
// records. The data cells are not copied: the target prompt takes the
// source prompt's data-cell collection itself, so afterwards both prompts
// share one set of data cells (the rebuilt collection replaces the old one).
// Items of the target that the source lacks stay.

#include "cells/prompt_cells.h"

#include <QString>
#include <memory>

namespace ff {

void MergePromptCellInto(PromptCells& target, const std::shared_ptr<PromptCell>& source);
std::shared_ptr<PromptCells> MergePromptCell(std::shared_ptr<PromptCells> target,
                                             const std::shared_ptr<PromptCell>& source);

void AddorEditPromptRules(PromptCells& target, const std::shared_ptr<PromptCell>& source);
void AddorEditOrvcells(PromptCells& target, const QString& promptName,
                       const std::shared_ptr<Orvcells>& source);
void AddorEditOrvRules(Orvcells& target, const std::shared_ptr<orvcell>& source);
void AddorEditDatacells(PromptCells& target, const QString& promptName,
                        const std::shared_ptr<datacells>& source);
void AddorEditDataRules(datacells& target, const std::shared_ptr<datacell>& source);

// Rebuilds gPromptCells with gPromptCell first (Index "1"), every other
// prompt after it in its old order (Index "2").
void MovePromptCellFirst();

} // namespace ff
