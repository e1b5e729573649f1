#pragma once
// Naming a node of the page by a unique id: its own for an element, its
// parent element's for a text node (text nodes carry none).

#include <QString>

namespace ff {

class PageNode;

// An element's own unique id; a text node's parent's (also when the text
// follows another text node, whose unique id does not exist); "" for no node.
// Trimmed and upper-cased.
QString Readsiblingorparentid(const PageNode* node);

// A text node's previous sibling's unique id, or its parent's when it has no
// previous sibling; any other node's parent's. Trimmed and upper-cased.
QString SiblingOrParentUniqueId(const PageNode* node);

} // namespace ff
