/*
 * Finds a label's value cell among web cells. SAMECELL and INDEX are answered directly. The other
 * directions are answered from the index that ActiveWebCellIndex gives, or else by ScanClosest
 * walking the collection in page order. WebCellByDirection normalises the relation and tries INDEX
 * in gWebCells before handing off to FindClosestNeighbor.
 */
#include "mining/neighbour_search.h"

#include "cells/cell_globals.h"
#include "common/error_handling.h"
#include "mining/cell_scans.h"
#include "mining/direction_codes.h"
#include "mining/neighbour_index.h"
#include "mining/web_cell_geometry.h"
#include "mining/web_cell_index.h"

#include <cmath>
#include <limits>

namespace ff {

QString NextIndexText(const webcell& cell)
{
    bool ok = false;
    const double value = cell.Index.text().trimmed().toDouble(&ok);
    if (!ok)
        RaiseError(err::TypeMismatch);
    // Example: "2.5" gives 3.5, which rounds to 4 under the default rounding mode; "1.5" gives
    // 2.5, which rounds to 2.
    const double next = std::nearbyint(value + 1); // halves to even
    // Checked on the double before the cast, because an out-of-range cast is undefined;
    // "2147483647" gives 2147483648 and raises Overflow.
    if (next < std::numeric_limits<std::int32_t>::min() || next > std::numeric_limits<std::int32_t>::max())
        RaiseError(err::Overflow);
    return QString::number(static_cast<std::int32_t>(next));
}

std::shared_ptr<webcell> FindClosestNeighborByWalk(const WebCells& cells, const webcell& cell,
                                                   std::int32_t relation, std::int32_t direction)
{
    const int count = cells.Count();
    const int found = ScanClosest(
        count, WebCellCentreX(cell), WebCellCentreY(cell), relation, direction,
        [&](int i) {
            // Items are numbered from 1, so position i is item i + 1; the return maps the found
            // position back the same way.
            const webcell& c = *cells.itemnumber(i + 1);
            return std::pair{WebCellCentreX(c), WebCellCentreY(c)};
        },
        [&](int i) { return cells.itemnumber(i + 1)->id == cell.id; },
        [&](int i) { return SameWebCellStyle(*cells.itemnumber(i + 1), cell); });
    return found < 0 ? nullptr : cells.itemnumber(found + 1);
}

std::shared_ptr<webcell> FindClosestNeighbor(const WebCells& cells, const std::shared_ptr<webcell>& cell,
                                             std::int32_t relation, std::int32_t direction)
{
    ProcScope proc("FindClosestNeighbor");
    std::shared_ptr<webcell> result;
    // Without a label there is nothing to measure from: no cell.
    if (cells.Count() == 0 || !cell)
        return result;
    proc.step([&] {
        // Only reached with a label and a non-empty collection, so SAMECELL gives nothing on an
        // empty collection here, unlike in WebCellByDirection.
        if (direction == direction::SAMECELL) {
            result = cell;
        } else if (direction == direction::INDEX) {
            result = ScanWebCellsByProperty(cells, NextIndexText(*cell), QStringLiteral("INDEX"));
        } else if (const WebCellIndex* index = ActiveWebCellIndex(cells)) {
            result = index->closest(*cell, relation, direction);
        } else {
            result = FindClosestNeighborByWalk(cells, *cell, relation, direction);
        }
    });
    return result;
}

std::shared_ptr<webcell> WebCellByDirection(const WebCells& cells, const std::shared_ptr<webcell>& cell,
                                            std::int32_t direction, std::int32_t relation)
{
    ProcScope proc("WebCellByDirection");
    std::shared_ptr<webcell> result;
    const bool finished = proc.step([&] {
        if (direction == direction::SAMECELL) {
            result = cell;
            return;
        }
        // INDEX looks in the global gWebCells. On a miss it falls through to FindClosestNeighbor,
        // which looks in `cells` instead.
        if (direction == direction::INDEX && cell) {
            result = ScanWebCellsByProperty(*gWebCells, NextIndexText(*cell), QStringLiteral("INDEX"));
            if (result)
                return;
        }
        // Example: 1 and 2 pass through, while 0, 5 or -1 all search as 0.
        const std::int32_t searched =
            (relation == relation::SAMESTYLE || relation == relation::ANYSTYLE) ? relation : relation::DIFFERENTSTYLE;
        result = FindClosestNeighbor(cells, cell, searched, direction);
    });
    // A step that does not finish drops any partial result.
    return finished ? result : nullptr;
}

} // namespace ff
