#pragma once
// The style values of a sample layout page in one record, filled from the
// page by the page style readers.

#include <QString>

namespace ff {

class PageDocument;

class HTMLWebFonts {
public:
    QString FontFace, FontSize, CellSpacing, CellPadding;
    float Border = 0;
    QString BorderColor, TitleColor, HeaderPromptColor, HeaderDataColor, DataColor, PromptColor,
        TableAlign, DataAlign, PromptAlign, HeaderDataAlign, HeaderPromptAlign;

    // Fills every value but Border from the page (Border is not read). An
    // error raised by a reader leaves at once; the values set before it
    // keep their new text.
    void SetWebFontColors(const PageDocument* doc);
    // Runs every reader, Border's too, and keeps nothing: the record stays
    // as it was (a reader's error still reaches the caller).
    void GetWebFontColors(const PageDocument* doc) const;
};

} // namespace ff
