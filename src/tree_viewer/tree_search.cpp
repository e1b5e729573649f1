/*
 * Finds tree nodes whose first-column text matches a search, marks each hit, and clears those
 * marks again. SearchTree walks KeyedTree::nodes() once and picks a match test from the options.
 * It hands each hit to Mark, which expands the node, makes it the widget's current item and
 * optionally bolds it, and it returns the count of marked nodes. Nothing is cleared between
 * searches, so callers run ResetTreeMarks to start fresh.
 */
#include "tree_viewer/tree_search.h"

#include "common/text_utils.h"
#include "tree_viewer/keyed_tree.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace ff {

namespace {

// Example: Holds("AB", "") is true, while Holds("", "") is false.
bool Holds(const QString& text, const QString& part)
{
    return !text.isEmpty() && (part.isEmpty() || text.contains(part));
}

void Mark(KeyedTree& tree, QTreeWidgetItem* item, bool bold)
{
    item->setExpanded(true);
    tree.widget()->setCurrentItem(item); // one selected node: the last marked
    if (bold)
        KeyedTree::setBold(item, true);
}

} // namespace

QString SearchFieldPrefix(bool targetFields, bool data, bool applyRules)
{
    // The first true flag wins: (false, true, true) gives "DATA:".
    if (targetFields)
        return QStringLiteral("TARGETFIELD:");
    if (data)
        return QStringLiteral("DATA:");
    if (applyRules)
        return QStringLiteral("APPLYRULES:");
    return QString();
}

int SearchTree(KeyedTree& tree, const QString& searchText, const SearchOptions& options)
{
    int marked = 0;
    // A field prefix overrides matchCase and partial, and only the upper-cased node text is
    // compared, against the prefix followed by UTrim of the search text.
    if (!options.prefix.isEmpty()) {
        const QString sought = options.prefix + UTrim(searchText);
        for (QTreeWidgetItem* item : tree.nodes())
            if (Holds(item->text(0).toUpper(), sought)) {
                Mark(tree, item, true);
                ++marked;
            }
        return marked;
    }
    const QString upper = searchText.toUpper();
    const QString trimmed = TrimBlanks(searchText);
    for (QTreeWidgetItem* item : tree.nodes()) {
        const QString text = item->text(0);
        if (!options.matchCase) {
            // Without Match Case nothing is trimmed: " AB" and "ab" differ as whole texts.
            const bool hit = options.partial ? Holds(text.toUpper(), upper) : text.toUpper() == upper;
            if (hit) {
                Mark(tree, item, true);
                ++marked;
            }
        } else if (!options.partial) {
            // This is the only mode that stops early: it returns 1 at the first equal node and
            // leaves it unbolded.
            if (TrimBlanks(text) == trimmed) {
                Mark(tree, item, false);
                return 1;
            }
        } else if (Holds(TrimBlanks(text), trimmed)) {
            Mark(tree, item, true);
            ++marked;
        }
    }
    return marked;
}

void ResetTreeMarks(KeyedTree& tree)
{
    // Clearing the current item as well as the selection leaves no node current after the reset.
    tree.widget()->setCurrentItem(nullptr);
    tree.widget()->clearSelection();
    for (QTreeWidgetItem* item : tree.nodes()) {
        item->setExpanded(false);
        KeyedTree::setBold(item, false);
    }
}

} // namespace ff
