/*
 * TheCell returns the cell set by setTheCell, creating an empty one when none is set; AddEditCell
 * copies fields into a collection through AddOrUpdate.
 */
#include "cells/web_cells.h"

#include "cells/add_or_update.h"
#include "cells/cell_fields.h"

namespace ff {

std::shared_ptr<webcell> WebCells::TheCell()
{
    if (!lastHit_)
        lastHit_ = std::make_shared<webcell>();
    return lastHit_;
}

std::shared_ptr<webcell> WebCells::AddEditCell(ff::WebCells* into, const std::shared_ptr<webcell>& cell)
{
    // The empty lambda adds no step beyond CopyWebCellFields.
    return detail::AddOrUpdate(into, cell, CopyWebCellFields, [](auto&, auto&) {});
}

} // namespace ff
