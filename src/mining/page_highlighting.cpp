/*
 * Writes highlight styles into the current page document: ColorPromptCell paints a prompt cell's
 * element, then finds its value cell through WebCellByDirection and paints that element too, while
 * gdoc_onmouseover puts the hovered element's ids in two labels and rewrites an id that UTrim
 * changes. Colours pass through HighlightColor, so bare hex digits gain a "#".
 */
#include "mining/page_highlighting.h"

#include "common/text_utils.h"
#include "mining/direction_codes.h"
#include "mining/mining_host.h"
#include "mining/neighbour_search.h"
#include "mining/target_binding.h"
#include "platform/browser/current_page.h"

#include <QRegularExpression>

namespace ff {

namespace {

// An element that exists and carries an id.
bool CellExists(const PageNode* element)
{
    return element && !TrimBlanks(element->id()).isEmpty();
}

// The outline and the background take the same colour, so `colour` sets both and only the font
// colour is separate.
void Paint(PageDocument& doc, PageNode* element, const QString& style, const QString& colour,
           const QString& fontColour)
{
    doc.setStyle(element, QStringLiteral("outlineStyle"), style);
    doc.setStyle(element, QStringLiteral("outlineColor"), HighlightColor(colour));
    doc.setStyle(element, QStringLiteral("color"), HighlightColor(fontColour));
    doc.setStyle(element, QStringLiteral("backgroundColor"), HighlightColor(colour));
}

} // namespace

QString HighlightColor(const QString& colour)
{
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    const QString c = colour.trimmed();
    // Example: " 0F0" trims to "0F0" and becomes "#0F0"; "red" and "#FFF" fail the pattern and
    // come back trimmed as they are.
    return hex.match(c).hasMatch() ? QLatin1Char('#') + c : c;
}

void ColorPromptCell(const std::shared_ptr<webcell>& cell, const std::shared_ptr<PromptCell>& prompt)
{
    if (!cell || !prompt || TrimBlanks(cell->id).isEmpty())
        return;
    const std::shared_ptr<PageDocument> doc = CurrentPage().doc;
    if (!doc)
        return;
    PageNode* element = doc->getElementById(cell->id);
    // A SAMECELL prompt gets no paint at all, not even on its own element.
    if (!CellExists(element) || prompt->Direction == direction::SAMECELL)
        return;
    Paint(*doc, element, gColors.PromptStyle, gColors.PromptColor, gColors.PromptFontColor);

    const std::int16_t d = PromptDefaultDirection(*prompt);
    const std::shared_ptr<webcell> value = WebCellByDirection(*gWebCells, cell, d, relation::DIFFERENTSTYLE);
    if (!value)
        return;
    PageNode* valueElement = doc->getElementById(value->id);
    if (!valueElement)
        return;
    Paint(*doc, valueElement, gColors.DataStyle, gColors.DataColor, gColors.DataFontColor);
    // Reached only when a value element was painted, so an unpainted value element means no yield.
    CurrentMiningHost().yieldEvents(1);
}

void gdoc_onmouseover(PageNode* element)
{
    if (!element)
        return;
    MiningHost& host = CurrentMiningHost();
    host.setCaption(QStringLiteral("lblid"), element->id());
    host.setCaption(QStringLiteral("lbluniqueid"), element->uniqueID());
    // The id is written back only when UTrim changes it, so an id already in normal form adds no
    // change to the document.
    const QString normal = UTrim(element->id());
    if (normal != element->id())
        if (PageDocument* doc = element->ownerDocument())
            doc->setId(element, normal);
}

} // namespace ff
