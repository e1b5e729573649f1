/*
 * Reads single style values from a sample layout page's object model. Each public reader names a
 * procedure, a key kind (tag name or id), the word to match and a Member. ReadFirst or
 * ReadParentColor walks doc->all() in order, stops at the first match and hands that element to
 * ReadMember. ReadMember checks HasMember before reading an attribute or the node's bgColor(). The
 * read runs inside the ProcScope's step, so a member the element lacks reaches the shared handler
 * under the reader's name.
 */
#include "settings/page_style_readers.h"

#include "common/error_handling.h"
#include "common/text_utils.h"
#include "platform/browser/page_document.h"

#include <QSet>

namespace ff {

namespace {

// The members the readers ask for; each maps to one attribute in ReadMember, except BGColor, which
// is read through bgColor().
enum class Member { CellSpacing, CellPadding, BorderColor, Border, BGColor, Align, Size, Face };

// The elements that carry each member in the page's object model; reading
// it from another element fails as the page's own "no such member" does.
bool HasMember(const PageNode& e, Member member)
{
    // The sets are compared case-sensitively against tagName().
    static const QSet<QString> bgColor = {QStringLiteral("BODY"), QStringLiteral("TABLE"),
                                          QStringLiteral("TR"), QStringLiteral("TD"),
                                          QStringLiteral("TH"), QStringLiteral("MARQUEE")};
    static const QSet<QString> align = {
        QStringLiteral("DIV"),     QStringLiteral("P"),        QStringLiteral("H1"),
        QStringLiteral("H2"),      QStringLiteral("H3"),       QStringLiteral("H4"),
        QStringLiteral("H5"),      QStringLiteral("H6"),       QStringLiteral("TABLE"),
        QStringLiteral("TR"),      QStringLiteral("TD"),       QStringLiteral("TH"),
        QStringLiteral("THEAD"),   QStringLiteral("TBODY"),    QStringLiteral("TFOOT"),
        QStringLiteral("COL"),     QStringLiteral("COLGROUP"), QStringLiteral("CAPTION"),
        QStringLiteral("IMG"),     QStringLiteral("INPUT"),    QStringLiteral("HR"),
        QStringLiteral("IFRAME"),  QStringLiteral("OBJECT"),   QStringLiteral("APPLET"),
        QStringLiteral("EMBED"),   QStringLiteral("LEGEND")};
    const QString& tag = e.tagName();
    // Example: a TD asked for Border gives false, since only TABLE has it, while a TD asked for
    // BorderColor gives true.
    switch (member) {
    case Member::CellSpacing:
    case Member::CellPadding:
    case Member::Border:
        return tag == u"TABLE";
    case Member::BorderColor:
        return tag == u"TABLE" || tag == u"TR" || tag == u"TD" || tag == u"TH";
    case Member::BGColor:
        return bgColor.contains(tag);
    case Member::Align:
        return align.contains(tag);
    case Member::Size:
        return tag == u"FONT" || tag == u"BASEFONT" || tag == u"HR" || tag == u"INPUT"
            || tag == u"SELECT";
    case Member::Face:
        return tag == u"FONT" || tag == u"BASEFONT";
    }
    // Reached only for a value outside the enumerators; it keeps every path returning.
    return false;
}

QString ReadMember(const PageNode& e, Member member)
{
    // Raised before any read, so an element lacking the member yields no attribute text.
    if (!HasMember(e, member))
        RaiseError(err::NotSupported);
    switch (member) {
    case Member::CellSpacing: return e.getAttribute(QStringLiteral("cellspacing"));
    case Member::CellPadding: return e.getAttribute(QStringLiteral("cellpadding"));
    case Member::BorderColor: return e.getAttribute(QStringLiteral("bordercolor"));
    case Member::Border: return e.getAttribute(QStringLiteral("border"));
    case Member::BGColor: return e.bgColor();
    case Member::Align: return e.getAttribute(QStringLiteral("align"));
    case Member::Size: return e.getAttribute(QStringLiteral("size"));
    case Member::Face: return e.getAttribute(QStringLiteral("face"));
    }
    return {};
}

enum class KeyOf { TagName, Id };

// The member of the first element whose key is `word`; "" when none is.
QString ReadFirst(const char* procName, const PageDocument* doc, KeyOf keyOf, const char* word,
                  Member member)
{
    ProcScope scope(procName);
    QString found;
    if (!doc)
        return found; // no document: nothing to read, no message
    const QString wanted = QLatin1String(word);
    for (const PageNode* e : doc->all()) {
        // The key passes through UTrim before the comparison; `word` is compared as given.
        if (UTrim(keyOf == KeyOf::TagName ? e->tagName() : e->id()) != wanted)
            continue;
        // Only the first match is read: the function returns after it with whatever the step left
        // in `found`, so a later element with the same key is never tried.
        scope.step([&] { found = ReadMember(*e, member); });
        return found;
    }
    return found;
}

// The background of the element holding the first FONT element whose
// parent's id is `word`.
QString ReadParentColor(const char* procName, const PageDocument* doc, const char* word)
{
    ProcScope scope(procName);
    QString found;
    if (!doc)
        return found;
    const QString wanted = QLatin1String(word);
    for (const PageNode* e : doc->all()) {
        if (UTrim(e->tagName()) != u"FONT")
            continue;
        const PageNode* parent = e->parentNode();
        // A FONT at the top of the tree, under a non-element node, or under an element with
        // another id is skipped, and the walk goes on.
        if (!parent || !parent->isElement() || UTrim(parent->id()) != wanted)
            continue;
        // The parent is read, not the FONT, so its tag must be in the BGColor set: a TD parent
        // gives its colour, while a DIV parent raises NotSupported.
        scope.step([&] { found = ReadMember(*parent, Member::BGColor); });
        return found;
    }
    return found;
}

} // namespace

// The first four readers key on the tag name TABLE, so they read the first table on the page
// whatever its id.
QString HtmlGetCellSpacing(const PageDocument* doc)
{
    return ReadFirst("HtmlGetCellSpacing", doc, KeyOf::TagName, "TABLE", Member::CellSpacing);
}
QString HtmlGetCellPadding(const PageDocument* doc)
{
    return ReadFirst("HtmlGetCellPadding", doc, KeyOf::TagName, "TABLE", Member::CellPadding);
}
QString HtmlGetBorderColor(const PageDocument* doc)
{
    return ReadFirst("HtmlGetBorderColor", doc, KeyOf::TagName, "TABLE", Member::BorderColor);
}
QString HtmlGetBorder(const PageDocument* doc)
{
    return ReadFirst("HtmlGetBorder", doc, KeyOf::TagName, "TABLE", Member::Border);
}
// From here most keys are ids; an element with id PROMPTHEADER whose tag is outside the BGColor
// set raises NotSupported.
QString HtmlGetHeaderPromptColor(const PageDocument* doc)
{
    return ReadFirst("HtmlGetHeaderPromptColor", doc, KeyOf::Id, "PROMPTHEADER", Member::BGColor);
}
QString HtmlGetTitleColor(const PageDocument* doc)
{
    return ReadFirst("HtmlGetTitleColor", doc, KeyOf::Id, "TITLE", Member::BGColor);
}
QString HtmlGetDataColor(const PageDocument* doc)
{
    return ReadParentColor("HtmlGetDataColor", doc, "DATA");
}
QString HtmlGetHeaderDataColor(const PageDocument* doc)
{
    return ReadFirst("HtmlGetHeaderDataColor", doc, KeyOf::Id, "DATAHEADER", Member::BGColor);
}
QString HtmlGetHeaderPromptAlign(const PageDocument* doc)
{
    return ReadFirst("HtmlGetHeaderPromptAlign", doc, KeyOf::Id, "PROMPTHEADER", Member::Align);
}
// Reads the first FONT element of the whole page, not the one inside the prompt or data element.
QString HtmlGetFontSize(const PageDocument* doc)
{
    return ReadFirst("HtmlGetFontSize", doc, KeyOf::TagName, "FONT", Member::Size);
}
QString HTMLGETFONTFACE(const PageDocument* doc)
{
    return ReadFirst("HTMLGETFONTFACE", doc, KeyOf::TagName, "FONT", Member::Face);
}
QString HTMLSETPROMPTCOLOR(const PageDocument* doc)
{
    return ReadParentColor("HTMLSETPROMPTCOLOR", doc, "PROMPT");
}
QString HtmlGetHeaderDataAlign(const PageDocument* doc)
{
    return ReadFirst("HtmlGetHeaderDataAlign", doc, KeyOf::Id, "DATAHEADER", Member::Align);
}
QString HtmlGetDataAlign(const PageDocument* doc)
{
    return ReadFirst("HtmlGetDataAlign", doc, KeyOf::Id, "DATA", Member::Align);
}
QString HtmlGetPromptAlign(const PageDocument* doc)
{
    return ReadFirst("HtmlGetPromptAlign", doc, KeyOf::Id, "PROMPT", Member::Align);
}
QString HtmlGetTableAlign(const PageDocument* doc)
{
    return ReadFirst("HtmlGetTableAlign", doc, KeyOf::Id, "TABLE", Member::Align);
}

} // namespace ff
