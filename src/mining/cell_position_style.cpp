#include "mining/cell_position_style.h"

#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/number_converters.h"
#include "platform/browser/page_document.h"

namespace ff {

namespace {

const QString kDiv = QStringLiteral("HTMLDIVELEMENT");
const QString kCell = QStringLiteral("HTMLTABLECELL");
const QString kBody = QStringLiteral("HTMLBODY");
const QString kFont = QStringLiteral("HTMLFONTELEMENT");
const QString kPhrase = QStringLiteral("HTMLPHRASEELEMENT");

// Up to eight offsetParents above the element count; the chain's end (BODY
// has none) ends the sum early.
template <class Offset>
int AddUpOffsets(const PageNode* element, Offset offset)
{
    int sum = offset(element);
    const PageNode* p = element;
    for (int k = 1; k <= 8; ++k) {
        p = p->offsetParent();
        if (!p)
            break;
        sum += offset(p);
    }
    return sum;
}

QString CentreText(int size, int edge)
{
    // Halves stay (".5"); whole values have no point.
    return SingleToText(float(size) / 2.0f + float(edge));
}

QString SizeText(const QString& fontSize) { return SingleToText(Csingle(fontSize)); }

} // namespace

bool IsParentNode(const PageNode* e)
{
    if (!e)
        return false;
    const QString& t = e->typeName();
    return t == kDiv || t == kCell || t == kBody;
}

QString GetCellType(const PageNode* e)
{
    const QString& t = e ? e->typeName() : QString();
    if (t == kCell)
        return QStringLiteral("TD");
    if (t == kDiv)
        return QStringLiteral("DIV");
    if (t == kBody)
        return QStringLiteral("BODY");
    return QStringLiteral("OTHER");
}

const PageNode* GETFontElement(const PageNode* e)
{
    if (!e)
        return nullptr;
    for (const PageNode* c : e->childNodes())
        if (c->typeName() == kFont)
            return c;
    return nullptr;
}

bool IsFontElementAvailable(const PageNode* e) { return GETFontElement(e) != nullptr; }

const PageNode* GETElement(const PageNode* e, const QString& name)
{
    if (!e)
        return nullptr;
    for (const PageNode* c : e->childNodes()) {
        if ((c->typeName() == kPhrase && c->tagName() == QLatin1String("B") &&
             name == QLatin1String("B")) ||
            c->typeName() == name)
            return c;
    }
    return nullptr;
}

bool IsElementAvailable(const PageNode* e, const QString& name) { return GETElement(e, name) != nullptr; }

int AddUpAllFrameLefts(const PageNode* e)
{
    return AddUpOffsets(e, [](const PageNode* n) { return n->offsetLeft(); });
}

int AddUpAllFrametops(const PageNode* e)
{
    return AddUpOffsets(e, [](const PageNode* n) { return n->offsetTop(); });
}

void GetParentData(webcell& cell, const PageNode* node)
{
    if (!node)
        return;
    // 1. The container; the search stops at the top of the tree (a node
    // outside BODY keeps its fields).
    const PageNode* c = node->parentNode();
    while (c && !IsParentNode(c))
        c = c->parentNode();
    if (!c)
        return;
    const PageDocument* doc = c->ownerDocument();
    cell.BreakText = c->innerHTML();
    // 2.-5. Type and box.
    cell.Celltype = GetCellType(c);
    cell.divleft = CentreText(c->offsetWidth(), AddUpAllFrameLefts(c));
    cell.divtop = CentreText(c->offsetHeight(), AddUpAllFrametops(c));
    cell.divwidth = QString::number(c->offsetWidth());
    cell.divheight = QString::number(c->offsetHeight());
    // 6. The page.
    cell.url = doc->url();
    cell.Title = doc->title();

    const PageInlineStyle& st = c->style();
    auto styleBackground = [&] {
        return UTrim(st.backgroundColor) == QLatin1String("TRANSPARENT") ? doc->bgColor()
                                                                          : st.backgroundColor;
    };
    if (cell.Celltype == QLatin1String("DIV")) {
        cell.FGColor = st.color;
        cell.BGColor = styleBackground();
        if (cell.OriginalFgColor.isEmpty())
            cell.OriginalFgColor = doc->fgColor();
        if (cell.OriginalBgColor.isEmpty())
            cell.OriginalBgColor = doc->bgColor();
        cell.divFontFamily = st.fontFamily;
        cell.FontFace = st.fontFamily;
        cell.FontSize = SizeText(st.fontSize);
        cell.Bold = UTrim(st.fontWeight) == QLatin1String("BOLD");
        cell.Align = st.textAlign;
    } else if (cell.Celltype == QLatin1String("TD")) {
        if (const PageNode* font = GETFontElement(c)) {
            cell.FontFace = font->getAttribute(QStringLiteral("face"));
            cell.FontSize = font->getAttribute(QStringLiteral("size"));
        }
        if (IsElementAvailable(c, QStringLiteral("B")))
            cell.Bold = true;
        const QString bg = c->bgColor();
        if (!bg.isEmpty()) {
            cell.BGColor = UTrim(bg) == QLatin1String("TRANSPARENT") ? doc->bgColor() : bg;
            if (cell.OriginalFgColor.isEmpty())
                cell.OriginalFgColor = doc->fgColor();
            if (cell.OriginalBgColor.isEmpty())
                cell.OriginalBgColor = bg;
        } else {
            cell.BGColor = styleBackground();
            if (cell.OriginalFgColor.isEmpty())
                cell.OriginalFgColor = doc->fgColor();
            if (cell.OriginalBgColor.isEmpty())
                cell.OriginalBgColor = doc->bgColor();
            cell.divFontFamily = st.fontFamily;
            cell.FontFace = st.fontFamily;
            cell.FontSize = SizeText(st.fontSize);
            cell.Align = st.textAlign;
        }
    } else if (cell.Celltype == QLatin1String("BODY")) {
        cell.BGColor = doc->bgColor();
        cell.Direction = 4;
        cell.FGColor = doc->fgColor();
    }
}

} // namespace ff
