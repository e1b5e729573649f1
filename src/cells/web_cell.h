#pragma once
// One piece of text of the page, with the box that holds it and its style.
// Positions, coordinates and sizes read as decimal text.

#include "cells/box_text.h"
#include "common/cell_name.h"
#include "platform/browser/lazy_inner_html.h"

#include <QSharedData>
#include <QString>
#include <cstdint>

namespace ff {

// What a web cell shares with most cells of its page: the page's address and
// title and the look of the box that holds its text. A page has tens of
// thousands of cells and a handful of looks, so the cells hold one shared
// record each instead of a dozen texts (the page walk shares alike looks).
struct WebCellLook : QSharedData {
    QString url;                // address of the document
    QString Title;              // title of the document
    QString Celltype;           // "TD", "DIV", "BODY" or "OTHER"
    QString Align;              // text alignment of the enclosing box
    QString FontFace;
    QString FontSize;           // as the page states it
    QString divFontFamily;
    QString BGColor;            // a transparent background reads as the document's
    QString FGColor;
    QString OriginalBgColor;    // as captured; style comparisons use these two
    QString OriginalFgColor;
    QString DataOffset;
};

struct webcell {
    CellName Name;              // key in its collection
    QString id;                 // page element id, upper-cased
    QString uniqueid;           // element's unique identifier, upper-cased
    QString Data;               // the text itself
    QString DataRulesApplied;   // the text after rules
    BoxText Index;              // position in page order, from "1" (kept as its number)
    LazyInnerHtml BreakText;    // inner HTML of the enclosing DIV, TD or BODY (written out when read)
    BoxText divleft;            // horizontal centre of the enclosing box
    BoxText divtop;             // vertical centre of the enclosing box
    BoxText divheight;
    BoxText divwidth;

    // The look, read and set field by field; a set changes this cell only.
    const QString& url() const { return look().url; }
    const QString& Title() const { return look().Title; }
    const QString& Celltype() const { return look().Celltype; }
    const QString& Align() const { return look().Align; }
    const QString& FontFace() const { return look().FontFace; }
    const QString& FontSize() const { return look().FontSize; }
    const QString& divFontFamily() const { return look().divFontFamily; }
    const QString& BGColor() const { return look().BGColor; }
    const QString& FGColor() const { return look().FGColor; }
    const QString& OriginalBgColor() const { return look().OriginalBgColor; }
    const QString& OriginalFgColor() const { return look().OriginalFgColor; }
    const QString& DataOffset() const { return look().DataOffset; }
    void setUrl(const QString& v) { edit().url = v; }
    void setTitle(const QString& v) { edit().Title = v; }
    void setCelltype(const QString& v) { edit().Celltype = v; }
    void setAlign(const QString& v) { edit().Align = v; }
    void setFontFace(const QString& v) { edit().FontFace = v; }
    void setFontSize(const QString& v) { edit().FontSize = v; }
    void setDivFontFamily(const QString& v) { edit().divFontFamily = v; }
    void setBGColor(const QString& v) { edit().BGColor = v; }
    void setFGColor(const QString& v) { edit().FGColor = v; }
    void setOriginalBgColor(const QString& v) { edit().OriginalBgColor = v; }
    void setOriginalFgColor(const QString& v) { edit().OriginalFgColor = v; }
    void setDataOffset(const QString& v) { edit().DataOffset = v; }

    // The whole look at once: copies between cells, and the walk, which
    // shares one record among the cells that look alike.
    const WebCellLook& look() const;
    const QExplicitlySharedDataPointer<WebCellLook>& sharedLook() const { return look_; }
    void setLook(QExplicitlySharedDataPointer<WebCellLook> look) { look_ = std::move(look); }

    // The small fields last, together: between the texts each would take
    // a text's room (a page has tens of thousands of cells).
    bool Bold = false;
    std::int16_t Direction = 0; // direction code
    bool found = false;

private:
    // This cell's own copy of the look, made when another cell shares it.
    WebCellLook& edit();

    QExplicitlySharedDataPointer<WebCellLook> look_; // null: every field empty
};

} // namespace ff
