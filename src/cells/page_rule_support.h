#pragma once
// Small lookups over the page's web cells that the page-reading, field-walking,
// relation and page-changing rules share.

#include "cells/web_cell.h"
#include "common/text_utils.h"

#include <QString>
#include <memory>

namespace ff {

// The leading numeric part of a field number held as text, rounded to a
// whole number (halves to the even neighbour); 0 when there is none.
long long FieldNumber(const QString& indexText);

// The web cell of gWebCells whose Index (upper-cased, trimmed) equals the
// text (compared the same way), or null.
std::shared_ptr<webcell> WebCellByIndex(const QString& index);

// The web cell of gWebCells whose id equals the text (upper-cased, trimmed), or null.
std::shared_ptr<webcell> WebCellById(const QString& id);

} // namespace ff
