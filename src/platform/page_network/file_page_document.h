#pragma once
// Which documents are held to the rules of a page shown from a file.

#include <QUrl>

namespace ff {

// Whether the top document at `address` is a page shown from a local file,
// or a document such a page made for itself: a `blob:` address carries the
// origin of the document that made it, "file://" for a file page's
// (blob:file:///...) and "null" for a frame without an origin of its own (a
// sandboxed frame, a data: frame: blob:null/...). Such a document may read
// nothing the file page may not, and reach nothing it may not.
bool IsFilePageDocument(const QUrl& address);

} // namespace ff
