/*
 * Lookups over gWebCells shared by the page rules, plus the slot holding the label that a prompt
 * is bound from. Both lookups return the first match in page order and compare trimmed,
 * upper-cased texts. BoundLabelScope swaps its label into a static slot and puts the previous one
 * back when it ends, so nested scopes unwind in order.
 */
#include "cells/page_rule_support.h"

#include "cells/cell_globals.h"
#include "cells/web_cells.h"
#include "common/number_text.h"
#include "common/text_utils.h"

#include <cmath>
#include <utility>

namespace ff {

long long FieldNumber(const QString& indexText)
{
    // When RoundedWhole gives no value, the number is 0, the same as for text with no number.
    return RoundedWhole<long long>(Val(indexText)).value_or(0);
}

std::shared_ptr<webcell> WebCellByIndex(const QString& index)
{
    const QString wanted = UTrim(index);
    for (const auto& cell : *gWebCells)
        if (cell && UTrim(cell->Index) == wanted)
            return cell;
    return nullptr;
}

std::shared_ptr<webcell> WebCellById(const QString& id)
{
    const QString wanted = UTrim(id);
    // A blank id matches nothing, so cells without an id are never found this way.
    if (wanted.isEmpty())
        return nullptr;
    for (const auto& cell : *gWebCells)
        if (cell && UTrim(cell->id) == wanted)
            return cell;
    return nullptr;
}

namespace {

std::shared_ptr<webcell>& BoundLabelSlot()
{
    static std::shared_ptr<webcell> label;
    return label;
}

} // namespace

BoundLabelScope::BoundLabelScope(std::shared_ptr<webcell> label)
    : previous_(std::exchange(BoundLabelSlot(), std::move(label)))
{
}

BoundLabelScope::~BoundLabelScope() { BoundLabelSlot() = std::move(previous_); }

const std::shared_ptr<webcell>& BoundLabel() { return BoundLabelSlot(); }

} // namespace ff
