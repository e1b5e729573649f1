/*
 * Wraps a QTreeWidget with an index from key to node and a list of nodes in the order they were
 * added. Image names are stored on each item as data and turned into icons through the image list
 * that is set at the time. Batch turns painting off and holds expansion changes back until the
 * outermost batch ends. keys_ and order_ must match the widget's items: clear empties all three
 * together, and adoptWidgetNodes rebuilds the index after the widget was filled directly.
 */
#include "tree_viewer/keyed_tree.h"

#include "tree_viewer/image_list.h"

#include <QFont>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace ff {

namespace {
// Roles from Qt::UserRole on, so the key and image names do not collide with Qt's own display
// roles.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
} // namespace

KeyedTree::KeyedTree(QTreeWidget* widget) : widget_(widget) {}

void KeyedTree::setImageList(const ImageList* images)
{
    if (images == images_)
        return;
    images_ = images;
    // Re-applies every node's icon; a null list clears them.
    for (QTreeWidgetItem* item : order_)
        applyIcon(item);
}

TreeAddResult KeyedTree::addRoot(const QString& key, const QString& text, const QString& image,
                                 const QString& selectedImage)
{
    return attach(nullptr, key, text, image, selectedImage);
}

TreeAddResult KeyedTree::add(const QString& parentKey, const QString& key, const QString& text,
                             const QString& image, const QString& selectedImage)
{
    // find gives null for an empty or unknown key, so both are reported as ParentMissing.
    QTreeWidgetItem* parent = find(parentKey);
    if (!parent)
        return {TreeAdd::ParentMissing, nullptr};
    return attach(parent, key, text, image, selectedImage);
}

TreeAddResult KeyedTree::addOrUnder(const QString& parentKey, const QString& fallbackKey,
                                    const QString& key, const QString& text, const QString& image)
{
    if (find(parentKey))
        return add(parentKey, key, text, image);
    // The fallback parent is used only when the wanted one is missing; if the fallback is missing
    // too, the result stays ParentMissing.
    TreeAddResult r = add(fallbackKey, key, text, image);
    if (r.status == TreeAdd::Added)
        r.status = TreeAdd::UnderFallback;
    return r;
}

TreeAddResult KeyedTree::addChild(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                  const QString& image, const QString& selectedImage)
{
    if (!parent)
        return {TreeAdd::ParentMissing, nullptr};
    return attach(parent, key, text, image, selectedImage);
}

TreeAddResult KeyedTree::attach(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                const QString& image, const QString& selectedImage)
{
    // The check comes before any item is made, so a rejected key creates nothing.
    if (contains(key))
        return {TreeAdd::DuplicateKey, nullptr};
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    if (!image.isEmpty())
        item->setData(0, kImageRole, image);
    if (!selectedImage.isEmpty())
        item->setData(0, kSelectedImageRole, selectedImage);
    // The icon is set before the item joins the widget.
    applyIcon(item);
    if (parent)
        parent->addChild(item);
    else
        widget_->addTopLevelItem(item);
    // A node with an empty key is shown and kept in order_, but find cannot reach it.
    if (!key.isEmpty())
        keys_.insert(key, item);
    order_.push_back(item);
    return {TreeAdd::Added, item};
}

void KeyedTree::applyIcon(QTreeWidgetItem* item) const
{
    const QString image = imageOf(item);
    // The icon is cleared only when one is set, when there is no list or no image name.
    if (images_ && !image.isEmpty())
        item->setIcon(0, images_->icon(image, selectedImageOf(item)));
    else if (!item->icon(0).isNull())
        item->setIcon(0, QIcon());
}

QTreeWidgetItem* KeyedTree::find(const QString& key) const
{
    return key.isEmpty() ? nullptr : keys_.value(key);
}

bool KeyedTree::nodeExists(const QString& key) const
{
    const QTreeWidgetItem* item = find(key);
    // A node whose text is empty counts as absent.
    return item && !item->text(0).isEmpty();
}

QString KeyedTree::keyOf(const QTreeWidgetItem* item) { return item->data(0, kKeyRole).toString(); }
QString KeyedTree::imageOf(const QTreeWidgetItem* item) { return item->data(0, kImageRole).toString(); }
QString KeyedTree::selectedImageOf(const QTreeWidgetItem* item)
{
    return item->data(0, kSelectedImageRole).toString();
}

bool KeyedTree::isBold(const QTreeWidgetItem* item) { return item->font(0).bold(); }

void KeyedTree::setBold(QTreeWidgetItem* item, bool bold)
{
    // Returns early when nothing changes, since setFont would raise itemChanged for no change.
    if (isBold(item) == bold)
        return;
    QFont f = item->font(0);
    f.setBold(bold);
    item->setFont(0, f);
}

void KeyedTree::setExpanded(QTreeWidgetItem* item, bool expanded)
{
    // Inside a batch the states are queued and applied in order when the outermost batch ends.
    if (batchDepth_ > 0)
        pendingExpanded_.emplace_back(item, expanded);
    else
        item->setExpanded(expanded);
}

KeyedTree::Batch::Batch(KeyedTree& tree) : tree_(tree)
{
    // Only the outermost batch turns painting off; nested ones only raise the depth.
    if (tree_.batchDepth_++ == 0)
        tree_.widget_->setUpdatesEnabled(false);
}

KeyedTree::Batch::~Batch()
{
    // The last batch to end applies the queued expansions before painting comes back on.
    if (--tree_.batchDepth_ == 0) {
        tree_.flushExpanded();
        tree_.widget_->setUpdatesEnabled(true);
    }
}

void KeyedTree::flushExpanded()
{
    // The items are all still in the tree: nothing removes a node inside a
    // batch but clear(), which drops the pending states with the nodes.
    for (const auto& [item, expanded] : pendingExpanded_)
        item->setExpanded(expanded);
    pendingExpanded_.clear();
}

void KeyedTree::clear()
{
    // The pending states are dropped before the widget deletes the items they point to.
    pendingExpanded_.clear();
    keys_.clear();
    order_.clear();
    widget_->clear();
}

void KeyedTree::adoptWidgetNodes()
{
    pendingExpanded_.clear();
    keys_.clear();
    order_.clear();
    std::vector<QTreeWidgetItem*> stack;
    // Top-level items are pushed last first, and children likewise, so nodes pop in preorder; when
    // a key repeats, the first node in that order keeps it.
    for (int i = widget_->topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(widget_->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        order_.push_back(item);
        const QString key = keyOf(item);
        if (!key.isEmpty() && !keys_.contains(key))
            keys_.insert(key, item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
}

} // namespace ff
