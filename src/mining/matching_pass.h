#pragma once
// The matching pass: every prompt of the loaded layout looked for among the
// page's web cells; a found prompt's report and data cells bound to their
// value cells and marked found; the prompt and its default value cell
// highlighted in the page. Hits and misses are counted over the whole pass
// and shown in the main window's hidden label "lblHitMisses".
//
// A prompt of any direction but SAMECELL matches the first web cell, in
// page order, whose text after the prompt's rules (trimmed) is not empty
// and equals the prompt's own text after them; later matches only count. A
// SAMECELL prompt with rules binds at every cell its match rules accept, one
// without rules at every cell (the last decides).
//
// The pass runs inside a WebCellIndexScope, and prompts without rules are
// matched through one table of the page's texts (built once per pass, with
// the same built-in case step), so a pass costs about one walk of the page
// plus one walk per prompt that has rules of its own.

#include "cells/web_cells.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

struct PromptCell;

void UpdatePromptCells();

// Where a capture finds a prompt of any direction but SAMECELL on the page
// as it stands: the first web cell in page order whose text reads as the
// prompt's (the pass's own test), and how many cells read so. The prompt's
// rules run as in a preview (nothing on the page, in files or in the
// registers changes) and the current-item globals are left as they were;
// the prompt dialog shows its values from there.
struct PromptOnPage {
    std::shared_ptr<webcell> first;
    int count = 0;
};
PromptOnPage FindPromptOnPage(const std::shared_ptr<PromptCell>& prompt, const WebCells& cells);

// Lets go of what the last pass kept for the next one over the same page
// (the page's index and text table, and the cells they hold): a page
// replaced for good need not wait for the next pass to be let go of.
void DropMatchingPassCaches();

// Lets go of the prompt rules' results the last pass kept: they answer for
// the layout's rules as they stood, and the layout may be edited before the
// next pass. The page's index and text table stay; they answer for the
// page's cells alone.
void DropPromptRuleResults();

// Keeps the page's index and text table the last pass kept for the next
// pass over `cells`, which a repeat capture took back from the walk that
// made them (ReuseWalk), when they were made of those cells as they stand;
// `lookReadAgain` are the cells whose look was read again since. Else lets
// everything go.
void KeepMatchingPassCachesFor(const WebCells& cells, const std::vector<const webcell*>& lookReadAgain);

// "H:" hits " M:" misses into lblHitMisses.
void ShowHitMissCounts(std::int64_t hits, std::int64_t misses);

// The layout counts, each as decimal text.
QString TotalPromptCells();
QString TotalPromptRules();
QString TotalOrvCells();
QString TotalDataCells();
QString TotalOrvRules();
QString TotalDataRules();

} // namespace ff
