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

// The label's web cell a prompt's targets are being bound from (where a
// capture found the prompt), while the scope lives; the rules that count
// fields after the prompt count from it. A prompt found by its rules stands
// at a cell that need not read as its own text: a price taught on one
// listing is found by its "$" on the next.
class BoundLabelScope {
public:
    explicit BoundLabelScope(std::shared_ptr<webcell> label);
    ~BoundLabelScope();
    BoundLabelScope(const BoundLabelScope&) = delete;
    BoundLabelScope& operator=(const BoundLabelScope&) = delete;

private:
    std::shared_ptr<webcell> previous_;
};

// The label of the innermost BoundLabelScope, or null outside one.
const std::shared_ptr<webcell>& BoundLabel();

} // namespace ff
