#pragma once
// Rules that cut away part of the page's web cells, so that later matching
// of the same page sees only the rest.

#include "cells/web_cell.h"

#include <memory>

namespace ff {

// Removes every web cell before the given one (all of them when it is not
// in gWebCells).
void DeleteWebcellsUpTo(const std::shared_ptr<webcell>& cell);
// Removes every web cell after the given one.
void DeleteWebcellsAfter(const std::shared_ptr<webcell>& cell);
// Gives the web cells the Index values "1", "2", ... in page order.
void RenumberWebCells();

void RegisterPageChangeRules();

} // namespace ff
