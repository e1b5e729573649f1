#pragma once
// The tree-view operations over the page tree that mining and the relation
// rules share: adding nodes the way the page walk needs, testing and
// clearing, and listing the keys of a node's children, grandchildren,
// great-grandchildren and later siblings (a node key is a web-cell name).

#include "platform/browser/key_list.h"
#include "platform/browser/page_tree.h"

#include <QString>

namespace ff {

// On an empty tree: a top node keyed parentKey with the text "ROOT", then
// the new node under it (both expanded); returns the new node. Otherwise
// null when the parent key has no node (or only one with empty text); the
// existing node, text replaced and not moved, when the key is taken; else a
// new last child of the parent.
PageTreeNode* TreeAddNode(PageTree* tree, const QString& parentKey, const QString& key,
                          const QString& text);
// True when a node has the key and a text that is not empty.
bool NodeExists(const PageTree* tree, const QString& key);
// Removes every node; a missing or empty tree is left alone.
void TreeClear(PageTree* tree);

KeyList TreeChildKeys(const PageTree* tree, const QString& key);
KeyList TreeGrandChildKeys(const PageTree* tree, const QString& key);
KeyList TreeGreatGrandChildKeys(const PageTree* tree, const QString& key);
// The children of the node's parent (the top nodes for a top node) from the
// second one on.
KeyList TreeSiblingKeys(const PageTree* tree, const QString& key);
KeyList& AppendKeys(KeyList& target, const KeyList& source);

} // namespace ff
