#pragma once
// The page tree shown in a form, and the smaller developer views over it.
// The keyed PageTree stays the authority; a QTreeWidget only mirrors it.

#include "platform/browser/page_node.h"
#include "platform/browser/page_tree.h"

#include <QString>

class QTreeWidget;

namespace ff {

// The target becomes a copy of the source: keys, texts, images; a child
// node is always expanded; a node whose source is expanded is expanded and,
// when the source is bold, bold.
void TreeCopy(const PageTree& source, PageTree& target);
// The same into a tree widget; each item keeps its key in Qt::UserRole.
void TreeCopy(const PageTree& source, QTreeWidget* target);

// The mini tree of the developer view: on an empty tree a top node (key,
// text); otherwise the node goes under "[" + the anchor element's key + "]"
// (the previous sibling of a text node, else the parent node), with a key
// made unique by "(count + 1)". Null when the anchor is not in the tree.
PageTreeNode* Add2MiniTree(const PageNode* element, PageTree* tree, const QString& nodeKey,
                           const QString& text);

} // namespace ff
