#pragma once
// The add-or-update step every merge member shares: find the record of the
// given record's (cleaned) name in `into`, or add one, copy the fields onto
// it and merge its children. Any failure gives nullptr and leaves the
// stored record as far as it was copied.

#include "common/app_error.h"
#include "common/clean_cell_name.h"

#include <QString>
#include <memory>

namespace ff::detail {

template <class Coll, class Rec, class Copy, class Children>
std::shared_ptr<Rec> AddOrUpdate(Coll* into, const std::shared_ptr<Rec>& given, Copy copy,
                                 Children children)
{
    try {
        if (!into || !given)
            return nullptr;
        QString n = CleanCellName(given->Name);
        std::shared_ptr<Rec> stored = into->ItemExists(into, n) ? into->Item(n) : into->Add(n);
        if (!stored)
            return nullptr; // a refused Add has shown its message
        copy(*stored, *given);
        children(stored, given);
        return stored;
    } catch (const AppError&) {
        return nullptr;
    }
}

} // namespace ff::detail
