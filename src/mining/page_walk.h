#pragma once
// The page walk: the page document becomes the web cells (gWebCells) and the
// page tree (CurrentPage().tree, the hidden `treewebcells`). Every element
// below BODY gets one tree node and its element key as id; every text node
// it holds becomes a web cell named after it (the element key for the first
// child node, the key, "-S" and the child's position for later ones).
// Position and style come from GetParentData.

#include "platform/browser/page_document.h"
#include "platform/browser/page_tree.h"

#include <QString>

namespace ff {

// The fresh capture pass: gWebCells replaced by an empty collection, gdoc
// taken from the browser (MiningHost::browserDocumentAgain: the document in
// hand while the page shows it unchanged, else a fresh snapshot; either is
// bound to the page's clicks), then walked. An error ends it quietly.
void Capture();

// Walks Tempdoc into the page tree and gWebCells (which the caller has
// emptied), then sends the ids it set to the live page. A null document
// raises 91; any error ends the walk and reaches the caller, keeping what
// was made so far.
void InitialDataMineHtml(PageDocument* Tempdoc);

// The upper-cased uniqueID of the element's parent element; "ROOT" when it
// has none.
QString GetParentid(const PageNode* he);

// Makes or updates the web cell `TheName` for the text node OBJ and leaves
// it in gWebCell.
void GatherWebCellData(PageNode* OBJ, const QString& TheName, const QString& THEDATA);

} // namespace ff
