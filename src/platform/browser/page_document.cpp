#include "platform/browser/page_document.h"

#include "common/number_text.h"
#include "common/prefetch.h"
#include "platform/browser/page_colors.h"
#include "platform/browser/page_type_names.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <array>

namespace ff {

PageDocument::PageDocument() = default;

PageNode* PageDocument::newNode(PageNode* parent, PageNodeType type)
{
    if (madeNodes_ % kNodesPerBlock == 0)
        nodeBlocks_.emplace_back(new PageNode[kNodesPerBlock]);
    PageNode* n = &nodeBlocks_.back()[madeNodes_++ % kNodesPerBlock];
    n->doc_ = this;
    n->type_ = type;
    n->kind_ = type == PageNodeType::Text      ? PageNode::TextKind()
               : type == PageNodeType::Comment ? PageNode::CommentKind()
                                               : PageNode::UnnamedKind();
    n->parent_ = parent;
    if (parent)
        ++parent->childCount_; // placed in the child array by finish()
    else
        roots_.push_back(n);
    return n;
}

const PageNodeKind* PageDocument::elementKind(const QString& upperTagName)
{
    if (const PageNodeKind* known = kindByTag_.value(upperTagName))
        return known;
    const PageNodeKind* made = &kinds_.emplace_back(PageNodeKind{upperTagName, ElementTypeName(upperTagName)});
    kindByTag_.insert(upperTagName, made);
    return made;
}

PageNode* PageDocument::addElement(PageNode* parent, const QString& tagName,
                                   const QList<QPair<QString, QString>>& attributes)
{
    PageNode* n = newNode(parent, PageNodeType::Element);
    n->kind_ = elementKind(tagName.toUpper());
    n->attributes_ = attributes;
    n->uid_ = nextUid_++;
    byUid_.insert(n->uid_, n);
    return n;
}

PageNode* PageDocument::addText(PageNode* parent, const QString& text)
{
    PageNode* n = newNode(parent, PageNodeType::Text);
    n->text_ = text;
    return n;
}

PageNode* PageDocument::addComment(PageNode* parent, const QString& text)
{
    PageNode* n = newNode(parent, PageNodeType::Comment);
    n->text_ = text;
    return n;
}

void PageDocument::setGeometry(PageNode* e, int offsetLeft, int offsetTop, int offsetWidth,
                               int offsetHeight, PageNode* offsetParent)
{
    e->offsetLeft_ = offsetLeft;
    e->offsetTop_ = offsetTop;
    e->offsetWidth_ = offsetWidth;
    e->offsetHeight_ = offsetHeight;
    e->offsetParent_ = offsetParent;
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
    // Children in one array: each parent's run in the order its children
    // were made, which is the order they were added.
    auto eachNode = [this](auto&& f) {
        for (size_t i = 0; i < madeNodes_; ++i)
            f(&nodeBlocks_[i / kNodesPerBlock][i % kNodesPerBlock]);
    };
    childStore_.assign(madeNodes_ - roots_.size(), nullptr);
    size_t run = 0;
    eachNode([&](PageNode* n) {
        n->children_ = childStore_.data() + run;
        run += size_t(n->childCount_);
        n->childCount_ = 0; // counts again as the run is filled
    });
    eachNode([](PageNode* n) {
        if (n->parent_)
            n->parent_->children_[n->parent_->childCount_++] = n;
    });
    order_.clear();
    elements_.clear();
    order_.reserve(madeNodes_);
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
            if (f.next < size_t(f.node->childCount_)) {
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

void PageDocument::setWhiteSpace(PageNode* element, TextWhiteSpace whiteSpace)
{
    whiteSpaceTurns_.emplace_back(element, whiteSpace);
    whiteSpaceByOrder_.clear();
}

TextWhiteSpace PageDocument::whiteSpaceBelowTurns(const PageNode* node) const
{
    if (whiteSpaceByOrder_.empty()) {
        // Outer turns first (document order), so that a turn inside another
        // has the last word below it.
        std::vector<std::pair<const PageNode*, TextWhiteSpace>> turns = whiteSpaceTurns_;
        std::sort(turns.begin(), turns.end(),
                  [](const auto& a, const auto& b) { return a.first->documentOrder() < b.first->documentOrder(); });
        whiteSpaceByOrder_.assign(order_.size(), TextWhiteSpace::Normal);
        for (const auto& [element, whiteSpace] : turns)
            std::fill(whiteSpaceByOrder_.begin() + element->documentOrder(),
                      whiteSpaceByOrder_.begin() + element->subtreeEnd(), whiteSpace);
    }
    const size_t at = size_t(node->documentOrder());
    return at < whiteSpaceByOrder_.size() ? whiteSpaceByOrder_[at] : TextWhiteSpace::Normal;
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
        if (e->tagName() == QLatin1String("BODY"))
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
        if (e->tagName() == upper)
            out.push_back(e);
    return out;
}

void PageDocument::rebuildIdIndex() const
{
    byId_.clear();
    byId_.reserve(qsizetype(elements_.size()));
    // Backwards, so that the first element in document order holding an id
    // is the one left filed under it.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (const QString* id = (*it)->idAttribute(); id && !id->isEmpty())
            byId_.insert(id->toUpper(), *it);
    idIndexDirty_ = false;
}

namespace {

// Elements that take their own keys as ids share their attribute lists as
// they did before (PageNode::ownKeyAt_ holds the key's place; the list a
// null value there) rather than each holding a list of its own with its key
// in it: a first capture gives every element of the page its key. The last
// few lists made are kept, each with the list it was made from, which it
// holds so that no other list can take that one's address.
class OwnKeyLists {
public:
    using List = QList<QPair<QString, QString>>;
    // `list` with its id at `at` (its size: an id added at the end) left
    // to the own key.
    List withOwnKey(const List& list, qsizetype at)
    {
        static const QString idName = QStringLiteral("id");
        for (const Entry& e : recent_)
            if (!e.made.isEmpty() && e.at == at && e.from.size() == list.size() &&
                e.from.constData() == list.constData())
                return e.made;
        List made = list;
        if (at == made.size())
            made.append({idName, QString()});
        else
            made[at].second = QString();
        recent_[next_++ % kKept] = Entry{list, at, made};
        return made;
    }

private:
    static constexpr size_t kKept = 8;
    struct Entry {
        List from;
        qsizetype at = 0;
        List made; // empty: not used yet
    };
    std::array<Entry, kKept> recent_;
    size_t next_ = 0;
};

} // namespace

void PageDocument::giveKeysAsIds(const std::vector<PageNode*>& roots)
{
    static const QString idName = QStringLiteral("id");
    OwnKeyLists ownKeyLists;
    std::vector<std::pair<int, int>> ranges;
    for (const PageNode* root : roots)
        ranges.emplace_back(root->documentOrder() + 1, root->subtreeEnd());
    std::sort(ranges.begin(), ranges.end());
    bool changed = false;
    int done = 0; // nested or repeated roots: each element once
    for (const auto& [first, end] : ranges) {
        for (int i = std::max(first, done); i < end; ++i) {
            // A large page's nodes, their attribute lists and their ids lie
            // past the caches: each is asked for a few nodes ahead.
            if (i + 16 < end)
                Prefetch(order_[size_t(i + 16)]);
            if (i + 8 < end)
                Prefetch(order_[size_t(i + 8)]->attributes_.constData());
            if (const PageNode* ahead = i + 4 < end ? order_[size_t(i + 4)] : nullptr;
                ahead && ahead->ownKeyAt_ < 0) // an own key is not read (nor made) here
                if (const QString* id = ahead->idAttribute())
                    PrefetchText(*id);
            PageNode* e = order_[size_t(i)];
            if (!e->isElement())
                continue;
            if (e->ownKeyAt_ >= 0) // read with its own key as id
                continue;
            const qsizetype at = e->idIndex();
            if (at >= 0) {
                // A page captured before holds its keys: its id text becomes
                // the key, so no key is made for it.
                const QString& id = e->attributes_[at].second;
                if (e->text_.isEmpty() && PageNode::IsKeyText(id, e->uid_)) {
                    e->text_ = id;
                    continue;
                }
                if (id == e->uniqueKey())
                    continue;
            }
            if (!changed)
                keepNotedInnerHtml();
            e->uniqueKey();
            e->attributes_ = ownKeyLists.withOwnKey(e->attributes_, at < 0 ? e->attributes_.size() : at);
            e->ownKeyAt_ = int(at < 0 ? e->attributes_.size() - 1 : at);
            queue(false, e->uid_, idName, e->text_, true);
            changed = true;
        }
        done = std::max(done, end);
    }
    if (changed) {
        ++generation_; // the markup changed
        idIndexDirty_ = true;
    }

    keyed_.ranges.clear();
    for (const auto& r : ranges) // merged, so that `covers` can search them
        if (!keyed_.ranges.empty() && r.first <= keyed_.ranges.back().second)
            keyed_.ranges.back().second = std::max(keyed_.ranges.back().second, r.second);
        else
            keyed_.ranges.push_back(r);
    keyed_.others.clear();
    // The gaps between the ranges, backwards, so that the first element in
    // document order is the one left filed under its id.
    int gapEnd = nodeCount();
    for (auto r = keyed_.ranges.rbegin();; ++r) {
        const int gapFirst = r == keyed_.ranges.rend() ? 0 : r->second;
        for (int i = gapEnd - 1; i >= gapFirst; --i) {
            PageNode* e = order_[size_t(i)];
            if (!e->isElement())
                continue;
            if (const QString* id = e->idAttribute(); id && !id->isEmpty())
                keyed_.others.insert(id->toUpper(), e);
        }
        if (r == keyed_.ranges.rend())
            break;
        gapEnd = r->first;
    }
    keyed_.valid = true;
}

bool PageDocument::KeyedIds::covers(int order) const
{
    auto it = std::upper_bound(ranges.begin(), ranges.end(), order,
                               [](int o, const std::pair<int, int>& r) { return o < r.first; });
    return it != ranges.begin() && order < std::prev(it)->second;
}

PageNode* PageDocument::keyedElementById(const QString& upperId) const
{
    PageNode* other = keyed_.others.value(upperId);
    PageNode* own = nullptr;
    bool ok = false;
    const qint64 uid = QStringView(upperId).mid(PageNode::kKeyPrefix.size()).toLongLong(&ok);
    PageNode* e = ok ? byUid_.find(uid) : nullptr;
    if (e && e->isElement() && keyed_.covers(e->order_) && PageNode::IsKeyText(upperId, uid))
        own = e;
    if (!own || (other && other->order_ < own->order_))
        return other;
    return own;
}

PageNode* PageDocument::getElementById(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    if (keyed_.valid)
        return keyedElementById(id.toUpper());
    if (idIndexDirty_)
        rebuildIdIndex();
    return byId_.value(id.toUpper());
}

void PageDocument::noteLazyInnerHtml(const PageNode* element) const
{
    if (lazyNoted_.size() != order_.size())
        lazyNoted_.assign(order_.size(), false);
    lazyNoted_[size_t(element->documentOrder())] = true;
    anyLazyNoted_ = true;
}

QString PageDocument::innerHtmlAt(const PageNode* element, quint64 generation) const
{
    if (generation != generation_ && generation == keptGeneration_) {
        const auto kept = keptInnerHtml_.constFind(element);
        if (kept != keptInnerHtml_.cend())
            return kept.value();
    }
    return element->innerHTML();
}

void PageDocument::keepNotedInnerHtml()
{
    if (!anyLazyNoted_)
        return;
    // Noted at this generation (a later walk notes them anew): kept as they
    // stand, once, before the first change.
    keptInnerHtml_.clear();
    keptGeneration_ = generation_;
    for (size_t i = 0; i < lazyNoted_.size(); ++i)
        if (lazyNoted_[i])
            keptInnerHtml_.insert(order_[i], order_[i]->innerHTML());
    lazyNoted_.assign(lazyNoted_.size(), false);
    anyLazyNoted_ = false;
}

void PageDocument::queue(bool style, qint64 uid, const QString& name, const QString& value, bool ownKey)
{
    if (ownKey) {
        if (!pending_.empty() && pending_.back().ownKey && pending_.back().uid + pending_.back().run == uid)
            ++pending_.back().run;
        else
            pending_.push_back({false, uid, QString(), QString(), true, 1});
        return;
    }
    pending_.push_back({style, uid, name, value, false, 1});
}

void PageDocument::setId(PageNode* element, const QString& id)
{
    setAttribute(element, QStringLiteral("id"), id);
}

void PageDocument::setAttribute(PageNode* e, const QString& name, const QString& value)
{
    if (!e || !e->isElement())
        return;
    e->resolveOwnKey();
    const QString lower = name.toLower();
    int at = -1;
    const auto& attributes = std::as_const(e->attributes_); // read without making it its own
    for (int i = 0; i < attributes.size() && at < 0; ++i)
        if (attributes[i].first.compare(lower, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0 ? value.isNull() : attributes[at].second == value && !value.isNull())
        return; // nothing changes, nothing to send
    keepNotedInnerHtml();
    if (at < 0)
        e->attributes_.append({lower, value});
    else if (value.isNull())
        e->attributes_.removeAt(at);
    else
        e->attributes_[at].second = value;
    const bool id = lower == QLatin1String("id");
    if (id) {
        idIndexDirty_ = true;
        keyed_.valid = false;
    }
    ++generation_; // the markup changed
    queue(false, e->uid_, lower, value, id && PageNode::IsKeyText(value, e->uid_));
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
    if (restyled_.empty() || restyled_.back() != e)
        restyled_.push_back(e);
    queue(true, e->uid_, property, value);
}

namespace {

// `text` as a JSON string, escaped so that it also reads as a script string
// literal: quotes, backslashes, control characters, the two line
// separators and unpaired surrogates are written as escapes.
void AppendJsonString(QString& out, const QString& text)
{
    static const char16_t kHex[] = u"0123456789abcdef";
    out += u'"';
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        const bool pairedHigh = QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1].unicode());
        if (pairedHigh) {
            out += c[i];
            out += c[++i];
        } else if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += QChar(u);
        } else if (u >= 0x20 && u != 0x2028 && u != 0x2029 && !QChar::isSurrogate(u)) {
            out += QChar(u);
        } else {
            const char16_t escape[] = {u'\\', u'u', kHex[u >> 12], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15],
                                       kHex[u & 15]};
            out.append(reinterpret_cast<const QChar*>(escape), 6);
        }
    }
    out += u'"';
}

