#pragma once
// The rules ending in "(DATA RELATIONSHIPS)": they append the text of web
// cells that stand in a fixed relation to the current prompt's element in
// the page tree (its children, grandchildren, great-grandchildren,
// siblings). A node key of the page tree is a web-cell name.

#include "platform/browser/key_list.h"

#include <QString>
#include <optional>

namespace ff {

// Pick by position n (from 1) out of the node's child, grandchild,
// great-grandchild or later-sibling keys: a one-key list, or none when the
// list is shorter than n, n < 1, or the tree cannot be read.
std::optional<KeyList> ReadWebCellChild(const QString& key, int n);
std::optional<KeyList> ReadWebCellGrandChild(const QString& key, int n);
// An empty list instead of none.
KeyList ReadWebCellGreatGrandChild(const QString& key, int n);
std::optional<KeyList> ReadWebCellSibling(const QString& key, int n);
// All keys, in tree order.
KeyList ReadWebCellChildren(const QString& key);
KeyList ReadWebCellGrandChildren(const QString& key);
KeyList ReadWebCellgreatGrandChildren(const QString& key);
// The siblings that follow the node (never the node itself).
KeyList ReadWebCellSiblings(const QString& key);

// The keys that name a web cell of gWebCells, in order.
KeyList ExistingWebCellKeys(const KeyList& list);
// Blank texts before the first non-blank one drop out; then every cell's
// Data (untrimmed) follows the separator.
QString JoinRelationData(const std::optional<KeyList>& list, const QString& separator);
// Trimmed Data; blanks before the first non-blank skipped, after it kept.
QString JoinTrimmedData(const KeyList& list, const QString& separator);

// Attaches the handlers to the rules engine's dispatch.
void RegisterRelationRules();

} // namespace ff
