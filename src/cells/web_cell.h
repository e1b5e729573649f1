#pragma once
// One piece of text of the page, with the box that holds it and its style.
// Positions, coordinates and sizes are decimal text.

#include "common/cell_name.h"
#include "platform/browser/lazy_inner_html.h"

#include <QString>
#include <cstdint>

namespace ff {

struct webcell {
    CellName Name;              // key in its collection
    QString id;                 // page element id, upper-cased
    QString uniqueid;           // element's unique identifier, upper-cased
    QString Align;              // text alignment of the enclosing box
    QString FontFace;
    QString FontSize;           // as the page states it
    QString BGColor;            // a transparent background reads as the document's
    QString FGColor;
    QString OriginalBgColor;    // as captured; style comparisons use these two
    QString OriginalFgColor;
    QString Data;               // the text itself
    QString DataRulesApplied;   // the text after rules
    QString url;                // address of the document
    QString Title;              // title of the document
    QString Index;              // position in page order, from "1"
    QString DataOffset;
    LazyInnerHtml BreakText;    // inner HTML of the enclosing DIV, TD or BODY (written out when read)
    QString divleft;            // horizontal centre of the enclosing box
    QString divtop;             // vertical centre of the enclosing box
    QString divheight;
    QString divwidth;
    QString divFontFamily;
    QString Celltype;           // "TD", "DIV", "BODY" or "OTHER"
    // The small fields last, together: between the texts each would take
    // a text's room (a page has tens of thousands of cells).
    bool Bold = false;
    std::int16_t Direction = 0; // direction code
    bool found = false;
};

} // namespace ff
