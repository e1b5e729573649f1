#pragma once
// The default and key flags of target cells, and the add-or-replace of a
// named target that the prompt dialog and the binding use.
//
// One data cell and one report cell of a prompt carry the default flag: the
// target whose direction stands for the prompt's value. One data cell of the
// whole layout carries the key flag. A prompt without targets gets a
// placeholder target named "DEFAULT"; adding a named target removes it.

#include "cells/cell_globals.h"

#include <QString>
#include <memory>

namespace ff {

inline const QString kDefaultTargetName = QStringLiteral("DEFAULT");

// The first cell flagged default, else nullptr.
std::shared_ptr<datacell> DefaultDataCell(const datacells& cells);
std::shared_ptr<orvcell> DefaultOrvCell(const Orvcells& cells);
bool HasDefaultDataCell(const datacells& cells);
bool HasDefaultOrvCell(const Orvcells& cells);

// Whether any data cell of any prompt is the key; clearing every key flag.
bool PromptsHaveKeyDataCell(const PromptCells& prompts);
void ClearDataCellKeys(const datacells& cells);

// ItemExists, Count and Item of gDataCells.
bool DataCellExists(const QString& name);
std::int32_t DataCellCount();
std::shared_ptr<datacell> DataCellItem(const QString& name);

// Adds the named data cell, or replaces an existing one (looked up in
// gDataCells) by an empty cell of that name. A new cell takes a copy of the
// rules of gDataCell and drops the "DEFAULT" placeholder. The named cell
// becomes the layout's key when no data cell of `prompts` is, and default
// when no cell of `cells` is. Returns `cells`.
std::shared_ptr<datacells> AddReplaceDataCell(const PromptCells& prompts, const std::shared_ptr<datacells>& cells,
                                              const QString& name);
// The same for a report cell (existence looked up in gOrvCells); no rules are
// copied and there is no key.
std::shared_ptr<Orvcells> AddReplaceOrvCell(const std::shared_ptr<Orvcells>& cells, const QString& name);

// Deletes the "DEFAULT" placeholder when there is one; returns the collection.
std::shared_ptr<datacells> DropDefaultDataCell(const std::shared_ptr<datacells>& cells);
std::shared_ptr<Orvcells> DropDefaultOrvCell(const std::shared_ptr<Orvcells>& cells);

// Deletes the named cell and adds a new empty one of that name (at the end).
std::shared_ptr<datacell> ReplaceDataCell(datacells& cells, const QString& name);
std::shared_ptr<orvcell> ReplaceOrvCell(Orvcells& cells, const QString& name);

// Adds to the cell's rules a copy of each given rule whose name they lack;
// rules of the same name stay as they are.
void CopyMissingRules(const datacell& cell, const rules& given);

} // namespace ff
