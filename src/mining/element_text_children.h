#pragma once
// Reading an element's text child nodes (positions count every child node,
// from 1), and the developer crawl over a document.

#include "platform/browser/page_document.h"

#include <QString>

namespace ff {

bool HasTextChild(const PageNode* element);
// The data of the n-th child node when it is a text node, else "".
QString TextOfChildNode(const PageNode* element, int n);
// The data of the first text child, else "".
QString FirstChildText(const PageNode* element);
bool IsTextChildAt(const PageNode* element, int n);
QString TextOfChildAt(const PageNode* element, int n);
// Reads every element's type name and its children's; keeps nothing (the
// developer buttons' check that the whole document can be read).
void CrawlDocumentNodes(const PageDocument* document);

} // namespace ff