void AppendInteger(QString& out, qint64 v)
{
    char16_t digits[20];
    out.append(reinterpret_cast<const QChar*>(digits), WriteDecimal(v, digits));
}

} // namespace

QString PageDocument::takePendingChangesJson()
{
    QString out;
    out.reserve(qsizetype(pending_.size()) * 10 + qsizetype(uidBinding_.size()) * 20);
    out += u'[';
    if (bindPending()) {
        out += QLatin1String("[\"bind\",");
        AppendInteger(out, snapshotStamp_);
        out += u',';
        AppendInteger(out, nextFreeUid_);
        for (const UidRun& r : uidBinding_) {
            for (qint64 v : {qint64(r.listIndex), r.uid, qint64(r.length)}) {
                out += u',';
                AppendInteger(out, v);
            }
        }
        out += u']';
        bindSent_ = true;
    }
    bool inKeys = false; // inside a ["keys", ...] record
    // Elements take their keys in page order, and their numbers mostly
    // follow one another: a run of numbers each one past the last written
    // goes as its length, negative (a first capture of a page sends one
    // short record instead of every number).
    qint64 lastKey = 0, run = 0;
    const auto endRun = [&] {
        if (run > 0) {
            out += u',';
            AppendInteger(out, -run);
            lastKey += run;
            run = 0;
        }
    };
    for (const PendingChange& c : pending_) {
        // An element taking its own key as id (every element, on a first
        // capture) goes by its number alone: the page spells the key.
        if (c.ownKey && inKeys) {
            if (c.uid == lastKey + run + 1) {
                run += c.run;
                continue;
            }
            endRun();
            out += u',';
            AppendInteger(out, c.uid);
            lastKey = c.uid;
            run = c.run - 1;
            continue;
        }
        if (inKeys) {
            endRun();
            out += u']';
        }
        inKeys = c.ownKey;
        if (out.size() > 1)
            out += u',';
        if (c.ownKey) {
            out += QLatin1String("[\"keys\",");
            AppendInteger(out, c.uid);
            lastKey = c.uid;
            run = c.run - 1;
            continue;
        }
        out += c.style ? QLatin1String("[\"style\",") : QLatin1String("[\"attr\",");
        AppendInteger(out, c.uid);
        out += u',';
        AppendJsonString(out, c.name);
        out += u',';
        if (!c.style && c.value.isNull())
            out += QLatin1String("null");
        else
            AppendJsonString(out, c.value);
        out += u']';
    }
    if (inKeys) {
        endRun();
        out += u']';
    }
    out += u']';
    // The queue's room goes too: a first capture queues a change for every
    // element, and the document lives on long after.
    std::vector<PendingChange>().swap(pending_);
    return out;
}

QJsonArray PageDocument::ChangesFromJson(const QString& changesJson)
{
    QJsonArray out;
    for (const QJsonValue& record : QJsonDocument::fromJson(changesJson.toUtf8()).array()) {
        const QJsonArray r = record.toArray();
        if (r.at(0).toString() == QLatin1String("bind"))
            continue;
        if (r.at(0).toString() != QLatin1String("keys")) {
            out.append(r);
            continue;
        }
        qint64 last = 0;
        for (qsizetype i = 1; i < r.size(); ++i) {
            const qint64 v = r[i].toInteger();
            const qint64 from = v < 0 ? last + 1 : v, to = v < 0 ? last - v : v;
            for (qint64 uid = from; uid <= to; ++uid)
                out.append(QJsonArray{QStringLiteral("attr"), uid, QStringLiteral("id"), PageNode::KeyText(uid)});
            last = to;
        }
    }
    return out;
}

QJsonArray PageDocument::takePendingChanges()
{
    return ChangesFromJson(takePendingChangesJson());
}

} // namespace ff
