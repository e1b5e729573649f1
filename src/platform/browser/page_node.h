#pragma once
// One node of a page snapshot: an element, a text node or a comment, with
// the members the mining code reads in the old browser's object-model terms
// (childNodes, parentElement, uniqueID, offsetParent...). Nodes belong to a
// PageDocument, which also makes every change to them.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace ff {

class PageDocument;

enum class PageNodeType : std::uint8_t { Element = 1, Text = 3, Comment = 8 };

// What the nodes of one kind share: a page has thousands of elements and a
// few dozen tag names, so each node points at its kind's names.
struct PageNodeKind {
    QString tagName;  // upper case; "" for text and comments
    QString typeName; // the old control's class name
};

// The element's own style attribute, property by property, as the page
// wrote it ("" for a property it does not set). Colours come normalised
// (#rrggbb). Properties beyond the named ones are kept in `other`.
struct PageInlineStyle {
    QString color, backgroundColor, fontFamily, fontSize, fontWeight, textAlign, borderStyle,
        borderColor;
    QMap<QString, QString> other;

    // By the script name of the property ("backgroundColor").
    QString value(const QString& property) const;
    void setValue(const QString& property, const QString& value);
};

class PageNode {
public:
    PageNodeType nodeType() const { return type_; }
    bool isElement() const { return type_ == PageNodeType::Element; }
    bool isText() const { return type_ == PageNodeType::Text; }
    bool isComment() const { return type_ == PageNodeType::Comment; }

    // Upper case for HTML elements; "" for text and comments.
    const QString& tagName() const { return kind_->tagName; }
    // The old control's class name, upper-cased ("HTMLTABLECELL",
    // "DISPHTMLDOMTEXTNODE").
    const QString& typeName() const { return kind_->typeName; }
    // "ms__id<n>", unique and stable for the document's life; "" for text
    // and comment nodes.
    QString uniqueID() const;
    // uniqueID upper-cased ("MS__ID<n>"), the key mining names the element
    // by; made once per node, since the walk and the matching pass ask for
    // it for every element and cell.
    const QString& uniqueKey() const;
    // The key of unique number `uid` (kKeyPrefix and the number, "MS__ID<uid>"),
    // and whether `text` is exactly that key (read without making it). The
    // live page's change script spells keys from the same prefix.
    static constexpr QStringView kKeyPrefix = u"MS__ID";
    static QString KeyText(qint64 uid);
    static bool IsKeyText(const QString& text, qint64 uid);
    // The number behind uniqueID (0 for text and comments); changes to the
    // live page address elements by it.
    qint64 uniqueNumber() const { return uid_; }

    QString id() const
    {
        const QString* value = idAttribute();
        return value ? *value : QString();
    }
    QString getAttribute(const QString& name) const; // any case; "" when absent
    bool hasAttribute(const QString& name) const;
    // Every attribute in the page's order, with its value.
    QList<QPair<QString, QString>> attributes() const;
    // The table cell's and body's bgColor: the attribute, normalised.
    QString bgColor() const;

    // The text of a text or comment node ("" for an element).
    const QString& data() const { return isElement() ? kNoText : text_; }

    PageNode* parentNode() const { return parent_; }
    PageNode* parentElement() const;
    std::span<PageNode* const> childNodes() const { return {children_, size_t(childCount_)}; }
    // Every element below this one, in document order.
    std::vector<PageNode*> all() const;

    // Read from the page for DIV, TD, TH and BODY elements and the elements
    // on their offsetParent chains; 0 (and a null offsetParent) elsewhere.
    int offsetLeft() const { return offsetLeft_; }
    int offsetTop() const { return offsetTop_; }
    int offsetWidth() const { return offsetWidth_; }
    int offsetHeight() const { return offsetHeight_; }
    PageNode* offsetParent() const { return offsetParent_; }
    const PageInlineStyle& style() const;

    // A text node's text as the page shows it: ShownText by the white-space
    // style its element lays it out by. "" for an element.
    QString shownText() const;

    // The markup of the children (of the node itself), as the browser writes
    // it, with every change made so far.
    QString innerHTML() const;
    QString outerHTML() const;
    // All text below the node, in document order.
    QString textContent() const;

    // The node's place in document order (0 = the document element).
    int documentOrder() const { return order_; }
    // The document order of the first node after this node's subtree, so
    // that [documentOrder() + 1, subtreeEnd()) are exactly its descendants.
    int subtreeEnd() const { return subtreeEnd_; }
    PageDocument* ownerDocument() const { return doc_; }

private:
    friend class PageDocument;
    void writeHtml(QString& out) const;
    // The id attribute's value, found without a general name compare (the
    // id index reads every element's); null when there is none.
    const QString* idAttribute() const;
    // The place of the id attribute in attributes_ (the own key's place
    // included); -1 when there is none.
    qsizetype idIndex() const;
    // The value of attribute `i` of attributes_.
    const QString& attributeValue(qsizetype i) const
    {
        return i == ownKeyAt_ ? uniqueKey() : attributes_[i].second;
    }
    // Writes the own key into the attribute list (which is then the
    // element's alone) before the list is changed.
    void resolveOwnKey();

    // The kinds of text and comment nodes, and of an element not named yet.
    static const PageNodeKind* TextKind();
    static const PageNodeKind* CommentKind();
    static const PageNodeKind* UnnamedKind();
    static inline const QString kNoText;

    PageDocument* doc_ = nullptr;
    const PageNodeKind* kind_ = UnnamedKind();
    qint64 uid_ = 0;
    // A text's or comment's data; an element's uniqueKey, made on first use
    // (a node is one or the other, so one text serves both).
    mutable QString text_;
    // Read through attributeValue(): the id of a captured page is the
    // element's own key, which the list holds as a null value at ownKeyAt_
    // (-1: none), so that elements with the same other attributes share
    // one list (QList is implicitly shared; changes make it the element's).
    QList<QPair<QString, QString>> attributes_;
    int ownKeyAt_ = -1;
    PageNodeType type_ = PageNodeType::Element;
    PageNode* parent_ = nullptr;
    // A run of the document's one child array (PageDocument::finish); until
    // then childCount_ counts the children added.
    PageNode** children_ = nullptr;
    int childCount_ = 0;
    int order_ = 0;
    int subtreeEnd_ = 0; // order of the first node after this subtree
    int offsetLeft_ = 0, offsetTop_ = 0, offsetWidth_ = 0, offsetHeight_ = 0;
    PageNode* offsetParent_ = nullptr;
    std::unique_ptr<PageInlineStyle> style_; // most nodes have none: kept apart
};

} // namespace ff
