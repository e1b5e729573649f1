#pragma once
// The viewer's search over the nodes of a tree, and the reset of its marks.
//
// A found node is marked expanded, selected and bold; marks of earlier
// searches stay until Reset. With a field prefix ("TARGETFIELD:", "DATA:",
// "APPLYRULES:") a node matches when its upper-cased text holds the prefix
// directly followed by the search text (trimmed, upper-cased), whatever the
// two boxes say. Without one the boxes decide:
//
//   Match Case  Partial  a node matches when                    marks
//   no          no       upper-cased texts are equal            all hits
//   no          yes      upper-cased text holds the search text all hits
//   yes         no       trimmed texts are equal                the first hit, not bold
//   yes         yes      trimmed text holds the trimmed search  all hits
//
// "Holds" is the old InStr test: an empty text holds nothing, and every
// other text holds the empty text.

#include <QString>

namespace ff {

class KeyedTree;

struct SearchOptions {
    QString prefix;        // "" for none
    bool matchCase = false;
    bool partial = false;
};

// The prefix of the first field option set, in this order; "" for none.
QString SearchFieldPrefix(bool targetFields, bool data, bool applyRules);

// Walks the nodes in the tree's node order; returns how many it marked.
int SearchTree(KeyedTree& tree, const QString& searchText, const SearchOptions& options);

// Every node collapsed, not selected, not bold.
void ResetTreeMarks(KeyedTree& tree);

} // namespace ff
