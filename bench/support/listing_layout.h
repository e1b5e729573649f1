#pragma once
// What the mining benchmarks share: a 50-prompt layout of the kind a listing
// site has, listing pages written as sites send them, and a host that lets
// no events run (the timing is then this thread's work alone).

#include "mining/mining_host.h"

#include <QString>

namespace ff::bench {

// 47 prompts "FIELD n:" (every 7th label of the page) with one data cell
// each (EAST, DEFAULT or INDEX, a rule stripping "$" and ","), one report
// cell each; 3 SAMECELL prompts found by their place in page order.
// `promptsWithRules` of them also carry a rule of their own.
void MakeLayout(int promptsWithRules);

// Empties the values and found flags of every target, as a re-capture does.
void ClearTargets();

// A listing page of `cells` text cells: rows of a label ("Field n:",
// repeating every 500 rows as record pages of one site do) and a bold
// value, indented and styled from a style sheet.
QString ListingHtml(int cells);

class QuietHost final : public MiningHost {
public:
    void yieldEvents(int) override {}
};

} // namespace ff::bench
