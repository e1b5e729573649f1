/*
 * Acts on single nodes of the viewer's tree. It turns a web-cell node into a prompt definition and
 * relists the prompt cells, gives a collapsed node's expand state to all its siblings, and
 * measures a node's depth by walking up its parents.
 */
#include "tree_viewer/node_actions.h"

#include "cells/cell_globals.h"
#include "common/text_utils.h"
#include "mining/cell_copies.h"
#include "tree_viewer/detail_view.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_keys.h"

#include <QTreeWidgetItem>

namespace ff {

bool DefinePromptFromNode(KeyedTree& tree, const QTreeWidgetItem* node)
{
    if (!node)
        return false;
    const QString name = TaggedValue(node->text(0), QStringLiteral("Name"));
    const std::shared_ptr<webcell> cell = gWebCells->Item(name);
    if (!cell)
        return false;
    gWebCell = cell;
    gPromptCell = AddOrEditPromptCellByRules(*gPromptCells, *cell);
    // The batch holds the expand states set while the prompt cells are relisted and applies them
    // once, when it goes out of scope at the end of the function.
    KeyedTree::Batch batch(tree);
    AddPromptCellsDetail(tree, TreeKey(kPromptCellGroup));
    return true;
}

void TreeView_Collapse(QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    if (!parent)
        return;
    const bool expanded = node->isExpanded();
    for (int i = 0; i < parent->childCount(); ++i)
        parent->child(i)->setExpanded(expanded);
}

int TreeWhatLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    // Counting stops once it passes seven, so a node at the eighth level or deeper gives 0 without
    // walking the whole chain.
    for (; node; node = node->parent())
        if (++level > 7)
            return 0;
    return level;
}

} // namespace ff
