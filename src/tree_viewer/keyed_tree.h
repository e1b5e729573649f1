#pragma once
// A tree widget whose nodes are found by key, as the cell tree's builders
// address them: a node is added under the node of a given key, with a key
// of its own that no other node holds, a text and an image named by its
// key in the bound image list.
//
// A key already held or a parent key that names no node is an answer, not
// an error: the builders decide what a view does then. A node without a key
// (empty key) is added and simply not filed. Keys compare exactly.
//
// Each item keeps its key in Qt::UserRole and its image keys in the two
// roles after it, so a view can be read back without the hash.

#include <QString>
#include <QHash>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ff {

class ImageList;

enum class TreeAdd {
    Added,
    DuplicateKey,  // the key is held by another node; nothing was added
    ParentMissing, // no node has the parent key; nothing was added
    UnderFallback, // added, under the fallback parent (the named one is missing)
};

struct TreeAddResult {
    TreeAdd status = TreeAdd::Added;
    QTreeWidgetItem* item = nullptr; // the new node, null when none was added
    explicit operator bool() const { return item != nullptr; }
};

class KeyedTree {
public:
    explicit KeyedTree(QTreeWidget* widget);
    KeyedTree(const KeyedTree&) = delete;
    KeyedTree& operator=(const KeyedTree&) = delete;

    QTreeWidget* widget() const { return widget_; }

    // The image list the node images are looked up in; null for none (a
    // node then shows no picture, whatever image it names).
    void setImageList(const ImageList* images);
    const ImageList* imageList() const { return images_; }

    // A top-level node.
    TreeAddResult addRoot(const QString& key, const QString& text, const QString& image = {},
                          const QString& selectedImage = {});
    // A node as the last child of the node keyed parentKey.
    TreeAddResult add(const QString& parentKey, const QString& key, const QString& text,
                      const QString& image = {}, const QString& selectedImage = {});
    // As add(), but when no node has parentKey the node goes under the node
    // keyed fallbackKey instead (UnderFallback), so that a node whose owner
    // has no node of its own in the view is still shown.
    TreeAddResult addOrUnder(const QString& parentKey, const QString& fallbackKey, const QString& key,
                             const QString& text, const QString& image = {});
    // As add(), under a node the caller holds.
    TreeAddResult addChild(QTreeWidgetItem* parent, const QString& key, const QString& text,
                           const QString& image = {}, const QString& selectedImage = {});

    QTreeWidgetItem* find(const QString& key) const;
    bool contains(const QString& key) const { return !key.isEmpty() && keys_.contains(key); }
    // A node with the key exists and has a text that is not empty.
    bool nodeExists(const QString& key) const;
    int count() const { return int(order_.size()); }
    // Every node in the order it was added (the tree's node order).
    const std::vector<QTreeWidgetItem*>& nodes() const { return order_; }
    QTreeWidgetItem* first() const { return order_.empty() ? nullptr : order_.front(); }

    static QString keyOf(const QTreeWidgetItem* item);
    static QString imageOf(const QTreeWidgetItem* item);
    static QString selectedImageOf(const QTreeWidgetItem* item);
    static bool isBold(const QTreeWidgetItem* item);
    static void setBold(QTreeWidgetItem* item, bool bold);

    // Expanding is slow on a widget that holds many expanded nodes while
    // more are added, so inside a Batch the states are kept and set when the
    // outermost Batch ends (the last state asked for wins).
    void setExpanded(QTreeWidgetItem* item, bool expanded);
    class Batch {
    public:
        explicit Batch(KeyedTree& tree);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyedTree& tree_;
    };

    // Removes every node.
    void clear();
    // Files the nodes the widget holds now (filled by other code, each item
    // with its key in Qt::UserRole), in tree order, in place of the old ones.
    void adoptWidgetNodes();

private:
    TreeAddResult attach(QTreeWidgetItem* parent, const QString& key, const QString& text,
                         const QString& image, const QString& selectedImage);
    void applyIcon(QTreeWidgetItem* item) const;
    void flushExpanded();

    QTreeWidget* widget_;
    const ImageList* images_ = nullptr;
    QHash<QString, QTreeWidgetItem*> keys_;
    std::vector<QTreeWidgetItem*> order_;
    int batchDepth_ = 0;
    std::vector<std::pair<QTreeWidgetItem*, bool>> pendingExpanded_;
};

} // namespace ff
