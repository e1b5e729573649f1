/*
 * Implements the reads of a snapshot node: inline style by property name, element keys made and
 * checked, attributes read through the element's own-key slot, and the node written back as markup
 * or text. A document holds its nodes in document order, and each node knows where its subtree
 * ends. So all() and textContent() walk the index range from documentOrder() + 1 to subtreeEnd()
 * through nodeAt() instead of recursing. innerHTML() keeps its result in the document's cache and
 * tags it with the document's generation, so any change that raises the generation makes it stale.
 * An element's key is made on first use and kept in text_, the field that holds a text or comment
 * node's data.
 */
#include "platform/browser/page_node.h"

#include "common/number_text.h"
#include "common/packed_texts.h"
#include "platform/browser/page_colors.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_type_names.h"

#include <QSet>
#include <algorithm>

namespace ff {

// The eight named properties come from their own fields. Any other name is looked up in `other`,
// which gives "" when it is absent.
QString PageInlineStyle::value(const QString& property) const
{
    if (property == QLatin1String("color")) return color;
    if (property == QLatin1String("backgroundColor")) return backgroundColor;
    if (property == QLatin1String("fontFamily")) return fontFamily;
    if (property == QLatin1String("fontSize")) return fontSize;
    if (property == QLatin1String("fontWeight")) return fontWeight;
    if (property == QLatin1String("textAlign")) return textAlign;
    if (property == QLatin1String("borderStyle")) return borderStyle;
    if (property == QLatin1String("borderColor")) return borderColor;
    return other.value(property);
}

// For a named property "" is stored as is. For any other property an empty value removes the
// entry, so `other` holds only properties that are set.
void PageInlineStyle::setValue(const QString& property, const QString& v)
{
    if (property == QLatin1String("color")) color = v;
    else if (property == QLatin1String("backgroundColor")) backgroundColor = v;
    else if (property == QLatin1String("fontFamily")) fontFamily = v;
    else if (property == QLatin1String("fontSize")) fontSize = v;
    else if (property == QLatin1String("fontWeight")) fontWeight = v;
    else if (property == QLatin1String("textAlign")) textAlign = v;
    else if (property == QLatin1String("borderStyle")) borderStyle = v;
    else if (property == QLatin1String("borderColor")) borderColor = v;
    else if (v.isEmpty()) other.remove(property);
    else other.insert(property, v);
}

// A function-local static: every text node points at this one kind, made once on first call.
const PageNodeKind* PageNode::TextKind()
{
    static const PageNodeKind kind{QString(), kTextNodeTypeName};
    return &kind;
}

const PageNodeKind* PageNode::CommentKind()
{
    static const PageNodeKind kind{QString(), kCommentNodeTypeName};
    return &kind;
}

const PageNodeKind* PageNode::UnnamedKind()
{
    static const PageNodeKind kind;
    return &kind;
}

// Nodes without a style of their own share one empty style, so callers always get a reference and
// never a null.
const PageInlineStyle& PageNode::style() const
{
    static const PageInlineStyle none;
    return style_ ? *style_ : none;
}

QString PageNode::uniqueID() const
{
    return isElement() ? QStringLiteral("ms__id%1").arg(uid_) : QString();
}

namespace {

// Room for a key: the prefix and the 20 characters of any number.
constexpr qsizetype kKeyRoom = PageNode::kKeyPrefix.size() + 20;

// Writes the key of `uid` at `out` (kKeyRoom characters); answers its length.
int WriteKey(qint64 uid, char16_t* out)
{
    const auto prefix = int(PageNode::kKeyPrefix.size());
    std::copy(PageNode::kKeyPrefix.utf16(), PageNode::kKeyPrefix.utf16() + prefix, out);
    return prefix + WriteDecimal(uid, out + prefix);
}

} // namespace

// The key is written into a stack buffer of kKeyRoom units, then copied into the thread's packed
// store. For uid 42 that is "MS__ID42": six prefix units and two digits, eight in all.
QString PageNode::KeyText(qint64 uid)
{
    // Every capture makes one for every element of the page, and the keys
    // of a page go together: they are packed side by side.
    thread_local PackedTexts keys;
    char16_t key[kKeyRoom];
    return keys.copy(QStringView(key, WriteKey(uid, key)));
}

// "MS__ID042" is refused by the leading-zero check, and "MS__ID" by digits < 1. The cap of 19
// digits keeps n from overflowing 64 bits: nineteen nines is below 2^64.
bool PageNode::IsKeyText(const QString& text, qint64 uid)
{
    // Read rather than written and compared: a re-capture asks this of
    // every element of the page. The key's number has no leading zero and
    // no sign (unique numbers count from 1).
    const qsizetype prefix = kKeyPrefix.size();
    const qsizetype digits = text.size() - prefix;
    if (uid < 0 || digits < 1 || digits > 19 || !QStringView(text).startsWith(kKeyPrefix))
        return false;
    const QChar* d = text.constData() + prefix;
    if (d[0] == u'0' && digits > 1)
        return false;
    std::uint64_t n = 0;
    for (qsizetype i = 0; i < digits; ++i) {
        // The unsigned subtraction wraps any unit below '0' to a large value, so the single digit
        // > 9 test refuses every non-digit.
        const unsigned digit = unsigned(d[i].unicode()) - u'0';
        if (digit > 9)
            return false;
        n = n * 10 + digit;
    }
    return n == std::uint64_t(uid);
}

// Text and comment nodes give the shared empty text. An element's key is made once into text_ and
// returned by reference afterwards.
const QString& PageNode::uniqueKey() const
{
    if (!isElement())
        return kNoText;
    if (text_.isEmpty())
        text_ = KeyText(uid_);
    return text_;
}

namespace {

// Attribute names compare without case, one UTF-16 unit against one: names
// of other lengths never match and need no comparing.
bool SameAttributeName(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Values are read through attributeValue(), so an id held in the own-key slot gives the element's
// key, not the stored null value.
QString PageNode::getAttribute(const QString& name) const
{
    for (qsizetype i = 0; i < attributes_.size(); ++i)
        if (SameAttributeName(attributes_[i].first, name))
            return attributeValue(i);
    return QString();
}

// Only the copy gets the key in place of the null own-key value. The list that other elements may
// share is left as it is.
QList<QPair<QString, QString>> PageNode::attributes() const
{
    QList<QPair<QString, QString>> all = attributes_;
    if (ownKeyAt_ >= 0)
        all[ownKeyAt_].second = uniqueKey();
    return all;
}

// Writing through the non-const operator[] makes the list this element's own. From then on the id
// is stored and read like any other attribute.
void PageNode::resolveOwnKey()
{
    if (ownKeyAt_ < 0)
        return;
    const qsizetype at = ownKeyAt_;
    ownKeyAt_ = -1;
    attributes_[at].second = uniqueKey();
}

// ORing 0x20 folds ASCII upper case to lower case: 'I' (0x49) becomes 'i' (0x69) and 'D' becomes
// 'd'. So "id", "ID", "Id" and "iD" all match, and names that are not two units long are skipped.
qsizetype PageNode::idIndex() const
{
    if (ownKeyAt_ >= 0) // only an id holds the own key
        return ownKeyAt_;
    for (qsizetype i = 0; i < attributes_.size(); ++i) {
        const QString& name = attributes_[i].first;
        if (name.size() != 2)
            continue;
        const QChar* n = name.constData();
        if ((n[0].unicode() | 0x20) == 'i' && (n[1].unicode() | 0x20) == 'd')
            return i;
    }
    return -1;
}

const QString* PageNode::idAttribute() const
{
    const qsizetype at = idIndex();
    if (at < 0)
        return nullptr;
    // An own-key id points at uniqueKey()'s cached text, which stays valid as long as the node
    // does.
    return at == ownKeyAt_ ? &uniqueKey() : &attributes_[at].second;
}

bool PageNode::hasAttribute(const QString& name) const
{
    for (const auto& a : attributes_)
        if (SameAttributeName(a.first, name))
            return true;
    return false;
}

QString PageNode::bgColor() const { return NormalizedColor(getAttribute(QStringLiteral("bgcolor"))); }

PageNode* PageNode::parentElement() const
{
    return parent_ && parent_->isElement() ? parent_ : nullptr;
}

// A node at order 5 whose subtree ends at 9 looks at orders 6, 7 and 8 and keeps only the elements
// among them.
std::vector<PageNode*> PageNode::all() const
{
    std::vector<PageNode*> out;
    for (int i = order_ + 1; i < subtreeEnd_; ++i) {
        PageNode* n = doc_->nodeAt(i);
        if (n->isElement())
            out.push_back(n);
    }
    return out;
}

namespace {

// Tag names are compared in upper case, as tagName() gives them. These elements are written
// without children or an end tag.
bool isVoidElement(const QString& tag)
{
    static const QSet<QString> v = {
        QStringLiteral("AREA"), QStringLiteral("BASE"), QStringLiteral("BR"),
        QStringLiteral("COL"), QStringLiteral("EMBED"), QStringLiteral("HR"),
        QStringLiteral("IMG"), QStringLiteral("INPUT"), QStringLiteral("LINK"),
        QStringLiteral("META"), QStringLiteral("SOURCE"), QStringLiteral("TRACK"),
        QStringLiteral("WBR"), QStringLiteral("PARAM"), QStringLiteral("KEYGEN"),
        QStringLiteral("BASEFONT"), QStringLiteral("BGSOUND"), QStringLiteral("FRAME")};
    return v.contains(tag);
}

// The text of these elements is written without escaping.
bool isRawTextElement(const QString& tag)
{
    static const QSet<QString> r = {
        QStringLiteral("STYLE"), QStringLiteral("SCRIPT"), QStringLiteral("XMP"),
        QStringLiteral("IFRAME"), QStringLiteral("NOEMBED"), QStringLiteral("NOFRAMES"),
        QStringLiteral("PLAINTEXT"), QStringLiteral("NOSCRIPT")};
    return r.contains(tag);
}

// Inside attribute values, which are written in double quotes, only '"' is escaped. In text, '<'
// and '>' are escaped. '&' and U+00A0 are escaped in both. For example, text a<b becomes a&lt;b.
// `run` marks where the current stretch of unescaped characters starts.
void appendEscaped(QString& out, const QString& text, bool attribute)
{
    // Runs without a character to escape go in whole (most texts have none).
    const QChar* const begin = text.constData();
    const qsizetype n = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1StringView entity;
        switch (begin[i].unicode()) {
        case '&': entity = QLatin1StringView("&amp;"); break;
        case 0xA0: entity = QLatin1StringView("&nbsp;"); break;
        case '"':
            if (attribute) entity = QLatin1StringView("&quot;");
            break;
        case '<':
            if (!attribute) entity = QLatin1StringView("&lt;");
            break;
        case '>':
            if (!attribute) entity = QLatin1StringView("&gt;");
            break;
        default: break;
        }
        if (entity.isEmpty())
            continue;
        out.append(begin + run, i - run);
        out.append(entity);
        run = i + 1;
    }
    out.append(begin + run, n - run);
}

// The tag name lower-cased, written straight into the markup.
void appendLowerTag(QString& out, const QString& tag)
{
    for (QChar c : tag) {
        if (c.unicode() > 127) { // full case mapping for anything beyond ASCII
            out.append(tag.toLower());
            return;
        }
    }
    for (QChar c : tag)
        out.append(c.toLower());
}

} // namespace

// Each open element is pushed with the index of its next child. Its children are written one at a
// time, and once none are left its end tag is written and it is popped. A void element's start()
// answers false, so it is never pushed and never gets an end tag.
void PageNode::writeHtml(QString& out) const
{
    // Writes a node's start (a text, a comment, or an element's start tag);
    // true when its children and end tag follow.
    const auto start = [&out](const PageNode* n) {
        switch (n->type_) {
        case PageNodeType::Text:
            // Text inside STYLE, SCRIPT and the other raw-text elements is written exactly as
            // held.
            if (n->parent_ && isRawTextElement(n->parent_->tagName()))
                out += n->text_;
            else
                appendEscaped(out, n->text_, false);
            return false;
        case PageNodeType::Comment:
            out += QLatin1String("<!--") + n->text_ + QLatin1String("-->");
            return false;
        case PageNodeType::Element:
            out.append(QLatin1Char('<'));
            appendLowerTag(out, n->tagName());
            for (qsizetype i = 0; i < n->attributes_.size(); ++i) {
                out.append(QLatin1Char(' ')).append(n->attributes_[i].first).append(QLatin1String("=\""));
                appendEscaped(out, n->attributeValue(i), true);
                out.append(QLatin1Char('"'));
            }
            out.append(QLatin1Char('>'));
            return !isVoidElement(n->tagName());
        }
        return false;
    };
    // Walked with a stack of its own: a page nested many thousand levels
    // deep must not run out of the thread's stack.
    struct Open {
        const PageNode* node;
        size_t next; // the child written next
    };
    std::vector<Open> open;
    if (start(this))
        open.push_back({this, 0});
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < size_t(top.node->childCount_)) {
            const PageNode* child = top.node->children_[top.next++];
            if (start(child))
                open.push_back({child, 0}); // `top` is not used after this
            continue;
        }
        out.append(QLatin1String("</"));
        appendLowerTag(out, top.node->tagName());
        out.append(QLatin1Char('>'));
        open.pop_back();
    }
}

// On first use, operator[] adds an empty cache entry for this node. The markup is built again
// whenever the stored generation differs from the document's current one.
QString PageNode::innerHTML() const
{
    PageDocument::InnerHtmlCache& cached = doc_->innerHtmlCache_[this];
    if (cached.generation == doc_->generation())
        return cached.html;
    QString out;
    for (const PageNode* c : childNodes())
        c->writeHtml(out);
    cached = {doc_->generation(), out};
    return out;
}

QString PageNode::outerHTML() const
{
    QString out;
    writeHtml(out);
    return out;
}

// A node without a document is laid out as TextWhiteSpace::Normal.
QString PageNode::shownText() const
{
    if (isElement())
        return QString();
    return ShownText(text_, doc_ ? doc_->whiteSpaceOf(this) : TextWhiteSpace::Normal);
}

// Only text nodes add to the result, so comment text is left out. A text or comment node answers
// its own text.
QString PageNode::textContent() const
{
    if (!isElement())
        return text_;
    QString out;
    for (int i = order_ + 1; i < subtreeEnd_; ++i) {
        const PageNode* n = doc_->nodeAt(i);
        if (n->isText())
            out += n->text_;
    }
    return out;
}

} // namespace ff
