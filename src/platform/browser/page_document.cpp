#include "platform/browser/page_document.h"

#include "platform/browser/page_colors.h"
#include "platform/browser/page_type_names.h"

#include <QJsonValue>

namespace ff {

PageDocument::PageDocument() = default;

PageNode* PageDocument::newNode(PageNode* parent, PageNodeType type)
{
    nodes_.emplace_back();
    PageNode* n = &nodes_.back();
    n->doc_ = this;
    n->type_ = type;
    n->parent_ = parent;
    if (parent)
        parent->children_.push_back(n);
    else
        roots_.push_back(n);
    return n;
}

PageNode* PageDocument::addElement(PageNode* parent, const QString& tagName,
                                   const QList<QPair<QString, QString>>& attributes)
{
    PageNode* n = newNode(parent, PageNodeType::Element);
    n->tagName_ = tagName.toUpper();
    n->typeName_ = ElementTypeName(tagName);
    n->attributes_ = attributes;
    n->uid_ = nextUid_++;
    byUid_.insert(n->uid_, n);
    return n;
}

PageNode* PageDocument::addText(PageNode* parent, const QString& text)
{
    PageNode* n = newNode(parent, PageNodeType::Text);
    n->typeName_ = kTextNodeTypeName;
    n->data_ = text;
    return n;
}

PageNode* PageDocument::addComment(PageNode* parent, const QString& text)
{
    PageNode* n = newNode(parent, PageNodeType::Comment);
    n->typeName_ = kCommentNodeTypeName;
    n->data_ = text;
    return n;
}

void PageDocument::setGeometry(PageNode* e, int offsetLeft, int offsetTop, int offsetWidth,
                               int offsetHeight, PageNode* offsetParent, const PageBox& box)
{
    e->offsetLeft_ = offsetLeft;
    e->offsetTop_ = offsetTop;
    e->offsetWidth_ = offsetWidth;
    e->offsetHeight_ = offsetHeight;
    e->offsetParent_ = offsetParent;
    e->box_ = box;
}

void PageDocument::setInlineStyle(PageNode* e, const PageInlineStyle& style)
{
    e->style_ = std::make_unique<PageInlineStyle>(style);
    e->style_->color = NormalizedColor(style.color);
    e->style_->backgroundColor = NormalizedColor(style.backgroundColor);
    e->style_->borderColor = NormalizedColor(style.borderColor);
}

void PageDocument::setDocumentInfo(const QString& url, const QString& title,
                                   const QString& bgColor, const QString& fgColor)
{
    url_ = url;
    title_ = title;
    const QString bg = NormalizedColor(bgColor);
    const QString fg = NormalizedColor(fgColor);
    bgColor_ = bg.startsWith(QLatin1Char('#')) ? bg : QStringLiteral("#ffffff");
    fgColor_ = fg.startsWith(QLatin1Char('#')) ? fg : QStringLiteral("#000000");
}

void PageDocument::finish()
{
    order_.clear();
    elements_.clear();
    order_.reserve(nodes_.size());
    // Pre-order without recursion: deeply nested pages must not exhaust the stack.
    struct Frame {
        PageNode* node;
        size_t next;
    };
    std::vector<Frame> stack;
    for (PageNode* root : roots_) {
        stack.push_back({root, 0});
        root->order_ = int(order_.size());
        order_.push_back(root);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.node->children_.size()) {
                PageNode* c = f.node->children_[f.next++];
                c->order_ = int(order_.size());
                order_.push_back(c);
                stack.push_back({c, 0});
            } else {
                f.node->subtreeEnd_ = int(order_.size());
                stack.pop_back();
            }
        }
    }
    for (PageNode* n : order_)
        if (n->isElement())
            elements_.push_back(n);
    idIndexDirty_ = true;
    ++generation_;
}

PageNode* PageDocument::documentElement() const
{
    for (PageNode* r : roots_)
        if (r->isElement())
            return r;
    return nullptr;
}

PageNode* PageDocument::body() const
{
    for (PageNode* e : elements_)
        if (e->tagName_ == QLatin1String("BODY"))
            return e;
    return nullptr;
}

std::vector<PageNode*> PageDocument::getElementsByTagName(const QString& tagName) const
{
    if (tagName == QLatin1String("*"))
        return elements_;
    const QString upper = tagName.toUpper();
    std::vector<PageNode*> out;
    for (PageNode* e : elements_)
        if (e->tagName_ == upper)
            out.push_back(e);
    return out;
}

void PageDocument::rebuildIdIndex() const
{
    byId_.clear();
    byId_.reserve(qsizetype(elements_.size()));
    for (PageNode* e : elements_) {
        const QString id = e->id().toUpper();
        if (!id.isEmpty() && !byId_.contains(id))
            byId_.insert(id, e); // the first in document order wins
    }
    idIndexDirty_ = false;
}

PageNode* PageDocument::getElementById(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    if (idIndexDirty_)
        rebuildIdIndex();
    return byId_.value(id.toUpper());
}

void PageDocument::queue(bool style, qint64 uid, const QString& name, const QString& value)
{
    pending_.push_back({style, uid, name, value});
}

void PageDocument::setId(PageNode* element, const QString& id)
{
    setAttribute(element, QStringLiteral("id"), id);
}

void PageDocument::setAttribute(PageNode* e, const QString& name, const QString& value)
{
    if (!e || !e->isElement())
        return;
    const QString lower = name.toLower();
    bool found = false;
    for (int i = 0; i < e->attributes_.size(); ++i) {
        if (e->attributes_[i].first.compare(lower, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        if (value.isNull())
            e->attributes_.removeAt(i);
        else if (e->attributes_[i].second == value)
            return; // nothing changes, nothing to send
        else
            e->attributes_[i].second = value;
        break;
    }
    if (!found) {
        if (value.isNull())
            return;
        e->attributes_.append({lower, value});
    }
    if (lower == QLatin1String("id"))
        idIndexDirty_ = true;
    ++generation_; // the markup changed
    queue(false, e->uid_, lower, value);
}

void PageDocument::setStyle(PageNode* e, const QString& property, const QString& value)
{
    if (!e || !e->isElement())
        return;
    const bool isColor = property.endsWith(QLatin1String("olor"));
    const QString stored = isColor ? NormalizedColor(value) : value;
    if (e->style().value(property) == stored && !stored.isEmpty())
        return;
    if (!e->style_)
        e->style_ = std::make_unique<PageInlineStyle>();
    e->style_->setValue(property, stored);
    queue(true, e->uid_, property, value);
}

QJsonArray PageDocument::takePendingChanges()
{
    QJsonArray out;
    for (const PendingChange& c : pending_) {
        if (c.style)
            out.append(QJsonArray{QStringLiteral("style"), double(c.uid), c.name, c.value});
        else
            out.append(QJsonArray{QStringLiteral("attr"), double(c.uid), c.name,
                                  c.value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.value)});
    }
    pending_.clear();
    return out;
}

} // namespace ff
