// Indented listing pages in the offscreen browser: indentation between tags
// is no web cell, so the next cell in page order and the compass directions
// land on the values.
#include "common/shown_text.h"
#include "mining/indented_pages.h"
#include "mining/page_fixture.h"
#include "mining/page_walk.h"
#include "mining/recapture.h"

namespace ff {
namespace {

using test::IndentedPages;

std::shared_ptr<datacell> Target(const std::shared_ptr<PromptCell>& prompt, std::int16_t dir)
{
    auto cell = prompt->datacells()->Add(QStringLiteral("V%1").arg(prompt->datacells()->Count() + 1));
    cell->Direction = dir;
    cell->RelationShip = relation::ANYSTYLE; // the look comes from the style sheet
    return cell;
}

TEST_F(IndentedPages, NoCellIsIndentationAndReadersFindTheValues)
{
    struct Case {
        const char* page;
        const char* label; // the label's text, white space aside
        std::int16_t direction;
        const char* value;
    };
    const Case cases[] = {
        {"label_value_table.html", "List Price:", direction::INDEX, "$349,000"},
        {"label_value_table.html", "List Price:", direction::EAST, "$349,000"},
        {"label_value_table.html", "Status:", direction::INDEX, "Active"},
        {"label_value_table.html", "Status:", direction::EAST, "Active"},
        {"label_value_table.html", "Beds:", direction::INDEX, "3"},
        {"label_value_table.html", "Year Built:", direction::EAST, "1987"},
        {"definition_list.html", "Tenure", direction::INDEX, "Freehold"},
        {"definition_list.html", "Asking price", direction::INDEX, "\u00a3285,000"},
        {"label_above_value.html", "Land size", direction::SOUTH, "650 m\u00b2"},
        {"label_above_value.html", "Price guide", direction::SOUTH, "$1,150,000"},
        {"label_above_value.html", "Bedrooms", direction::INDEX, "4"},
        {"flex_rows.html", "Erf Size", direction::EAST, "1\u00a0200 m\u00b2"},
        {"flex_rows.html", "Rates and Taxes", direction::EAST, "R 1 850"},
        {"flex_rows.html", "Pets Allowed", direction::INDEX, "Yes"},
        // An icon element between a label and its value, blanks around it.
        {"icon_rows.html", "Living Area:", direction::INDEX, "2,140 sq ft"},
        {"icon_rows.html", "Lot:", direction::INDEX, "0.31 acres"},
        {"icon_rows.html", "Days on Market:", direction::INDEX, "12"},
    };
    for (const char* page : {"label_value_table.html", "definition_list.html", "label_above_value.html",
                             "flex_rows.html", "icon_rows.html"}) {
        SCOPED_TRACE(page);
        test::ResetPassGlobals();
        load(QString::fromLatin1(page));
        Capture();
        ASSERT_GT(gWebCells->Count(), 0);
        for (const auto& c : *gWebCells) {
            const QString t = c->Data;
            const bool indentation = !t.isEmpty() && t.trimmed().isEmpty() &&
                                     (t.contains(u'\n') || t.contains(u'\t'));
            EXPECT_FALSE(indentation) << QString(c->Name).toStdString();
        }

        // Each label as the page holds it (a label inside an indented cell
        // keeps its line breaks), with one target per case.
        std::vector<std::pair<const Case*, std::shared_ptr<datacell>>> targets;
        for (const Case& k : cases) {
            if (qstrcmp(k.page, page) != 0)
                continue;
            const QString label = QString::fromUtf8(k.label);
            const auto cell = cellReading(label);
            ASSERT_TRUE(cell) << k.label;
            auto prompt = gPromptCells->Item(label);
            if (!prompt) {
                prompt = gPromptCells->Add(label);
                prompt->Data = cell->Data;
            }
            targets.emplace_back(&k, Target(prompt, k.direction));
        }
        ReCapture();
        for (const auto& [k, t] : targets) {
            SCOPED_TRACE(std::string(k->label) + " " + std::to_string(k->direction));
            EXPECT_TRUE(t->found);
            EXPECT_EQ(t->Data.trimmed(), QString::fromUtf8(k->value));
        }
    }
}

// Blanks alone between two elements are no text of the page unless they
// part the words of running text.
TEST_F(IndentedPages, BlanksBetweenElementsStayOnlyInRunningText)
{
    load(QStringLiteral("icon_rows.html"));
    const std::shared_ptr<PageDocument> doc = loader->snapshot();
    const auto blanksIn = [](const PageNode* element) {
        int n = 0;
        for (const PageNode* child : element->childNodes())
            n += child->isText() && child->data().trimmed().isEmpty();
        return n;
    };
    const auto items = doc->getElementsByTagName(QStringLiteral("LI"));
    ASSERT_EQ(items.size(), 3u);
    for (const PageNode* item : items)
        EXPECT_EQ(blanksIn(item), 0) << item->textContent().toStdString();
    const auto paragraphs = doc->getElementsByTagName(QStringLiteral("P"));
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(blanksIn(paragraphs.front()), 1); // "12" and "days" stay apart
}

// A cell holds its text as the page shows it: the markup's line breaks and
// indentation are gone, and text the page shows preformatted (pre, a
// textarea, white-space from a style sheet, a rule inside @media or a style
// attribute) keeps its line breaks, also inside one that turns back to
// normal. Labels stored with the markup's line breaks, and labels shown
// preformatted, still find their cells.
TEST_F(IndentedPages, CellsHoldTheTextAsThePageShowsIt)
{
    load(QStringLiteral("preformatted_text.html"));
    Capture();
    const char* const shown[] = {
        "Address:", "27 Quarry Lane", "Year Built:", "1997",
        "Quiet street.\nNew roof 2019.",  // pre-line from a linked style sheet
        "Seller motivated.",               // normal again inside it
        "Cash\n  Conventional",           // pre-wrap from a rule inside @media
        "no FHA",                          // nowrap inside that
        "North on Main,\n  left at the mill.", "Open house\nSunday 1-3", "Call first.\n  Gate code 12",
    };
    for (const char* text : shown)
        EXPECT_TRUE(test::CellWithData(QString::fromUtf8(text))) << text;
    for (const auto& c : *gWebCells)
        EXPECT_EQ(c->Data, ShownText(c->Data, TextWhiteSpace::Pre)) << "white space at an end: " << c->Data.toStdString();
    // The page tree (the tree viewer's web cells) shows the same text.
    const auto year = test::CellWithData(QStringLiteral("1997"));
    ASSERT_TRUE(year);
    EXPECT_TRUE(CurrentPage().tree.find(year->Name)->text().endsWith(QLatin1String(" Data:1997")));

    struct Label {
        QString data; // the prompt's label as its layout holds it
        QString value;
    };
    const Label labels[] = {
        {"\n              Year\n              Built:\n            ", "1997"}, // as an older walk stored it
        {"Year Built:", "1997"},
        {"Address: ", "27 Quarry Lane"},
        {"North on Main,\n  left at the mill.", "Open house\nSunday 1-3"},
        {"Terms", "Cash\n  Conventional"},
    };
    std::vector<std::shared_ptr<datacell>> targets;
    for (const Label& l : labels) {
        auto prompt = gPromptCells->Add(QStringLiteral("P%1").arg(gPromptCells->Count() + 1));
        prompt->Data = l.data;
        targets.push_back(Target(prompt, direction::INDEX));
    }
    ReCapture();
    for (size_t i = 0; i < std::size(labels); ++i) {
        SCOPED_TRACE(labels[i].data.toStdString());
        EXPECT_TRUE(targets[i]->found);
        EXPECT_EQ(targets[i]->Data, labels[i].value);
    }
}

} // namespace
} // namespace ff
