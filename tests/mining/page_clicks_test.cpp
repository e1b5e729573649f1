// Highlighting found prompts in the page document, the mouse-over, and the
// clicks of capture mode reaching the prompt definition dialog, on a page
// built in code.
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "common/clock.h"
#include "mining/direction_codes.h"
#include "mining/mining_host.h"
#include "mining/page_clicks.h"
#include "mining/page_highlighting.h"
#include "mining/pass_globals.h"
#include "mining/prompt_dialog.h"
#include "mining/target_binding.h"
#include "mining/fake_prompt_dialog.h"
#include "mining/synthetic_page.h"
#include "platform/browser/current_page.h"
#include "support/scripted_dialogs.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::FakePromptDialog;

class PageClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetPassAndPageGlobals();
        gColors = {QStringLiteral("Red"), QStringLiteral("Dotted"), QStringLiteral("FFFFFF"),
                   QStringLiteral("Blue"), QStringLiteral("Dashed"), QStringLiteral("FFFFFF")};

        doc = std::make_shared<PageDocument>();
        PageNode* html = doc->addElement(nullptr, "html");
        PageNode* body = doc->addElement(html, "body");
        PageNode* table = doc->addElement(body, "table");
        PageNode* tr = doc->addElement(table, "tr");
        price = doc->addElement(tr, "td");
        doc->addText(price, "Price:");
        value = doc->addElement(tr, "td");
        doc->addText(value, "$100");
        PageNode* beds = doc->addElement(tr, "td");
        bold = doc->addElement(beds, "b");
        doc->addText(bold, "Beds:");
        blankBold = doc->addElement(beds, "b");
        doc->addText(blankBold, "   ");
        image = doc->addElement(body, "img");
        doc->finish();
        for (PageNode* e : doc->all())
            doc->setId(e, e->uniqueID().toUpper());
        doc->takePendingChanges();
        CurrentPage().doc = doc;

        WebCells& cells = *gWebCells;
        priceCell = test::AddWebCell(cells, key(price), 100, 100, QStringLiteral("Price:"));
        valueCell = test::AddWebCell(cells, key(value), 200, 100, QStringLiteral("$100"), QStringLiteral("B"));
        bedsCell = test::AddWebCell(cells, key(bold), 300, 100, QStringLiteral("Beds:"));
        test::AddWebCell(cells, key(blankBold), 300, 100, QStringLiteral("   "));
    }
    void TearDown() override
    {
        ResetClickGlobals();
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
    static QString key(const PageNode* e) { return e->uniqueID().toUpper(); }

    std::shared_ptr<PageDocument> doc;
    PageNode *price, *value, *bold, *blankBold, *image;
    std::shared_ptr<webcell> priceCell, valueCell, bedsCell;
    MiningHost host;
    MiningHostScope installedHost{host};
    FakePromptDialog dialog;
    PromptDialogScope installedDialog{dialog};
    test::ScriptedDialogs boxes;
};

TEST_F(PageClicks, PromptAndDefaultValueAreOutlinedInTheirColours)
{
    auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    auto target = prompt->datacells()->Add(QStringLiteral("SALEPRICE"));
    target->Default = true;
    target->Direction = direction::EAST;

    ColorPromptCell(priceCell, prompt);
    EXPECT_EQ(price->style().value(QStringLiteral("outlineStyle")), QStringLiteral("Dotted"));
    EXPECT_EQ(price->style().value(QStringLiteral("backgroundColor")), QStringLiteral("#ff0000"));
    EXPECT_EQ(price->style().value(QStringLiteral("color")), QStringLiteral("#ffffff"));
    EXPECT_EQ(value->style().value(QStringLiteral("outlineStyle")), QStringLiteral("Dashed"));
    EXPECT_EQ(value->style().value(QStringLiteral("outlineColor")), QStringLiteral("#0000ff"));
    EXPECT_TRUE(value->style().borderStyle.isEmpty()); // the geometry does not move
    // The live page gets colours it can use: bare hexadecimal gains its "#".
    bool sawHash = false;
    for (const QJsonValue& change : doc->takePendingChanges())
        sawHash |= change.toArray().last().toString() == QLatin1String("#FFFFFF");
    EXPECT_TRUE(sawHash);

    // A SAMECELL prompt, and a cell whose id names no element, change nothing.
    prompt->Direction = direction::SAMECELL;
    ColorPromptCell(bedsCell, prompt);
    auto loose = std::make_shared<webcell>();
    loose->id = QStringLiteral("NOWHERE");
    prompt->Direction = direction::EAST;
    ColorPromptCell(loose, prompt);
    EXPECT_FALSE(doc->hasPendingChanges());
}

TEST_F(PageClicks, MouseOverRecordsAndNormalisesTheId)
{
    doc->setId(image, QStringLiteral(" ms__id7"));
    gdoc_onmouseover(image);
    EXPECT_EQ(host.caption(QStringLiteral("lblid")), QStringLiteral(" ms__id7"));
    EXPECT_EQ(host.caption(QStringLiteral("lbluniqueid")), image->uniqueID());
    EXPECT_EQ(image->id(), QStringLiteral("MS__ID7"));
}

