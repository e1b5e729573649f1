/*
 * Finds the default-flagged target among data or report cells, tests and clears key flags across
 * prompts, and adds or replaces named targets. AddReplaceDataCell and AddReplaceOrvCell choose
 * between replacing and adding by looking the name up in the global collections. They then flag
 * the cell now under that name as default when the collection has none. Replacing is a delete
 * followed by an add, and adding first drops the "DEFAULT" placeholder.
 */
#include "mining/default_target_cells.h"

#include "cells/cell_fields.h"


namespace ff {

namespace {

// Collection::Ptr is the collection's pointer type; the first flagged cell in collection order is
// returned, so a later flagged cell is never seen.
template <class Collection>
auto FirstDefault(const Collection& cells) -> typename Collection::Ptr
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

bool PromptsHaveKeyDataCell(const PromptCells& prompts)
{
    for (const auto& prompt : prompts)
        for (const auto& cell : *prompt->datacells())
            if (cell->Key)
                return true;
    return false;
}

void ClearDataCellKeys(const datacells& cells)
{
    for (const auto& cell : cells)
        cell->Key = false;
}

bool DataCellExists(const QString& name) { return gDataCells->ItemExists(name); }
std::int32_t DataCellCount() { return gDataCells->Count(); }
std::shared_ptr<datacell> DataCellItem(const QString& name) { return gDataCells->Item(name); }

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

std::shared_ptr<datacells> DropDefaultDataCell(const std::shared_ptr<datacells>& cells)
{
    // Looking the placeholder up first means Delete is called only when it is present.
    if (cells->Item(kDefaultTargetName))
        cells->Delete(kDefaultTargetName);
    return cells;
}

std::shared_ptr<Orvcells> DropDefaultOrvCell(const std::shared_ptr<Orvcells>& cells)
{
    if (cells->Item(kDefaultTargetName))
        cells->Delete(kDefaultTargetName);
    return cells;
}

void CopyMissingRules(const datacell& cell, const rules& given)
{
    const std::shared_ptr<rules> own = cell.rules();
    for (const auto& rule : given.NewEnum()) {
        // A rule the cell already holds under that name is left untouched, and an Add that yields
        // nothing is skipped.
        if (own->ItemExists(QString(rule->Name)))
            continue;
        const std::shared_ptr<Rule> copy = own->Add(QString(rule->Name));
        if (!copy)
            continue;
        copy->TargetField = rule->TargetField;
        CopyRuleParameters(*copy, *rule);
    }
}

std::shared_ptr<datacells> AddReplaceDataCell(const PromptCells& prompts, const std::shared_ptr<datacells>& cells,
                                              const QString& name)
{
    // Existence is checked in gDataCells, not in cells: a name known globally but absent here is
    // added by ReplaceDataCell without the inherited rules.
    if (DataCellExists(name)) {
        ReplaceDataCell(*cells, name);
    } else {
        const std::shared_ptr<rules> inherited = gDataCell->rules();
        DropDefaultDataCell(cells);
        if (const std::shared_ptr<datacell> added = cells->Add(name))
            CopyMissingRules(*added, *inherited);
    }
    const std::shared_ptr<datacell> named = cells->Item(name);
    if (!named)
        return cells; // a blank name adds nothing
    // E.g. the first target added to an empty prompt, in a layout with no key, becomes both key
    // and default, while a later one gets neither.
    if (!PromptsHaveKeyDataCell(prompts))
        named->Key = true;
    if (!HasDefaultDataCell(*cells))
        named->Default = true;
    return cells;
}

std::shared_ptr<Orvcells> AddReplaceOrvCell(const std::shared_ptr<Orvcells>& cells, const QString& name)
{
    if (gOrvCells->ItemExists(name)) {
        ReplaceOrvCell(*cells, name);
    } else {
        DropDefaultOrvCell(cells);
        cells->Add(name);
    }
    const std::shared_ptr<orvcell> named = cells->Item(name);
    if (named && !HasDefaultOrvCell(*cells))
        named->Default = true;
    return cells;
}

} // namespace ff
