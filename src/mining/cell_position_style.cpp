#include "mining/cell_position_style.h"

#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/number_converters.h"
#include "platform/browser/page_document.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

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

// The texts of a look as the walk finds them, held elsewhere (in the page
// document, the cell's last look, or the walk's locals).
struct LookParts {
    const QString *url, *Title, *Celltype, *Align, *FontFace, *FontSize, *divFontFamily, *BGColor, *FGColor,
        *OriginalBgColor, *OriginalFgColor, *DataOffset;

    explicit LookParts(const WebCellLook& l)
        : url(&l.url), Title(&l.Title), Celltype(&l.Celltype), Align(&l.Align), FontFace(&l.FontFace),
          FontSize(&l.FontSize), divFontFamily(&l.divFontFamily), BGColor(&l.BGColor), FGColor(&l.FGColor),
          OriginalBgColor(&l.OriginalBgColor), OriginalFgColor(&l.OriginalFgColor), DataOffset(&l.DataOffset)
    {
    }
};

// A text the walk gives a look is mostly the very text of another look or
// of the document, so the address is compared before the characters.
bool SameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

// The looks the walk gave last. The cells of a page have a handful of looks
// between them, mostly met again and again in a row, so a cell that looks
// like one of the last few shares its record; another gets a record of its
// own, which later cells share in turn.
class RecentLooks {
public:
    QExplicitlySharedDataPointer<WebCellLook> share(const LookParts& p, const PageDocument* doc)
    {
        // The looks of another page would match by their characters alone
        // (a page taken again spells its looks alike), text by text and
        // cell by cell: a page starts with looks of its own.
        if (doc != doc_) {
            looks_ = {};
            doc_ = doc;
        }
        for (const auto& held : looks_)
            if (held && Matches(*held, p))
                return held;
        auto& slot = looks_[next_];
        next_ = (next_ + 1) % looks_.size();
        slot = new WebCellLook;
        slot->url = *p.url;
        slot->Title = *p.Title;
        slot->Celltype = *p.Celltype;
        slot->Align = *p.Align;
        slot->FontFace = *p.FontFace;
        slot->FontSize = *p.FontSize;
        slot->divFontFamily = *p.divFontFamily;
        slot->BGColor = *p.BGColor;
        slot->FGColor = *p.FGColor;
        slot->OriginalBgColor = *p.OriginalBgColor;
        slot->OriginalFgColor = *p.OriginalFgColor;
        slot->DataOffset = *p.DataOffset;
        return slot;
    }

private:
    static bool Matches(const WebCellLook& l, const LookParts& p)
    {
        return SameText(l.BGColor, *p.BGColor) && SameText(l.FGColor, *p.FGColor)
            && SameText(l.FontFace, *p.FontFace) && SameText(l.FontSize, *p.FontSize)
            && SameText(l.Celltype, *p.Celltype) && SameText(l.Align, *p.Align)
            && SameText(l.divFontFamily, *p.divFontFamily) && SameText(l.OriginalBgColor, *p.OriginalBgColor)
            && SameText(l.OriginalFgColor, *p.OriginalFgColor) && SameText(l.url, *p.url)
            && SameText(l.Title, *p.Title) && SameText(l.DataOffset, *p.DataOffset);
    }

    std::array<QExplicitlySharedDataPointer<WebCellLook>, 8> looks_;
    std::size_t next_ = 0;
    const PageDocument* doc_ = nullptr; // whose looks these are
};

RecentLooks& Looks()
{
    static RecentLooks looks;
    return looks;
}

// The centre of a box edge to edge; halves stay (".5") and whole values
// have no point. The sum size / 2 + edge is taken in single precision, as
// box texts have always been written.
BoxText CentreText(int size, int edge)
{
    const float centre = float(size) / 2.0f + float(edge);
    const float twice = centre * 2.0f;
    if (twice == float(qint64(twice)) && std::fabs(twice) < 16777216.0f)
        return BoxText::halves(qint64(twice));
    return SingleToText(centre);
}

QString SizeText(const QString& fontSize)
{
    // Most cells state no size at all.
    static const QString none = SingleToText(Csingle(QString()));
    if (fontSize.isEmpty())
        return none;
    return SingleToText(Csingle(fontSize));
}

// UTrim(text) == word, without making the upper-cased copy: `word` is upper
// case ASCII.
bool UTrimEquals(const QString& text, QLatin1StringView word)
{
    QStringView v(text);
    while (!v.isEmpty() && v.front() == QLatin1Char(' '))
        v = v.mid(1);
    while (!v.isEmpty() && v.back() == QLatin1Char(' '))
        v.chop(1);
    if (v.size() != word.size())
        return false;
    for (qsizetype i = 0; i < v.size(); ++i)
        if (v[i].toUpper() != QLatin1Char(word[i]))
            return false;
    return true;
}

