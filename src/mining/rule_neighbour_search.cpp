/*
 * Fills the rule engine's two neighbour hooks with mining's own functions: byDirection passes its
 * arguments straight to WebCellByDirection, and sameStyle passes them to SameWebCellStyle.
 */
#include "mining/rule_neighbour_search.h"

#include "cells/web_cell_neighbours.h"
#include "mining/neighbour_search.h"
#include "mining/web_cell_geometry.h"

namespace ff {

void InstallRuleNeighbourSearch()
{
    auto& search = RuleNeighbourSearch();
    search.byDirection = [](const WebCells& cells, const std::shared_ptr<webcell>& cell, int direction,
                            int relation) { return WebCellByDirection(cells, cell, direction, relation); };
    search.sameStyle = [](const webcell& a, const webcell& b) { return SameWebCellStyle(a, b); };
}

} // namespace ff
