#pragma once
// The page tree: keyed nodes with parent/child order, the model behind the
// hidden tree view of the page (`treewebcells`). Mining builds it; the
// relation rules read it. Keys are found through a hash; nodes are numbered
// 1, 2, 3 ... in the order they were added, so a walk in number order meets
// a parent before its children.
//
// The hash is filled lazily: nodes added with addLabelledChild (the page
// walk adds tens of thousands, and a capture may never look one up) are
// filed in it by the next lookup or checked add, which first catch up with
// every node added since.
//
// Nodes live in fixed blocks that a cleared tree keeps for the next one
// (the page walk clears and rebuilds a tree of the same shape on every
// capture); a node's children are linked through the nodes. A cleared node is
// let go of when its slot is taken again: a tree rebuilt from the same page
// then drops each old key and text just as it takes the same strings anew.

#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace ff {

class PageTreeNode;

// A node's children, or a tree's top nodes, in order: a walk along the
// nodes' links (a page walk makes tens of thousands of nodes, most with one
// or two children, and a list of its own for each would be a heap block
// each).
class PageTreeNodes {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PageTreeNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = PageTreeNode* const*;
        using reference = PageTreeNode* const&;

        const_iterator() = default;
        explicit const_iterator(PageTreeNode* node) : node_(node) {}
        PageTreeNode* operator*() const { return node_; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.node_ == b.node_; }

    private:
        PageTreeNode* node_ = nullptr;
    };

    explicit PageTreeNodes(PageTreeNode* first) : first_(first) {}
    const_iterator begin() const { return const_iterator(first_); }
    const_iterator end() const { return const_iterator(); }
    bool empty() const { return !first_; }
    std::size_t size() const { return std::size_t(std::distance(begin(), end())); }

private:
    PageTreeNode* first_;
};

class PageTreeNode {
public:
    const QString& key() const { return key_; }
    // A node added with addLabelledChild makes its text on first read.
    const QString& text() const
    {
        if (labelled_)
            makeLabelText();
        return text_;
    }
    bool bold() const { return bold_; }
    bool expanded() const { return expanded_; }
    const QString& image() const { return images_ ? images_->image : noImage(); }
    const QString& selectedImage() const { return images_ ? images_->selected : noImage(); }
    int number() const { return number_; } // 1-based, in order of adding
    PageTreeNode* parent() const { return parent_; }
    PageTreeNodes children() const { return PageTreeNodes(firstChild_); }
    PageTreeNode* nextSibling() const { return next_; }

    void setText(const QString& text)
    {
        text_ = text;
        labelled_ = false;
    }
    void setBold(bool bold) { bold_ = bold; }
    void setExpanded(bool expanded) { expanded_ = expanded; }
    void setImage(const QString& image) { images().image = image; }
    void setSelectedImage(const QString& image) { images().selected = image; }

private:
    friend class PageTree;
    // Appends `child` as the last child; `child` is in no list.
    void link(PageTreeNode* child)
    {
        (lastChild_ ? lastChild_->next_ : firstChild_) = child;
        lastChild_ = child;
    }
    void makeLabelText() const;
    // Back to a new node's state.
    void recycle();
    // As recycle(), but the key and text are left to the caller.
    void recycleButLabel();
    // Images are set on the few nodes a view shows so: kept apart, the page
    // walk's tens of thousands of nodes do without their room.
    struct Images {
        QString image, selected;
    };
    static const QString& noImage();
    Images& images()
    {
        if (!images_)
            images_ = std::make_unique<Images>();
        return *images_;
    }
    QString key_;
    std::unique_ptr<Images> images_;
    // A text not made yet is "[key]type", then " Data:data" when withData_:
    // until it is made, text_ holds the data and type_ names the type among
    // the labelled nodes' types (two texts' room less on each of a page
    // walk's tens of thousands of nodes).
    mutable QString text_;
    mutable bool labelled_ : 1 = false;
    bool withData_ : 1 = false;
    bool bold_ : 1 = false;
    bool expanded_ : 1 = false;
    std::uint16_t type_ = 0;
    int number_ = 0;
    PageTreeNode* parent_ = nullptr;
    PageTreeNode* firstChild_ = nullptr;
    PageTreeNode* lastChild_ = nullptr;
    PageTreeNode* next_ = nullptr; // the next sibling (or top node)
};

inline PageTreeNodes::const_iterator& PageTreeNodes::const_iterator::operator++()
{
    node_ = node_->nextSibling();
    return *this;
}

class PageTree {
public:
    PageTree() = default;
    PageTree(const PageTree&) = delete;
    PageTree& operator=(const PageTree&) = delete;

    int count() const { return int(count_); }
    bool isEmpty() const { return count_ == 0; }
    // Null when no node has the key.
    PageTreeNode* find(const QString& key) const
    {
        catchUp();
        return byKey_.value(key);
    }
    // By number, 1 to count().
    PageTreeNode* nodeAt(int number) const { return slot(size_t(number - 1)); }
    PageTreeNodes topNodes() const { return PageTreeNodes(top_.firstChild_); }

    // Adds a node as the last child of the node with parentKey, or as the
    // last top node when parent is null. A key already in the tree raises
    // 35602 (key not unique); a parent key not in the tree raises 35601.
    PageTreeNode* add(const QString& parentKey, const QString& key, const QString& text);
    PageTreeNode* addTop(const QString& key, const QString& text);
    // As add(), for a caller that already holds the parent node.
    PageTreeNode* addChild(PageTreeNode* parent, const QString& key, const QString& text)
    {
        return append(parent, key, text);
    }
    // As addChild() with the text "[key]type", followed by " Data:" and
    // *data when data is given; the text is made when first read (the page
    // walk labels every element so, and few texts are ever read). The key
    // is not checked here: the caller knows it is new (the page walk's keys
    // are, on a tree it cleared). It is filed in the key hash when the hash
    // is next read.
    PageTreeNode* addLabelledChild(PageTreeNode* parent, const QString& key, const QString& type,
                                   const QString* data);
    void clear();
    // Room for `n` nodes: the key hash is sized for them when it is filled.
    void reserve(int n) { expected_ = n; }

    QString imageList() const { return imageList_; }
    void setImageList(const QString& name) { imageList_ = name; }

private:
    PageTreeNode* append(PageTreeNode* parent, const QString& key, const QString& text);
    // Adds the node without looking at the key hash.
    PageTreeNode* appendUnindexed(PageTreeNode* parent, const QString& key);
    // Files every node added since the last catch-up in the key hash.
    void catchUp() const
    {
        if (indexed_ < count_)
            indexRest();
    }
    void indexRest() const;

    static constexpr size_t kBlockNodes = 256;
    PageTreeNode* slot(size_t i) const { return &blocks_[i / kBlockNodes][i % kBlockNodes]; }

    std::vector<std::unique_ptr<PageTreeNode[]>> blocks_;
    size_t count_ = 0; // nodes in use: the first count_ slots
    size_t stale_ = 0; // slots below this hold a cleared node until taken
    PageTreeNode top_; // holds the top nodes as its children; not a node of the tree
    mutable QHash<QString, PageTreeNode*> byKey_;
    mutable size_t indexed_ = 0; // the first indexed_ nodes are in byKey_
    int expected_ = 0;
    QString imageList_;
};

} // namespace ff
