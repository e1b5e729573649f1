/*
 * Maps an element's tag name to the type name that layouts and the page tree keep, using a table
 * built once on the first call. Many tags share one name, as with the phrase, block, header and
 * table-section groups. Any tag not listed gets HTMLUNKNOWNELEMENT.
 */
#include "platform/browser/page_type_names.h"

#include <QHash>

namespace ff {

QString ElementTypeName(const QString& tagName)
{
    // The immediately invoked lambda fills the table. C++ runs a function-local static's
    // initialiser only once, so every later call only looks up.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        // Keys go in as upper-case Latin-1 text, to match the upper-cased lookup below.
        auto add = [&h](std::initializer_list<const char*> tags, const char* name) {
            for (const char* t : tags)
                h.insert(QString::fromLatin1(t), QString::fromLatin1(name));
        };
        add({"HTML"}, "HTMLHTMLELEMENT");
        add({"HEAD"}, "HTMLHEADELEMENT");
        add({"TITLE"}, "HTMLTITLEELEMENT");
        add({"META"}, "HTMLMETAELEMENT");
        add({"LINK"}, "HTMLLINKELEMENT");
        add({"BASE"}, "HTMLBASEELEMENT");
        add({"STYLE"}, "HTMLSTYLEELEMENT");
        add({"SCRIPT"}, "HTMLSCRIPTELEMENT");
        // NOSCRIPT shares HTMLNOSHOWELEMENT with NOBR further down.
        add({"NOSCRIPT"}, "HTMLNOSHOWELEMENT");
        add({"BODY"}, "HTMLBODY");
        add({"FRAMESET"}, "HTMLFRAMESETSITE");
        add({"FRAME"}, "HTMLFRAMEELEMENT");
        add({"IFRAME"}, "HTMLIFRAME");
        add({"DIV"}, "HTMLDIVELEMENT");
        add({"SPAN"}, "HTMLSPANELEMENT");
        add({"P"}, "HTMLPARAELEMENT");
        add({"FONT"}, "HTMLFONTELEMENT");
        add({"A"}, "HTMLANCHORELEMENT");
        // All of these inline tags give the same name, so a layout cannot tell B from EM by type.
        add({"B", "I", "U", "S", "STRIKE", "STRONG", "EM", "CODE", "SUB", "SUP", "SMALL", "BIG",
             "TT", "CITE", "DFN", "KBD", "SAMP", "VAR", "ABBR", "ACRONYM", "Q", "INS", "DEL",
             "MARK"},
            "HTMLPHRASEELEMENT");
        add({"BLOCKQUOTE", "PRE", "LISTING", "XMP", "ADDRESS", "CENTER"}, "HTMLBLOCKELEMENT");
        add({"H1", "H2", "H3", "H4", "H5", "H6"}, "HTMLHEADERELEMENT");
        add({"BR"}, "HTMLBRELEMENT");
        add({"HR"}, "HTMLHRELEMENT");
        add({"IMG"}, "HTMLIMG");
        add({"TABLE"}, "HTMLTABLE");
        add({"TR"}, "HTMLTABLEROW");
        add({"TD", "TH"}, "HTMLTABLECELL");
        // The three row-group tags share one name, just as TD and TH do above.
        add({"THEAD", "TBODY", "TFOOT"}, "HTMLTABLESECTION");
        add({"CAPTION"}, "HTMLTABLECAPTION");
        add({"COL", "COLGROUP"}, "HTMLTABLECOL");
        add({"UL"}, "HTMLULISTELEMENT");
        add({"OL"}, "HTMLOLISTELEMENT");
        add({"LI"}, "HTMLLIELEMENT");
        add({"DL"}, "HTMLDLISTELEMENT");
        add({"DT"}, "HTMLDTELEMENT");
        add({"DD"}, "HTMLDDELEMENT");
        add({"FORM"}, "HTMLFORMELEMENT");
        add({"INPUT"}, "HTMLINPUTELEMENT");
        add({"SELECT"}, "HTMLSELECTELEMENT");
        add({"OPTION"}, "HTMLOPTIONELEMENT");
        add({"TEXTAREA"}, "HTMLTEXTAREAELEMENT");
        add({"BUTTON"}, "HTMLBUTTONELEMENT");
        add({"LABEL"}, "HTMLLABELELEMENT");
        add({"FIELDSET"}, "HTMLFIELDSETELEMENT");
        add({"LEGEND"}, "HTMLLEGENDELEMENT");
        add({"MAP"}, "HTMLMAPELEMENT");
        add({"AREA"}, "HTMLAREAELEMENT");
        add({"OBJECT"}, "HTMLOBJECTELEMENT");
        add({"EMBED"}, "HTMLEMBED");
        add({"PARAM"}, "HTMLPARAMELEMENT");
        add({"NOBR"}, "HTMLNOSHOWELEMENT");
        // The sectioning tags share one generic name, so they do not fall to the unknown name.
        add({"ARTICLE", "SECTION", "NAV", "ASIDE", "HEADER", "FOOTER", "MAIN", "FIGURE",
             "FIGCAPTION", "DETAILS", "SUMMARY"},
            "HTMLGENERICELEMENT");
        return h;
    }();
    // Trimming and upper-casing let any case and surrounding blanks match. For example, " td " and
    // "TD" both give HTMLTABLECELL. An empty or blank tag finds no entry and gets the unknown
    // name.
    const QString upper = tagName.trimmed().toUpper();
    return names.value(upper, QStringLiteral("HTMLUNKNOWNELEMENT"));
}

} // namespace ff
