#include "mining/target_binding.h"

#include "cells/page_rule_support.h"
#include "mining/cell_copies.h"
#include "mining/cell_scans.h"
#include "mining/default_target_cells.h"
#include "mining/direction_codes.h"
#include "mining/neighbour_search.h"
#include "mining/web_cell_index.h"

namespace ff {

std::int32_t gDefaultDirection = direction::INDEX;

void ResetBindingGlobals()
{
    gDefaultDirection = direction::INDEX;
}

namespace {

// The label's web cell: the cell named by the id when some cell carries that
// id, else nothing.
std::shared_ptr<webcell> LabelCell(const QString& id, const WebCells& cells)
{
    std::shared_ptr<webcell> named = cells.Item(id);
    // The page walk names each cell by its id, so the named cell usually
    // shows the id is on the page without a search for it.
    if (named) {
        const QString key = UpperTrimmed(id);
        if (!key.isEmpty() && UpperTrimmed(named->id) == key)
            return named;
    }
    if (ScanWebCellsForProperty(cells, id, QStringLiteral("ID")).isEmpty())
        return nullptr;
    return named;
}

// Binds a data or ORV target from the label named by `id`: the cell in the
// target's direction and relationship, given to `fill` with the label bound
// (the rules that count fields count from it); nothing when either is missing.
template <class Target, class Fill>
void BindFromLabel(const QString& id, const WebCells& cells, const Target& target, Fill fill)
{
    const std::shared_ptr<webcell> label = LabelCell(id, cells);
    if (!label)
        return;
    const BoundLabelScope from(label);
    if (const std::shared_ptr<webcell> value = WebCellByDirection(cells, label, target->Direction, target->RelationShip))
        fill(*value);
}

// A report cell bound to its value cell keeps its default flag: that is the
// appraiser's choice of the target shown first, not a fact of the page, and
// a layout captured and saved again keeps it.
void BindOrvCell(const webcell& value, const std::shared_ptr<orvcell>& cell)
{
    const bool wasDefault = cell->Default;
    WebCell2OrvCell(value, cell);
    cell->Default = wasDefault;
}

// Every cell with a target field counts as found; `current` names the cell
// being marked while the walk runs, as the current-item global does elsewhere.
template <class Cells, class Current>
void MarkCellsFound(const Cells& cells, Current& current)
{
    for (const auto& cell : cells.NewEnum()) {
        current = cell;
        if (!cell->TargetField.trimmed().isEmpty())
            cell->found = true;
    }
    current = nullptr;
}

// The default cell of a data or ORV collection: with none, the one `addDefault`
// makes; with one, that one; else the flagged one, or the first. A cell made or
// taken alone points in the default direction.
template <class Cells, class AddDefault, class FindFlagged>
auto ObtainDefaultCell(Cells& cells, SingleTarget single, AddDefault addDefault, FindFlagged findFlagged)
    -> decltype(cells.itemnumber(1))
{
    switch (cells.Count()) {
    case 0: {
        const auto added = addDefault();
        if (added)
            added->Direction = static_cast<std::int16_t>(gDefaultDirection);
        return added;
    }
    case 1: {
        const auto only = cells.itemnumber(1);
        only->Default = true;
        if (single == SingleTarget::TakesDefaultDirection)
            only->Direction = static_cast<std::int16_t>(gDefaultDirection);
        return only;
    }
    default:
        if (const auto flagged = findFlagged(cells))
            return flagged;
        cells.itemnumber(1)->Default = true;
        return cells.itemnumber(1);
    }
}

} // namespace

void LocateDataCell(const QString& id, const WebCells& cells, const std::shared_ptr<datacell>& target,
                    const std::shared_ptr<PromptCell>& prompt)
{
    BindFromLabel(id, cells, target, [&](const webcell& value) {
        WebCell2DataCell(value, target);
        gPromptCells->AddEditDataCell(prompt, target);
    });
}

void LocateOrvCell(const QString& id, const WebCells& cells, const std::shared_ptr<orvcell>& target,
                   const std::shared_ptr<PromptCell>& prompt)
{
    BindFromLabel(id, cells, target, [&](const webcell& value) {
        BindOrvCell(value, target);
        gPromptCells->AddEditOrvCell(prompt, target);
    });
}

void MarkDataCellsFound(const datacells& cells) { MarkCellsFound(cells, gDataCell); }

void MarkOrvCellsFound(const Orvcells& cells) { MarkCellsFound(cells, gOrvCell); }

namespace {

// Binds each target of `cells` from the prompt's web cell, walking with
// `current`; see RebindDataCells.
template <class Cells, class Current, class Fill>
void RebindTargets(const std::shared_ptr<PromptCell>& prompt, const QString& labelId, const Cells& targets,
                   Current& current, Fill fill)
{
    WebCells& cells = *gWebCells;
    const std::shared_ptr<webcell> label = LabelCell(labelId.isEmpty() ? QString(prompt->id) : labelId, cells);
    const BoundLabelScope from(label);
    for (const auto& cell : targets.NewEnum()) {
        current = cell;
        if (!label)
            continue; // nothing to search from: the cell stays unbound
        std::shared_ptr<webcell> value = WebCellByDirection(cells, label, cell->Direction, cell->RelationShip);
        if (!value) {
            if (cell->Direction != direction::DEFAULT)
                continue;
            const std::int16_t retry = NextDirection(direction::DEFAULT);
            value = WebCellByDirection(cells, label, retry, cell->RelationShip);
            if (!value)
                continue;
            cell->Direction = retry;
        }
        fill(*value, cell);
        cell->PromptCellName = UpperTrimmed(prompt->Name);
        prompt->DataId = value->id;
        prompt->DataText = value->Data;
    }
    current = nullptr;
}

} // namespace

void RebindDataCells(const std::shared_ptr<PromptCell>& prompt, const QString& labelId)
{
    gDataCells = prompt->datacells();
    RebindTargets(prompt, labelId, *gDataCells, gDataCell,
                  [](const webcell& value, const std::shared_ptr<datacell>& cell) { WebCell2DataCell(value, cell); });
}

void RebindOrvCells(const std::shared_ptr<PromptCell>& prompt, const QString& labelId)
{
    gOrvCells = prompt->Orvcells();
    RebindTargets(prompt, labelId, *gOrvCells, gOrvCell, BindOrvCell);
}

std::int16_t NextDirection(std::int16_t d)
{
    switch (d) {
    case direction::NORTH: return direction::EAST;
    case direction::EAST: return direction::SOUTH;
    case direction::SOUTH: return direction::WEST;
    case direction::WEST: return direction::NORTH;
    case direction::DEFAULT: return direction::SOUTH;
    case direction::SAMECELL: return direction::SAMECELL;
    default: return direction::EAST;
    }
}

std::int16_t PromptDefaultDirection(const PromptCell& prompt)
{
    const std::shared_ptr<datacell> data = ScanDataCellsByProperty(*prompt.datacells(), {}, QStringLiteral("DEFAULT"));
    const std::shared_ptr<orvcell> orv = ScanOrvCellsByProperty(*prompt.Orvcells(), {}, QStringLiteral("DEFAULT"));
    if (!data && !orv)
        return direction::EAST;
    if (!data)
        return orv->Direction;
    if (!orv)
        return data->Direction;
    if (data->Direction == orv->Direction)
        return data->Direction;
    if (data->Direction == direction::SOUTH || orv->Direction == direction::SOUTH)
        return direction::SOUTH;
    return orv->Direction;
}

void EnsureDefaultDataCell()
{
    datacells& cells = *gDataCells;
    if (HasDefaultDataCell(cells) || cells.Count() == 0)
        return;
    const std::shared_ptr<datacell> named = cells.Item(kDefaultTargetName);
    gDataCell = named ? named : cells.itemnumber(1);
    gDataCell->Default = true;
}

void EnsureDefaultOrvCell()
{
    Orvcells& cells = *gOrvCells;
    if (HasDefaultOrvCell(cells) || cells.Count() == 0)
        return;
    const std::shared_ptr<orvcell> named = cells.Item(kDefaultTargetName);
    gOrvCell = named ? named : cells.itemnumber(1);
    gOrvCell->Default = true;
}

std::shared_ptr<datacell> ObtainDefaultDataCell(SingleTarget single)
{
    const std::shared_ptr<datacells> cells = gDataCells.get();
    return ObtainDefaultCell(*cells, single, [&] {
        gDataCells = AddReplaceDataCell(*gPromptCells, cells, kDefaultTargetName);
        return gDataCells->Item(kDefaultTargetName);
    }, [](const datacells& all) { return DefaultDataCell(all); });
}

std::shared_ptr<orvcell> ObtainDefaultOrvCell(SingleTarget single)
{
    const std::shared_ptr<Orvcells> cells = gOrvCells.get();
    return ObtainDefaultCell(*cells, single, [&] {
        gOrvCells = AddReplaceOrvCell(cells, kDefaultTargetName);
        return gOrvCells->Item(kDefaultTargetName);
    }, [](const Orvcells& all) { return DefaultOrvCell(all); });
}

} // namespace ff
