#pragma once
// The web cells of the page in the browser, in page order.

#include "cells/web_cell.h"
#include "common/keyed_collection.h"

namespace ff {

class WebCells : public KeyedCollection<webcell> {
public:
    WebCells() : KeyedCollection<webcell>({"WebCell ", false, false}) {}

    std::shared_ptr<webcell> TheCell();
    void setTheCell(std::shared_ptr<webcell> cell) { lastHit_ = std::move(cell); }

    // Finds the web cell of the same name in `into` (adding one when missing)
    // and copies its fields but Name, DataRulesApplied and found.
    std::shared_ptr<webcell> AddEditCell(ff::WebCells* into, const std::shared_ptr<webcell>& cell);
    std::shared_ptr<webcell> AddEditCell(const std::shared_ptr<ff::WebCells>& into,
                                         const std::shared_ptr<webcell>& cell)
    {
        return AddEditCell(into.get(), cell);
    }
    std::shared_ptr<webcell> AddEditCell(const std::shared_ptr<webcell>& cell) { return AddEditCell(this, cell); }

protected:
    // Web cells always answer for themselves, whatever collection is named.
    const KeyedCollection<webcell>* walkTarget(const KeyedCollection<webcell>*) const override { return this; }
};

} // namespace ff
