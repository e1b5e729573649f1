#pragma once
// Binding a prompt's data and report cells to the web cells that hold their
// values, marking targets found, and the default target of each kind.
//
// Several operations walk a collection with the global cursor (gDataCell,
// gOrvCell) as their loop variable; a walk that runs to its end leaves the
// cursor empty.

#include "cells/cell_globals.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

// Binds the target to the value cell in its direction and relation from
// the web cell named `id`, copies the value in (rules applied, found) and
// merges the target into the prompt of that name in gPromptCells. A missing
// label or value leaves the target as it was. A report cell keeps its
// default flag (the appraiser's choice of the target shown first).
void LocateDataCell(const QString& id, const WebCells& cells, const std::shared_ptr<datacell>& target,
                    const std::shared_ptr<PromptCell>& prompt);
void LocateOrvCell(const QString& id, const WebCells& cells, const std::shared_ptr<orvcell>& target,
                   const std::shared_ptr<PromptCell>& prompt);

// Every cell with a target field is marked found.
void MarkDataCellsFound(const datacells& cells);
void MarkOrvCellsFound(const Orvcells& cells);

// Binds every data cell of the prompt from its web cell in gWebCells; a
// DEFAULT direction that finds nothing is retried SOUTH and keeps SOUTH.
// The prompt's DataId and DataText describe the last value bound. A prompt
// whose id no web cell carries leaves its data cells unbound. `labelId`
// names the label's web cell to bind from when it is not the prompt's own
// (where a capture finds the prompt).
void RebindDataCells(const std::shared_ptr<PromptCell>& prompt, const QString& labelId = {});
// The same for the report cells (gOrvCells, gOrvCell walking); a bound cell
// keeps its default flag.
void RebindOrvCells(const std::shared_ptr<PromptCell>& prompt, const QString& labelId = {});

// The compass turned clockwise; DEFAULT gives SOUTH, SAMECELL itself, any
// other code EAST.
std::int16_t NextDirection(std::int16_t direction);

// The direction of the prompt's default data and report cells (the page
// highlighting looks there for its value).
std::int16_t PromptDefaultDirection(const PromptCell& prompt);

// One cell of gDataCells (gOrvCells) carries the default flag: "DEFAULT" when
// there is such a cell, else the first.
void EnsureDefaultDataCell();
void EnsureDefaultOrvCell();

// What becomes of a prompt's only target when it is made the default: it
// takes gDefaultDirection (a target the user is choosing now), or it keeps
// the direction it was taught (a prompt only being shown).
enum class SingleTarget { TakesDefaultDirection, KeepsDirection };

// The default cell of gDataCells (gOrvCells), made when there is none; a
// cell made here always takes gDefaultDirection.
std::shared_ptr<datacell> ObtainDefaultDataCell(SingleTarget single = SingleTarget::TakesDefaultDirection);
std::shared_ptr<orvcell> ObtainDefaultOrvCell(SingleTarget single = SingleTarget::TakesDefaultDirection);

// Empties the binding's own globals (tests start from here).
void ResetBindingGlobals();

} // namespace ff
