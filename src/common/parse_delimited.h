#pragma once
// Cutting a text at a delimiter, optionally honouring a quoting character
// (the book-end) around each piece.

#include "common/sections.h"

#include <QString>
#include <memory>

namespace ff {

// The pieces of `text` in text order, keyed "0", "1", "2" ...
//
// A text that does not end with the delimiter gets one added, so a final
// delimiter gives no empty last piece. An empty book-end, or one of the
// character 0, TAB or ",", means plain cutting at the delimiter (pieces keep
// their blanks). Any other book-end cuts at book-end + delimiter and takes
// each trimmed piece out of its book-ends (StripBookEnd). Tokens such as
// "<TAB>" in the delimiter and the book-end are expanded first. Always ends,
// even for an empty delimiter (then the text is one piece).
std::shared_ptr<Sections> ParseDelimited(const QString& text, const QString& delimiter,
                                         const QString& bookEnd);

// The piece trimmed of blanks; when it starts with the book-end, the text
// after it up to the next book-end (or to the end).
QString StripBookEnd(const QString& piece, const QString& bookEnd);

// Replaces the first occurrence of each of "<TAB>", "<CR>", "<LF>", "<NULL>",
// "<CRLF>", "<ESC>" (case significant) by its character(s); later
// occurrences of the same token stay as written.
QString ExpandCharTokens(const QString& text);

// The text with the first occurrence (case significant) of `search`
// replaced; unchanged when it does not occur or `search` is empty.
QString ReplaceFirst(const QString& text, const QString& search, const QString& replacement);

} // namespace ff
