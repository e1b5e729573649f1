// Default, key and placeholder handling of target cells.

#include "cells/target_cells.h"

#include "cells/cell_globals.h"

namespace ff {

namespace {

// The placeholder's name, deleted by DropDefaultDataCell and DropDefaultOrvCell when the first
// real target is added.
const QString kPlaceholder = QStringLiteral("DEFAULT");

// Returns the first cell in collection order whose Default flag is set, or null when none is; it
// serves both data and report cell collections.
template <class Cells>
typename Cells::Ptr FirstDefault(const Cells& cells)
{
    for (const auto& c : cells)
        if (c->Default)
            return c;
    return nullptr;
}

} // namespace

std::shared_ptr<datacell> DefaultDataCell(const datacells& cells) { return FirstDefault(cells); }
std::shared_ptr<orvcell> DefaultOrvCell(const Orvcells& cells) { return FirstDefault(cells); }
bool HasDefaultDataCell(const datacells& cells) { return FirstDefault(cells) != nullptr; }
bool HasDefaultOrvCell(const Orvcells& cells) { return FirstDefault(cells) != nullptr; }

// Scans every data cell of every prompt and stops at the first key; no prompts or no data cells
// give false.
bool PromptsHaveKeyDataCell(const PromptCells& prompts)
{
    for (const auto& p : prompts)
        for (const auto& c : *p->datacells())
            if (c->Key)
                return true;
    return false;
}

void ClearDataCellKeys(datacells& cells)
{
    for (const auto& c : cells)
        c->Key = false;
}

bool DataCellExists(const QString& name) { return gDataCells->ItemExists(name); }
int DataCellCount() { return gDataCells->Count(); }
std::shared_ptr<datacell> DataCellItem(const QString& name) { return gDataCells->Item(name); }

datacells& DropDefaultDataCell(datacells& cells)
{
    if (cells.ItemExists(kPlaceholder))
        cells.Delete(kPlaceholder);
    return cells;
}

Orvcells& DropDefaultOrvCell(Orvcells& cells)
{
    if (cells.ItemExists(kPlaceholder))
        cells.Delete(kPlaceholder);
    return cells;
}

// The new cell is empty, so the old cell's rules and Key and Default flags are gone;
// AddReplaceDataCell sets the flags again afterwards.
std::shared_ptr<datacell> ReplaceDataCell(datacells& cells, const QString& name)
{
    cells.Delete(name);
    return cells.Add(name);
}

std::shared_ptr<orvcell> ReplaceOrvCell(Orvcells& cells, const QString& name)
{
    cells.Delete(name);
    return cells.Add(name);
}

// A rule whose name the cell already holds is left untouched, and a rule whose Add fails is
// skipped; Name comes from Add and every other field is copied.
void CopyMissingRules(datacell& cell, const rules& from)
{
    const std::shared_ptr<rules> own = cell.rules();
    for (const auto& r : from.NewEnum()) {
        if (own->ItemExists(r->Name))
            continue;
        auto copy = own->Add(r->Name);
        if (!copy)
            continue;
        copy->TargetField = r->TargetField;
        copy->Description = r->Description;
        copy->Parameter1 = r->Parameter1;
        copy->Parameter2 = r->Parameter2;
        copy->ParameterMemo = r->ParameterMemo;
        copy->regexp = r->regexp;
        copy->RegReplace = r->RegReplace;
        copy->ruletype = r->ruletype;
    }
}

datacells& AddReplaceDataCell(const PromptCells& prompts, datacells& cells, const QString& name)
{
    std::shared_ptr<datacell> cell;
    // An existing name is rebuilt empty and inherits no rules.
    if (cells.ItemExists(name)) {
        cell = ReplaceDataCell(cells, name);
    } else {
        // Taken before the placeholder goes: the current cell may be it.
        const std::shared_ptr<rules> inherited = gDataCell->rules();
        DropDefaultDataCell(cells);
        cell = cells.Add(name);
        if (cell)
            CopyMissingRules(*cell, *inherited);
    }
    if (!cell)
        return cells;
    // The check covers all prompts, so only the first data cell added to a layout without a key
    // becomes it.
    if (!PromptsHaveKeyDataCell(prompts))
        cell->Key = true;
    // For example, adding "Price" to cells holding only DEFAULT drops DEFAULT, adds Price with the
    // current cell's rules and makes it the default, because no cell is left to be one.
    if (!HasDefaultDataCell(cells))
        cell->Default = true;
    return cells;
}

Orvcells& AddReplaceOrvCell(Orvcells& cells, const QString& name)
{
    std::shared_ptr<orvcell> cell;
    if (cells.ItemExists(name)) {
        cell = ReplaceOrvCell(cells, name);
    } else {
        DropDefaultOrvCell(cells);
        cell = cells.Add(name);
    }
    // A null cell from Add leaves the collection as it is, apart from a placeholder already
    // dropped.
    if (cell && !HasDefaultOrvCell(cells))
        cell->Default = true;
    return cells;
}

} // namespace ff
