/*
 * Makes an element's inner HTML readable later: holding its document, element and generation, so
 * the markup is written out only when text() reads it, or as plain text when the document is
 * unheld.
 */
#include "platform/browser/lazy_inner_html.h"

#include "platform/browser/page_document.h"

namespace ff {

LazyInnerHtml& LazyInnerHtml::operator=(const QString& text)
{
    text_ = text;
    doc_.reset();
    element_ = nullptr;
    return *this;
}

LazyInnerHtml LazyInnerHtml::of(const PageNode* element)
{
    LazyInnerHtml out;
    if (!element)
        return out;
    const PageDocument* doc = element->ownerDocument();
    // The lock succeeds only when a shared_ptr owns the document; else the markup is copied now.
    std::shared_ptr<const PageDocument> held = doc ? doc->weak_from_this().lock() : nullptr;
    if (!held) {
        out.text_ = element->innerHTML();
        return out;
    }
    // Noted before anything is kept, so a later change of markup still leaves this element's first
    // markup to read.
    doc->noteLazyInnerHtml(element);
    out.doc_ = std::move(held);
    out.element_ = element;
    out.generation_ = doc->generation();
    return out;
}

QString LazyInnerHtml::text() const
{
    return doc_ ? doc_->innerHtmlAt(element_, generation_) : text_;
}

} // namespace ff
