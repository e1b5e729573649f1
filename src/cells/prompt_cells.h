#pragma once
// The prompts of the current layout. itemnumber out of range raises to the
// caller.

#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cell.h"
#include "cells/rules_collection.h"
#include "common/keyed_collection.h"

namespace ff {

class PromptCells : public KeyedCollection<PromptCell> {
public:
    // A prompt is saved and found again by its name, so one whose name is
    // nothing but blanks and colons (which names leave out) is not made.
    PromptCells()
        : KeyedCollection<PromptCell>(
              {"PromptCell ", false, true,
               "A prompt cannot be named \"%1\": names leave out blanks and colons, so "
               "nothing would be left to save and find it by.  No prompt was made."})
    {
    }

    // The last hit: may be empty (nullptr).
    std::shared_ptr<PromptCell> ThePromptCell() const { return lastHit_; }
    void setThePromptCell(std::shared_ptr<PromptCell> prompt) { lastHit_ = std::move(prompt); }

    // Finds the prompt of the same name in `into` (adding one when missing),
    // copies its fields but Name, DataRulesApplied and found, and merges its
    // rules, report cells and data cells (each with its rules), in that order.
    std::shared_ptr<PromptCell> AddEditPromptCell(ff::PromptCells* into, const std::shared_ptr<PromptCell>& prompt);
    std::shared_ptr<PromptCell> AddEditPromptCell(const std::shared_ptr<ff::PromptCells>& into,
                                                  const std::shared_ptr<PromptCell>& prompt)
    {
        return AddEditPromptCell(into.get(), prompt);
    }
    std::shared_ptr<PromptCell> AddEditPromptCell(const std::shared_ptr<PromptCell>& prompt)
    {
        return AddEditPromptCell(this, prompt);
    }

    // Merge a target cell into the data (report) cells of the prompt this
    // collection holds under the given prompt's name. A missing prompt shows
    // "Prompt Name<name> does not exist" and gives nullptr.
    std::shared_ptr<datacell> AddEditDataCell(const std::shared_ptr<PromptCell>& prompt,
                                              const std::shared_ptr<datacell>& cell);
    std::shared_ptr<orvcell> AddEditOrvCell(const std::shared_ptr<PromptCell>& prompt,
                                            const std::shared_ptr<orvcell>& cell);

private:
    std::shared_ptr<PromptCell> promptNamed(const std::shared_ptr<PromptCell>& prompt);
};

} // namespace ff
