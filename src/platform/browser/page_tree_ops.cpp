/*
 * Tree-view operations over a PageTree. TreeAddNode builds the tree, starting it with a ROOT top
 * node on the first add. NodeExists is the test the other functions share, so a node counts only
 * when it has a key match and a non-empty text. The key listers walk children through the nodes'
 * links, and chain TreeChildKeys to reach deeper levels.
 */
#include "platform/browser/page_tree_ops.h"

#include "common/error_handling.h"

namespace ff {

PageTreeNode* TreeAddNode(PageTree* tree, const QString& parentKey, const QString& key,
                          const QString& text)
{
    ProcScope proc("TreeAddNode");
    PageTreeNode* result = nullptr;
    proc.step([&] {
        // A null tree raises ObjectNotSet inside the step, and no node is added.
        if (!tree)
            RaiseError(err::ObjectNotSet);
        // On the first add no parent has to exist yet: parentKey becomes the top node's key, so
        // the add below finds it. For example, TreeAddNode(t, "P", "K", "x") on an empty tree
        // gives a top node P with text ROOT and a child K with text x, both expanded.
        if (tree->isEmpty()) {
            PageTreeNode* root = tree->addTop(parentKey, QStringLiteral("ROOT"));
            root->setExpanded(true);
            result = tree->add(parentKey, key, text);
            result->setExpanded(true);
            return;
        }
        // When the parent is missing or has empty text, the function returns null and adds
        // nothing.
        if (!NodeExists(tree, parentKey))
            return;
        // When the key is taken, the existing node keeps its place in the tree, and only its text
        // changes.
        if (NodeExists(tree, key)) {
            result = tree->find(key);
            result->setText(text);
            return;
        }
        // A key held by a node with empty text is taken all the same; the
        // control refused the duplicate, and so do we (35602).
        result = tree->add(parentKey, key, text);
        // Nodes are numbered 1 to count() in the order they were added, so this is the node that
        // add just made.
        tree->nodeAt(tree->count())->setExpanded(true);
    });
    return result;
}

bool NodeExists(const PageTree* tree, const QString& key)
{
    if (!tree)
        return false;
    const PageTreeNode* n = tree->find(key);
    return n && !n->text().isEmpty();
}

void TreeClear(PageTree* tree)
{
    if (!tree || tree->isEmpty())
        return;
    tree->clear();
}

KeyList TreeChildKeys(const PageTree* tree, const QString& key)
{
    KeyList out;
    if (!NodeExists(tree, key))
        return out;
    // find cannot return null here because NodeExists has just succeeded for this key.
    for (const PageTreeNode* c : tree->find(key)->children())
        out.add(c->key());
    return out;
}

namespace {

// The child keys of every key of `parents`, in order; a key that names no
// node adds nothing.
KeyList ChildKeysOfEach(const PageTree* tree, const KeyList& parents)
{
    KeyList out;
    // A child with empty text contributes no grandchildren, because TreeChildKeys tests NodeExists
    // on it first.
    for (const QString& k : parents.keys())
        AppendKeys(out, TreeChildKeys(tree, k));
    return out;
}

} // namespace

KeyList TreeGrandChildKeys(const PageTree* tree, const QString& key)
{
    return ChildKeysOfEach(tree, TreeChildKeys(tree, key));
}

KeyList TreeGreatGrandChildKeys(const PageTree* tree, const QString& key)
{
    return ChildKeysOfEach(tree, TreeGrandChildKeys(tree, key));
}

KeyList TreeSiblingKeys(const PageTree* tree, const QString& key)
{
    KeyList out;
    if (!NodeExists(tree, key))
        return out;
    const PageTreeNode* n = tree->find(key);
    // This skips the parent's first child, not the node itself. With children A, B, C, asking for
    // B gives B and C, and asking for A also gives B and C.
    const PageTreeNodes siblings = n->parent() ? n->parent()->children() : tree->topNodes();
    // All but the first of them.
    auto it = siblings.begin();
    if (it != siblings.end())
        for (++it; it != siblings.end(); ++it)
            out.add((*it)->key());
    return out;
}

KeyList& AppendKeys(KeyList& target, const KeyList& source)
{
    for (const QString& k : source.keys())
        target.add(k);
    return target;
}

} // namespace ff
