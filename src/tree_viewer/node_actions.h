#pragma once
// What the viewer's tree does with a clicked or collapsed node, and the
// level of a node.

class QTreeWidgetItem;

namespace ff {

class KeyedTree;

// A node whose text names a web cell ("[Name=x12]...", the detailed view's
// web-cell nodes) turns that web cell into a prompt definition in memory, as
// a capture click on the page does, without opening the prompt dialog: the
// web cell becomes gWebCell, the prompt it matches (else one named after its
// text, appended to gPromptCells) becomes gPromptCell, and the prompt cells
// are listed again under their group, which adds a node only for a prompt
// that was not listed yet. Any other node, or a web cell no longer on the
// page, changes nothing. True when a web cell was found.
bool DefinePromptFromNode(KeyedTree& tree, const QTreeWidgetItem* node);

// After the user collapsed a node: all its siblings take its state, so
// collapsing one collapses them all; a top-level node is left alone.
void TreeView_Collapse(QTreeWidgetItem* node);

// 1 for a top-level node, 2 for its children ... up to 7; 0 deeper.
int TreeWhatLevel(const QTreeWidgetItem* node);

} // namespace ff
