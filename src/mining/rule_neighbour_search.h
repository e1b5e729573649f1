#pragma once
// Hands the neighbour search to the sibling rules of the rules engine, which
// sit below mining and cannot call it directly. The main window calls this
// once at start-up; tests that run the sibling rules do the same.

namespace ff {

void InstallRuleNeighbourSearch();

} // namespace ff
