/*
 * Copies a layout page's style values into an HTMLWebFonts record, with one page style reader per
 * field. GetWebFontColors runs the same readers plus the border reader and keeps none of their
 * results.
 */
#include "settings/html_web_fonts.h"

#include "settings/page_style_readers.h"

namespace ff {

void HTMLWebFonts::SetWebFontColors(const PageDocument* doc)
{
    FontFace = HTMLGETFONTFACE(doc);
    FontSize = HtmlGetFontSize(doc);
    CellSpacing = HtmlGetCellSpacing(doc);
    CellPadding = HtmlGetCellPadding(doc);
    BorderColor = HtmlGetBorderColor(doc);
    TitleColor = HtmlGetTitleColor(doc);
    HeaderPromptColor = HtmlGetHeaderPromptColor(doc);
    HeaderDataColor = HtmlGetHeaderDataColor(doc);
    DataColor = HtmlGetDataColor(doc);
    PromptColor = HTMLSETPROMPTCOLOR(doc);
    TableAlign = HtmlGetTableAlign(doc);
    DataAlign = HtmlGetDataAlign(doc);
    PromptAlign = HtmlGetPromptAlign(doc);
    HeaderDataAlign = HtmlGetHeaderDataAlign(doc);
    HeaderPromptAlign = HtmlGetHeaderPromptAlign(doc);
}

void HTMLWebFonts::GetWebFontColors(const PageDocument* doc) const
{
    using Reader = QString (*)(const PageDocument*);
    // These are the readers SetWebFontColors calls, in the same order, with HtmlGetBorder added
    // after the cell padding reader.
    static constexpr Reader readers[] = {
        HTMLGETFONTFACE,         HtmlGetFontSize,       HtmlGetCellSpacing,
        HtmlGetCellPadding,      HtmlGetBorder,         HtmlGetBorderColor,
        HtmlGetTitleColor,       HtmlGetHeaderPromptColor, HtmlGetHeaderDataColor,
        HtmlGetDataColor,        HTMLSETPROMPTCOLOR,    HtmlGetTableAlign,
        HtmlGetDataAlign,        HtmlGetPromptAlign,    HtmlGetHeaderDataAlign,
        HtmlGetHeaderPromptAlign};
    // Each result is dropped, so this call has only the effects the readers themselves have, such
    // as raising an error.
    for (Reader read : readers)
        read(doc);
}

} // namespace ff
