#include "platform/browser/page_tree.h"

#include "common/app_error.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace ff {

namespace {

// Gives `to` the value of `from`, touching no reference count when `to`
// holds the very same characters already: a slot taken again by the node
// it held before, as when the same page is walked once more.
void Reassign(QString& to, const QString& from)
{
    if (to.data_ptr().data() != from.data_ptr().data() || to.size() != from.size())
        to = from;
}

// The types of labelled nodes, by number, shared by every tree (built and
// read on the GUI thread): a page's elements have a few dozen types among
// them. Number 0 is the empty type.
std::vector<QString>& TypeNames()
{
    static std::vector<QString> names{QString()};
    return names;
}

// The number of `type` among TypeNames(), added when new; 0 for a type
// that finds no room (the caller then writes the text at once).
std::uint16_t TypeNumber(const QString& type)
{
    static QHash<QString, std::uint16_t> numbers{{QString(), 0}};
    // Elements of one kind hand over the same characters: the last type
    // is most often the next.
    static QString last;
    static std::uint16_t lastNumber = 0;
    if (type.constData() == last.constData() && type.size() == last.size())
        return lastNumber;
    auto it = numbers.constFind(type);
    if (it == numbers.constEnd()) {
        std::vector<QString>& names = TypeNames();
        if (names.size() > std::numeric_limits<std::uint16_t>::max())
            return 0;
        it = numbers.insert(type, std::uint16_t(names.size()));
        names.push_back(type);
    }
    last = type;
    lastNumber = it.value();
    return lastNumber;
}

// "[key]type", then " Data:data" when withData.
QString LabelText(const QString& key, const QString& type, bool withData, const QString& data)
{
    QString text;
    text.reserve(key.size() + type.size() + 2 + (withData ? data.size() + 6 : 0));
    text.append(QLatin1Char('[')).append(key).append(QLatin1Char(']')).append(type);
    if (withData)
        text.append(QLatin1String(" Data:")).append(data);
    return text;
}

} // namespace

PageTreeNode* PageTree::appendUnindexed(PageTreeNode* parent, const QString& key)
{
    if (count_ == blocks_.size() * kBlockNodes)
        blocks_.push_back(std::make_unique<PageTreeNode[]>(kBlockNodes));
    PageTreeNode* n = slot(count_++);
    if (count_ <= stale_)
        n->recycleButLabel();
    Reassign(n->key_, key);
    n->number_ = int(count_);
    n->parent_ = parent;
    (parent ? parent : &top_)->link(n);
    return n;
}

PageTreeNode* PageTree::append(PageTreeNode* parent, const QString& key, const QString& text)
{
    catchUp();
    // One hash probe: the slot is looked up (or made empty) once and filled
    // below; a taken key leaves the tree as it was.
    PageTreeNode** slot = nullptr;
    if (!key.isEmpty()) {
        slot = &byKey_[key];
        if (*slot)
            RaiseError(err::NodeKeyNotUnique);
    }
    PageTreeNode* n = appendUnindexed(parent, key);
    n->text_ = text;
    if (slot)
        *slot = n;
    indexed_ = count_;
    return n;
}

void PageTree::indexRest() const
{
    if (byKey_.isEmpty())
        byKey_.reserve(qMax(expected_, int(count_)));
    for (; indexed_ < count_; ++indexed_) {
        const PageTreeNode& n = *slot(indexed_);
        // An unchecked add never repeats a key; were one repeated, the
        // first node would keep it, as a refused add leaves it.
        if (n.key_.isEmpty())
            continue;
        PageTreeNode*& slot = byKey_[n.key_];
        if (!slot)
            slot = const_cast<PageTreeNode*>(&n);
    }
}

void PageTreeNode::recycle()
{
    key_ = QString();
    text_ = QString();
    recycleButLabel();
}

void PageTreeNode::recycleButLabel()
{
    images_.reset();
    labelled_ = false;
    withData_ = false;
    bold_ = false;
    expanded_ = false;
    type_ = 0;
    number_ = 0;
    parent_ = nullptr;
    firstChild_ = lastChild_ = next_ = nullptr;
}

const QString& PageTreeNode::noImage()
{
    static const QString none;
    return none;
}

void PageTreeNode::makeLabelText() const
{
    text_ = LabelText(key_, TypeNames()[type_], withData_, text_);
    labelled_ = false;
}

PageTreeNode* PageTree::addLabelledChild(PageTreeNode* parent, const QString& key, const QString& type,
                                         const QString* data)
{
    static const QString none;
    PageTreeNode* n = appendUnindexed(parent, key);
    const QString& held = data ? *data : none;
    n->withData_ = data != nullptr;
    n->type_ = TypeNumber(type);
    if (n->type_ == 0 && !type.isEmpty()) {
        n->text_ = LabelText(key, type, n->withData_, held); // no room for its type
        return n;
    }
    Reassign(n->text_, held);
    n->labelled_ = true;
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
    indexed_ = 0;
    top_.firstChild_ = top_.lastChild_ = nullptr;
    // Cleared nodes of an earlier, larger tree that this one did not take
    // go now, and so do the blocks beyond this tree's.
    for (size_t i = count_; i < stale_; ++i)
        slot(i)->recycle();
    stale_ = count_;
    blocks_.resize((count_ + kBlockNodes - 1) / kBlockNodes);
    count_ = 0;
}

} // namespace ff
