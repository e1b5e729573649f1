#pragma once
// Readers of one style value of a sample layout page each: the spacing,
// padding, border and border colour of its first table, the background
// colour and alignment of the elements with the ids TITLE, PROMPTHEADER,
// DATAHEADER, PROMPT, DATA and TABLE, the background behind the prompt's
// and the data's font element, and the size and face of the first font
// element.
//
// Each walks the document's elements in document order and returns the
// member of the first match as text; "" when nothing matches or there is
// no document. Ids and tag names match trimmed and in any case. A match
// that lacks the member (a SPAN has no align) raises error 438 through the
// shared handler, as reading a missing member of the page always did.

#include <QString>

namespace ff {

class PageDocument;

QString HtmlGetCellSpacing(const PageDocument* doc);
QString HtmlGetCellPadding(const PageDocument* doc);
QString HtmlGetBorderColor(const PageDocument* doc);
QString HtmlGetBorder(const PageDocument* doc);
QString HtmlGetHeaderPromptColor(const PageDocument* doc);
QString HtmlGetTitleColor(const PageDocument* doc);
// The background of the element holding the first FONT element whose
// parent's id is DATA.
QString HtmlGetDataColor(const PageDocument* doc);
QString HtmlGetHeaderDataColor(const PageDocument* doc);
QString HtmlGetHeaderPromptAlign(const PageDocument* doc);
QString HtmlGetFontSize(const PageDocument* doc);
QString HTMLGETFONTFACE(const PageDocument* doc);
// The prompt's counterpart of HtmlGetDataColor; it only reads.
QString HTMLSETPROMPTCOLOR(const PageDocument* doc);
QString HtmlGetHeaderDataAlign(const PageDocument* doc);
QString HtmlGetDataAlign(const PageDocument* doc);
QString HtmlGetPromptAlign(const PageDocument* doc);
// The first element whose id (not its tag name) is TABLE.
QString HtmlGetTableAlign(const PageDocument* doc);

} // namespace ff
