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
#include <memory>
#include <vector>

namespace ff {

class WebCells;
struct webcell;

// The fresh capture pass: gWebCells replaced by an empty collection, gdoc
// taken from the browser (MiningHost::browserDocumentAgain: the document in
// hand while the page shows it unchanged, else a fresh snapshot; either is
// bound to the page's clicks), then walked. An error ends it quietly.
void Capture();

// Walks Tempdoc into the page tree and gWebCells (which the caller has
// emptied), then sends the ids it set to the live page. What the matching
// passes kept over the last walk's cells is let go of first. A null document
// raises 91; any error ends the walk and reaches the caller, keeping what
// was made so far.
void InitialDataMineHtml(PageDocument* Tempdoc);

// The web cells the last complete walk made of `doc` (into an empty
// collection), while they are gWebCells and nothing has changed since: no
// cell added, removed, renamed or renumbered, the page tree and the
// document's markup as the walk left them. Else null. A pass that may yet
// find the page unchanged keeps them aside with this.
std::shared_ptr<WebCells> CellsWalkedFrom(const PageDocument* doc);

// The walk of `doc` (InitialDataMineHtml into emptied cells) answered by
// `cells`, kept aside by CellsWalkedFrom: while they still are the last
// walk of this very document, they become gWebCells as a new walk would
// leave them. The cells whose box the page restyled since (highlights) read
// its look again and are listed in `lookReadAgain` (what was built over the
// cells must learn of their new looks), the current cell is the walk's last,
// and the changes the document holds reach the live page. False when they
// are not (or gWebCells holds cells): the caller lets them go, with what was
// built over them, and walks the page.
bool ReuseWalk(const std::shared_ptr<WebCells>& cells, PageDocument* doc, std::vector<const webcell*>& lookReadAgain);

// The upper-cased uniqueID of the element's parent element; "ROOT" when it
// has none.
QString GetParentid(const PageNode* he);

// Makes or updates the web cell `TheName` for the text node OBJ and leaves
// it in gWebCell.
void GatherWebCellData(PageNode* OBJ, const QString& TheName, const QString& THEDATA);

} // namespace ff
