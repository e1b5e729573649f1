/*
 * Reads an element's child nodes by 1-based position or as its first text child, and walks every
 * element of a document reading type names. A null element or document raises ObjectNotSet rather
 * than giving an empty answer.
 */
#include "mining/element_text_children.h"

#include "common/app_error.h"

namespace ff {

bool HasTextChild(const PageNode* e)
{
    if (!e)
        RaiseError(err::ObjectNotSet);
    for (const PageNode* c : e->childNodes())
        if (c->isText())
            return true;
    return false;
}

QString TextOfChildNode(const PageNode* e, int n)
{
    if (!e)
        RaiseError(err::ObjectNotSet);
    // Positions count from 1: with three children, n = 3 reads childNodes()[2], while 0 or 4 give
    // "".
    if (n < 1 || size_t(n) > e->childNodes().size())
        return QString();
    const PageNode* c = e->childNodes()[size_t(n - 1)];
    return c->isText() ? c->data() : QString();
}

QString FirstChildText(const PageNode* e)
{
    if (!e)
        RaiseError(err::ObjectNotSet);
    for (const PageNode* c : e->childNodes())
        if (c->isText())
            return c->data();
    return QString();
}

bool IsTextChildAt(const PageNode* e, int n)
{
    if (!e)
        RaiseError(err::ObjectNotSet);
    if (n < 1 || size_t(n) > e->childNodes().size())
        return false;
    return e->childNodes()[size_t(n - 1)]->isText();
}

QString TextOfChildAt(const PageNode* e, int n)
{
    if (!e)
        RaiseError(err::ObjectNotSet);
    if (e->childNodes().empty())
        return QString();
    return TextOfChildNode(e, n);
}

void CrawlDocumentNodes(const PageDocument* document)
{
    if (!document)
        RaiseError(err::ObjectNotSet);
    // The tag name "*" selects every element of the document.
    for (const PageNode* e : document->getElementsByTagName(QStringLiteral("*"))) {
        QString name = e->typeName().toUpper();
        // name ends as the last child's type name, or the element's own when it has no children.
        for (const PageNode* c : e->childNodes())
            name = c->typeName().toUpper();
        (void)name;
    }
}

} // namespace ff
