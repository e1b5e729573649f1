#pragma once
// How the rules reach the neighbour search, which lives in the mining module
// above this one: mining installs its search here (InstallRuleNeighbourSearch
// in mining/rule_neighbour_search.h) and the sibling rules call through it.
// Without an installed search every neighbour is missing.

#include "cells/web_cell.h"
#include "cells/web_cells.h"

#include <functional>
#include <memory>

namespace ff {

struct WebCellNeighbourSearch {
    // The nearest web cell to `cell` in the direction, filtered by the
    // relation (1 the same text style, 2 any style); null when none.
    std::function<std::shared_ptr<webcell>(const WebCells& cells, const std::shared_ptr<webcell>& cell,
                                           int direction, int relation)>
        byDirection;
    // Whether two web cells show the same text style.
    std::function<bool(const webcell& a, const webcell& b)> sameStyle;
};

WebCellNeighbourSearch& RuleNeighbourSearch();

} // namespace ff
