#include "platform/browser/page_tree.h"

#include "common/app_error.h"

namespace ff {

PageTreeNode* PageTree::append(PageTreeNode* parent, const QString& key, const QString& text)
{
    // One hash probe: the slot is looked up (or made empty) once and filled
    // below; a taken key leaves the tree as it was.
    PageTreeNode** slot = nullptr;
    if (!key.isEmpty()) {
        slot = &byKey_[key];
        if (*slot)
            RaiseError(err::NodeKeyNotUnique);
    }
    nodes_.emplace_back();
    PageTreeNode* n = &nodes_.back();
    n->key_ = key;
    n->text_ = text;
    n->number_ = int(nodes_.size());
    n->parent_ = parent;
    if (parent)
        parent->children_.push_back(n);
    else
        top_.push_back(n);
    if (slot)
        *slot = n;
    return n;
}

PageTreeNode* PageTree::add(const QString& parentKey, const QString& key, const QString& text)
{
    PageTreeNode* parent = find(parentKey);
    if (!parent)
        RaiseError(err::NodeNotFound);
    return append(parent, key, text);
}

PageTreeNode* PageTree::addTop(const QString& key, const QString& text)
{
    return append(nullptr, key, text);
}

void PageTree::clear()
{
    byKey_.clear();
    top_.clear();
    nodes_.clear();
}

} // namespace ff