// The kind of container an element is, found once (the walk asks it of
// every ancestor on the way up and then of the container found).
enum class Container { None, Cell, Div, Body };

Container ContainerOf(const PageNode* e)
{
    const QString& t = e->typeName();
    if (t == kCell)
        return Container::Cell;
    if (t == kDiv)
        return Container::Div;
    if (t == kBody)
        return Container::Body;
    return Container::None;
}

const QString& CellTypeText(Container kind)
{
    static const QString td = QStringLiteral("TD"), div = QStringLiteral("DIV"), body = QStringLiteral("BODY"),
                         other = QStringLiteral("OTHER");
    switch (kind) {
    case Container::Cell: return td;
    case Container::Div: return div;
    case Container::Body: return body;
    case Container::None: break;
    }
    return other;
}

// GETFontElement and IsElementAvailable(.., "B") in one pass over the
// children of a table cell.
struct FontAndBold {
    const PageNode* font = nullptr;
    bool bold = false;
};

FontAndBold FindFontAndBold(const PageNode* e)
{
    FontAndBold found;
    for (const PageNode* c : e->childNodes()) {
        const QString& t = c->typeName();
        if (!found.font && t == kFont)
            found.font = c;
        if (!found.bold && ((t == kPhrase && c->tagName() == QLatin1String("B")) || t == QLatin1String("B")))
            found.bold = true;
        if (found.font && found.bold)
            break;
    }
    return found;
}

} // namespace

bool IsParentNode(const PageNode* e) { return e && ContainerOf(e) != Container::None; }

QString GetCellType(const PageNode* e) { return CellTypeText(e ? ContainerOf(e) : Container::None); }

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
    Container kind = Container::None;
    while (c && (kind = ContainerOf(c)) == Container::None)
        c = c->parentNode();
    if (!c)
        return;
    const PageDocument* doc = c->ownerDocument();
    cell.BreakText = LazyInnerHtml::of(c);
    // 2.-5. Type and box.
    LookParts look(cell.look()); // the fields the steps below leave keep their texts
    look.Celltype = &CellTypeText(kind);
    cell.divleft = CentreText(c->offsetWidth(), AddUpAllFrameLefts(c));
    cell.divtop = CentreText(c->offsetHeight(), AddUpAllFrametops(c));
    cell.divwidth = BoxText::whole(c->offsetWidth());
    cell.divheight = BoxText::whole(c->offsetHeight());
    // 6. The page.
    look.url = &doc->url();
    look.Title = &doc->title();

    const PageInlineStyle& st = c->style();
    const QString& background = UTrimEquals(st.backgroundColor, QLatin1StringView("TRANSPARENT"))
        ? doc->bgColor()
        : st.backgroundColor;
    QString fontFace, fontSize, bg, sizeText;
    // A colour the cell had before this walk stays its original.
    const auto keepOriginals = [&](const QString& bgColor) {
        if (look.OriginalFgColor->isEmpty())
            look.OriginalFgColor = &doc->fgColor();
        if (look.OriginalBgColor->isEmpty())
            look.OriginalBgColor = &bgColor;
    };
    // The look the container's own style gives (a DIV's, or a cell's
    // without a colour of its own).
    const auto styledLook = [&] {
        look.BGColor = &background;
        keepOriginals(doc->bgColor());
        look.divFontFamily = &st.fontFamily;
        look.FontFace = &st.fontFamily;
        sizeText = SizeText(st.fontSize);
        look.FontSize = &sizeText;
        look.Align = &st.textAlign;
    };
    if (kind == Container::Div) {
        look.FGColor = &st.color;
        styledLook();
        cell.Bold = UTrimEquals(st.fontWeight, QLatin1StringView("BOLD"));
    } else if (kind == Container::Cell) {
        const FontAndBold fontAndBold = FindFontAndBold(c);
        if (const PageNode* font = fontAndBold.font) {
            fontFace = font->getAttribute(QStringLiteral("face"));
            fontSize = font->getAttribute(QStringLiteral("size"));
            look.FontFace = &fontFace;
            look.FontSize = &fontSize;
        }
        if (fontAndBold.bold)
            cell.Bold = true;
        bg = c->bgColor();
        if (!bg.isEmpty()) {
            look.BGColor = UTrimEquals(bg, QLatin1StringView("TRANSPARENT")) ? &doc->bgColor() : &bg;
            keepOriginals(bg);
        } else {
            styledLook();
        }
    } else if (kind == Container::Body) {
        look.BGColor = &doc->bgColor();
        cell.Direction = 4;
        look.FGColor = &doc->fgColor();
    }
    cell.setLook(Looks().share(look, doc));
}

} // namespace ff
