#pragma once
// Rule keys that carry only the cell's position (not the prompt's) repeat
// when two prompts have a cell at the same position with rules. Such a rule
// is shown under the next number whose keys are all free, and the rules
// after it count on from there.

#include "tree_viewer/keyed_tree.h"

#include <QStringList>

namespace ff {

// The first number from n on for which no key that keysFor(number) gives is
// held in the tree.
template <class KeysFor>
int FreeNumber(const KeyedTree& tree, int n, KeysFor&& keysFor)
{
    for (;; ++n) {
        bool free = true;
        for (const QString& key : keysFor(n))
            free = free && !tree.contains(key);
        if (free)
            return n;
    }
}

} // namespace ff
