/*
 * Finds a page node's unique id from its place in the tree: its own, its parent's or its previous
 * sibling's. Text nodes are recognised by their trimmed type name.
 */
#include "mining/node_names.h"

#include "common/error_handling.h"
#include "common/text_utils.h"
#include "platform/browser/page_node.h"

namespace ff {

namespace {

bool IsTextNode(const PageNode& node)
{
    return UTrim(node.typeName()) == QLatin1String("DISPHTMLDOMTEXTNODE");
}

// Linear walk of the parent's children. Gives null with no parent, for a first child, or when the
// node is not among them.
const PageNode* PreviousSibling(const PageNode& node)
{
    const PageNode* parent = node.parentNode();
    if (!parent)
        return nullptr;
    const PageNode* previous = nullptr;
    for (const PageNode* child : parent->childNodes()) {
        if (child == &node)
            return previous;
        previous = child;
    }
    return nullptr;
}

QString UniqueIdOf(const PageNode* node)
{
    return node ? UTrim(node->uniqueID()) : QString();
}

} // namespace

QString Readsiblingorparentid(const PageNode* node)
{
    ProcScope proc("Readsiblingorparentid");
    QString result;
    proc.step([&] {
        if (!node)
            return;
        result = IsTextNode(*node) ? UniqueIdOf(node->parentNode()) : UniqueIdOf(node);
    });
    return result;
}

QString SiblingOrParentUniqueId(const PageNode* node)
{
    if (!node)
        return {};
    if (IsTextNode(*node)) {
        if (const PageNode* previous = PreviousSibling(*node))
            return UniqueIdOf(previous);
    }
    // Non-text nodes land here too, so an element yields its parent's id, never its own.
    return UniqueIdOf(node->parentNode());
}

} // namespace ff
