#pragma once
// The appraisal-report targets of a prompt. Add refuses blank names
// silently; itemnumber out of range raises to the caller.

#include "cells/orv_cell.h"
#include "common/keyed_collection.h"

namespace ff {

class Orvcells : public KeyedCollection<orvcell> {
public:
    Orvcells() : KeyedCollection<orvcell>({"Orv Cell ", true, true}) {}

    QString TranslateRule(const QString& ruleName, const QString& text) const;
    std::shared_ptr<orvcell> TheOrvCell();

    std::shared_ptr<orvcell> AddEditOrvCell(ff::Orvcells* into, const std::shared_ptr<orvcell>& cell);
    std::shared_ptr<orvcell> AddEditOrvCell(const std::shared_ptr<ff::Orvcells>& into,
                                            const std::shared_ptr<orvcell>& cell)
    {
        return AddEditOrvCell(into.get(), cell);
    }
    std::shared_ptr<orvcell> AddEditOrvCell(const std::shared_ptr<orvcell>& cell)
    {
        return AddEditOrvCell(this, cell);
    }
};

} // namespace ff