TEST_F(PageClicks, ClickOnATableCellOpensTheDialogForItsCell)
{
    EXPECT_FALSE(gdoc_onclick(price)); // capture mode off
    EXPECT_TRUE(dialog.cells.empty());

    gCaptureMode = true;
    FixedClock now(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)));
    dialog.answer = kPromptDialogOk;
    EXPECT_FALSE(gdoc_onclick(price));
    ASSERT_EQ(dialog.cells.size(), 1u);
    EXPECT_EQ(dialog.cells[0], priceCell);
    EXPECT_EQ(QString(dialog.prompts[0]->Name), QStringLiteral("PRICE"));
    EXPECT_EQ(host.caption(QStringLiteral("lblMyWebCellId")), key(price));
    EXPECT_EQ(gPromptDialogResult, kPromptDialogOk);
    EXPECT_EQ(gPromptCells->Item(QStringLiteral("PRICE")), dialog.prompts[0]);
    EXPECT_EQ(price->style().value(QStringLiteral("outlineStyle")), QStringLiteral("Dotted"));

    gdoc_onclick(value); // the same second as the end of the last click: ignored
    EXPECT_EQ(dialog.cells.size(), 1u);
    FixedClock later(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 1)));
    gdoc_onclick(value);
    ASSERT_EQ(dialog.cells.size(), 2u);
    EXPECT_EQ(dialog.cells[1], valueCell);

    FixedClock evenLater(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 5)));
    gdoc_onclick(image); // not a kind that defines prompts
    EXPECT_EQ(dialog.cells.size(), 2u);
}

TEST_F(PageClicks, ClickOnAPhraseAddsThePromptBeforeTheDialog)
{
    gCaptureMode = true;
    dialog.answer = kPromptDialogDelete;
    gdoc_onclick(blankBold); // only blanks: no dialog
    EXPECT_TRUE(dialog.cells.empty());

    gClickDoneTime.clear();
    gdoc_onclick(bold);
    ASSERT_EQ(dialog.cells.size(), 1u);
    EXPECT_EQ(dialog.cells[0], bedsCell);
    EXPECT_EQ(QString(dialog.prompts[0]->Name), QStringLiteral("BEDS"));
    // The label keeps its text, in the web cell and the new prompt, so the
    // prompt matches the page again.
    EXPECT_EQ(bedsCell->Data, QStringLiteral("Beds:"));
    EXPECT_EQ(dialog.prompts[0]->Data, QStringLiteral("Beds:"));
    EXPECT_EQ(host.caption(QStringLiteral("lblWebCellId")), key(bold));
    EXPECT_EQ(gPromptDialogResult, kPromptDialogDelete);
    EXPECT_FALSE(gPromptCells->Item(QStringLiteral("BEDS"))); // deleted by the dialog
    EXPECT_EQ(gDataProfiles->Count(), 1); // the first data style is taken without asking
}

// A prompt made from a clicked label is named by the label on one line, by
// either road a click takes, also where the page shows the label
// preformatted; the prompt keeps the label's text to match it by.
TEST_F(PageClicks, APromptFromAMultiLineLabelIsNamedOnOneLine)
{
    struct Case {
        bool phrase; // the label in a bold element (else a table cell)
        const char* label;
        const char* name;
    };
    const Case cases[] = {
        {false, "Construction\n      year", "CONSTRUCTIONYEAR"},
        {false, "Year\r\n\tBuilt:", "YEARBUILT"},
        {true, "Construction\n      year", "CONSTRUCTIONYEAR"},
        {true, "Living\n  area", "LIVINGAREA"},
    };
    gCaptureMode = true;
    dialog.answer = kPromptDialogOk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ResetCellGlobals();
        const auto cell =
            test::AddWebCell(*gWebCells, key(c.phrase ? bold : price), 100, 100, QString::fromLatin1(c.label));
        dialog.prompts.clear();
        gClickDoneTime.clear();
        gdoc_onclick(c.phrase ? bold : price);
        ASSERT_EQ(dialog.prompts.size(), 1u);
        EXPECT_EQ(QString(dialog.prompts[0]->Name), QLatin1String(c.name));
        EXPECT_EQ(dialog.prompts[0]->Data, cell->Data);
        EXPECT_TRUE(gPromptCells->Item(QLatin1String(c.name)));
    }
}

TEST_F(PageClicks, KeyOfElementTable)
{
    const QString known = key(price);
    struct { QString first, second, expected; } cases[] = {
        {"", "", ""},
        {"", known, known},
        {"  ", "  ", ""},
        {"", "UNKNOWN", "UNKNOWN"},
        {known, "UNKNOWN", known},
        {"UNKNOWN", known, known},
        {"UNKNOWN", "OTHER", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebCellKeyOfElement(c.first, c.second), c.expected) << c.first.toStdString() << "|"
                                                                       << c.second.toStdString();
}

} // namespace
} // namespace ff
