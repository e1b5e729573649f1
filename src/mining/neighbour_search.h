#pragma once
// The value cell of a target: the web cell nearest to the label's web cell
// on the side its direction names, filtered by its style relation.
//
// Tie-breaking, as the layouts were taught: the first cell in page order on
// the wanted side bounds the search (no farther cell can win, even when it
// fails the style test); of equally near cells the later one in page order
// wins. Compass sides keep only cells on the label's row (EAST, DEFAULT,
// WEST) or column (SOUTH, NORTH); codes 7..15 and codes outside 0..15 search
// every direction. Cells of the label's own box (distance 0) never qualify.
//
// While a WebCellIndexScope is open over the collection the search answers
// from its index; otherwise it walks the collection in page order.

#include "cells/web_cells.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

// The search of one relation (0 different style, 1 same style, 2 any; any
// other value accepts nothing) and one direction over `cells`. SAMECELL gives
// the label itself, INDEX the cell of `cells` whose Index is one more; an
// empty collection, or no label, gives nothing.
std::shared_ptr<webcell> FindClosestNeighbor(const WebCells& cells, const std::shared_ptr<webcell>& cell,
                                             std::int32_t relation, std::int32_t direction);

// The entry point. SAMECELL gives the label; INDEX the cell of gWebCells
// whose Index is one more, else the search; a relation other than 1 or 2
// searches as 0 (different style).
std::shared_ptr<webcell> WebCellByDirection(const WebCells& cells, const std::shared_ptr<webcell>& cell,
                                            std::int32_t direction, std::int32_t relation);

// The page-order walk alone, whatever scope is open (for comparisons).
std::shared_ptr<webcell> FindClosestNeighborByWalk(const WebCells& cells, const webcell& cell,
                                                   std::int32_t relation, std::int32_t direction);

// The label's Index read as a number plus one, as text: the key of the next
// cell in page order. An Index that is no number raises a type mismatch (13).
QString NextIndexText(const webcell& cell);

} // namespace ff
