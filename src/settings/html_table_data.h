#pragma once
// Records of an HTML table and of one of its cells, as a sample layout
// describes them. A cell record can fill its alignment, background colour
// and text from the text of the cell's tag (ParseString).

#include "settings/any_value.h"

#include <QString>
#include <cstdint>

namespace ff {

class HTMLTable {
public:
    std::int16_t Index = 0;
    QString BorderColor;
    QString Border; // as written in the tag: text, unlike HTMLWebFonts::Border
    AnyValue Align;
    QString BGColor;
};

class HTMLTableData {
public:
    std::int16_t Index = 0;
    QString NoWrap, RowSpan, ColSpan, VAlign;
    AnyValue FGColor;
    QString FontSize, Font, Data, Align, BGColor, CellKey;

    // Reads a cell tag's text from its attributes on ("align=center
    // bgcolor=#FFFFFF><b>Price</b>"): the values of "align" and "bgcolor"
    // go into Align and BGColor, "b", "font size", "face" and "font" are
    // passed over, and the first other attribute word ends the reading;
    // Data is the text between the tag's ">" and the next "<". Attribute
    // words match in any case, values keep theirs. Ends for every input:
    // each attribute read shortens the text.
    void ParseString(QString text);

    // The first word of the trimmed text: up to the first ">" or blank.
    static QString ReturnHtmlchars(const QString& text);
};

} // namespace ff
