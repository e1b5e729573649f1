#pragma once
// Default, key and placeholder handling of a prompt's target cells while the
// editors add them: a prompt without targets holds a placeholder named
// "DEFAULT"; the first real target replaces it, becomes the default cell of
// its kind, and a data cell becomes the layout's key when none is.

#include <QString>
#include <memory>

namespace ff {

class datacells;
class Orvcells;
class PromptCells;
class rules;
struct datacell;
struct orvcell;

std::shared_ptr<datacell> DefaultDataCell(const datacells& cells);
std::shared_ptr<orvcell> DefaultOrvCell(const Orvcells& cells);
bool HasDefaultDataCell(const datacells& cells);
bool HasDefaultOrvCell(const Orvcells& cells);
// True when any data cell of any prompt is the key.
bool PromptsHaveKeyDataCell(const PromptCells& prompts);
void ClearDataCellKeys(datacells& cells);

// ItemExists, Count and Item of the current data cells (gDataCells).
bool DataCellExists(const QString& name);
int DataCellCount();
std::shared_ptr<datacell> DataCellItem(const QString& name);

// Deletes the "DEFAULT" placeholder when there is one.
datacells& DropDefaultDataCell(datacells& cells);
Orvcells& DropDefaultOrvCell(Orvcells& cells);
// Deletes the named cell and adds a new empty one of that name.
std::shared_ptr<datacell> ReplaceDataCell(datacells& cells, const QString& name);
std::shared_ptr<orvcell> ReplaceOrvCell(Orvcells& cells, const QString& name);

// Adds to the cell's rules a copy of each rule whose name they lack.
void CopyMissingRules(datacell& cell, const rules& from);

// Adds the named data cell (a fresh empty one when it exists already; else
// with a copy of the current data cell's rules, the placeholder removed),
// then makes it the key when no prompt has a key data cell and the default
// when no cell of `cells` is. Returns `cells`.
datacells& AddReplaceDataCell(const PromptCells& prompts, datacells& cells, const QString& name);
// The same for report cells (no rules copied, no key).
Orvcells& AddReplaceOrvCell(Orvcells& cells, const QString& name);

} // namespace ff
