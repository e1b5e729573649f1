#pragma once
// The inner HTML of an element as its document held it when this was made,
// written out only when first read. Every web cell keeps its box's markup
// (BreakText) this way: a page has thousands of cells, and a rule or a
// display reads the markup of a few. Should the document's markup change
// before the text is read, the document keeps the elements' markup as it
// stood first (PageDocument::noteLazyInnerHtml). A text may also be given
// outright, as any other text field is.

#include <QString>
#include <memory>

namespace ff {

class PageDocument;
class PageNode;

class LazyInnerHtml {
public:
    LazyInnerHtml() = default;
    LazyInnerHtml(const QString& text) : text_(text) {} // NOLINT: set as the text it is
    LazyInnerHtml& operator=(const QString& text);

    // The inner HTML of `element` as it stands now, written out when read.
    // An element of a document not held by a shared_ptr is written out at
    // once.
    static LazyInnerHtml of(const PageNode* element);

    QString text() const;
    operator QString() const { return text(); } // NOLINT: read as the text it is
    bool isEmpty() const { return text().isEmpty(); }
    friend bool operator==(const LazyInnerHtml& a, const QString& b) { return a.text() == b; }

private:
    QString text_;
    std::shared_ptr<const PageDocument> doc_; // keeps the element alive; null once given a text
    const PageNode* element_ = nullptr;
    quint64 generation_ = 0;
};

} // namespace ff
