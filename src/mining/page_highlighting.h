#pragma once
// The page shows which texts the layout recognised: a found prompt's element
// in the prompt colours, the element of its default value cell in the value
// colours (gColors). Highlights are an outline, not a border, so the page's
// geometry does not move; they are written into the page document (gdoc) and
// reach the live page with its next batch of changes.

#include "cells/cell_globals.h"

#include <QString>
#include <memory>

namespace ff {

class PageNode;

// Highlights the cell's element as a prompt and the element of its default
// value cell (searched in PromptDefaultDirection, different style) as a
// value. Nothing for a blank id, an id that names no element, or a SAMECELL
// prompt. Yields once after styling a value element.
void ColorPromptCell(const std::shared_ptr<webcell>& cell, const std::shared_ptr<PromptCell>& prompt);

// The mouse-over of the page document: the element's id and unique id into
// the hidden labels lblid and lbluniqueid, and its id put in normal form.
void gdoc_onmouseover(PageNode* element);

// A colour as the settings hold it, as the page's style takes it: hexadecimal
// digits alone ("FFFFFF") gain their "#"; names and "#..." stay.
QString HighlightColor(const QString& colour);

} // namespace ff
