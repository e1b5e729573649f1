#pragma once
// The Databook targets of a prompt. Add refuses blank names silently.

#include "cells/data_cell.h"
#include "common/keyed_collection.h"

namespace ff {

class datacells : public KeyedCollection<datacell> {
public:
    datacells() : KeyedCollection<datacell>({"Datacell ", true, false}) {}

    // "UPPERCASE" and "LOWERCASE" change the text's case; any other name
    // gives the empty text.
    QString TranslateRule(const QString& ruleName, const QString& text) const;
    std::shared_ptr<datacell> TheDataCell();

    // Finds the cell of the same name in `into` (adding one when missing),
    // copies its fields but Name and DataRulesApplied, and merges its rules.
    std::shared_ptr<datacell> AddEditDataCell(ff::datacells* into, const std::shared_ptr<datacell>& cell);
    std::shared_ptr<datacell> AddEditDataCell(const std::shared_ptr<ff::datacells>& into,
                                              const std::shared_ptr<datacell>& cell)
    {
        return AddEditDataCell(into.get(), cell);
    }
    std::shared_ptr<datacell> AddEditDataCell(const std::shared_ptr<datacell>& cell)
    {
        return AddEditDataCell(this, cell);
    }
};

} // namespace ff
