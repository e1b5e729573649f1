#pragma once
// A web cell's position and style, from the container of its text (the
// nearest enclosing DIV, table cell or BODY) and the page document: inner
// HTML, cell type, box centre and size in page pixels, colours, font,
// boldness and alignment. Only the container's own style attribute counts,
// as it did in the old browser.

#include "cells/web_cell.h"
#include "platform/browser/page_node.h"

#include <QString>

namespace ff {

// Fills `cell` from the container of the text node. Never raises: a step
// that fails leaves its field as it was.
void GetParentData(webcell& cell, const PageNode* node);

bool IsParentNode(const PageNode* element);
// "TD", "DIV", "BODY" or "OTHER".
QString GetCellType(const PageNode* element);
// Whether a direct child is a FONT element, and the first such child.
bool IsFontElementAvailable(const PageNode* element);
const PageNode* GETFontElement(const PageNode* element);
// Whether a direct child is a B element (name "B") or of the type `name`,
// and the first such child.
bool IsElementAvailable(const PageNode* element, const QString& name);
const PageNode* GETElement(const PageNode* element, const QString& name);
// The element's left (top) edge in page pixels: its offset plus those of
// its first eight offsetParents.
int AddUpAllFrameLefts(const PageNode* element);
int AddUpAllFrametops(const PageNode* element);

} // namespace ff
