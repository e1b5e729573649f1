// Position and style of web cells, on a fixture page with fixed sizes:
// relations between boxes, never pixel values the engine may round.
#include "mining/cell_position_style.h"

#include "common/number_text.h"
#include "mining/page_walk.h"
#include "page_fixture.h"
#include "platform/browser/current_page.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

using test::CellWithData;

class CellPositionStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCellGlobals();
        ResetBrowserGlobals();
        doc = test::LoadPageSnapshot("page_style");
        ASSERT_TRUE(doc);
        CurrentPage().doc = doc;
        InitialDataMineHtml(doc.get());
    }
    void TearDown() override
    {
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
    static double X(const std::shared_ptr<webcell>& c) { return Val(c->divleft); }
    static double Y(const std::shared_ptr<webcell>& c) { return Val(c->divtop); }
    std::shared_ptr<webcell> cell(const char* data)
    {
        auto c = CellWithData(QString::fromUtf8(data));
        EXPECT_TRUE(c) << data;
        return c ? c : std::make_shared<webcell>();
    }
    std::shared_ptr<PageDocument> doc;
};

TEST_F(CellPositionStyleTest, ValueCellsLieRightOfOrBelowTheirLabels)
{
    auto price = cell("Price"), value = cell("$250,000"), beds = cell("Beds"), three = cell("3");
    EXPECT_GT(X(value), X(price));
    EXPECT_EQ(Y(value), Y(price)); // same row, same centre line
    EXPECT_GT(Y(three), Y(beds));
    EXPECT_EQ(X(three), X(beds));
    EXPECT_GT(Y(beds), Y(price));
    // The box is the container's: both texts of one cell share it.
    auto plain = cell("plain"), bold = cell("bold");
    EXPECT_EQ(plain->divleft, bold->divleft);
    EXPECT_EQ(plain->BreakText, "plain<b id=\"" + bold->id + "\">bold</b>");
    EXPECT_EQ(price->Celltype(), "TD");
    EXPECT_EQ(price->url(), "http://fixtures.test/page_style.html");
    EXPECT_EQ(price->Title(), "Style");
}

TEST_F(CellPositionStyleTest, DivStyleAndHalfPixelCentres)
{
    auto div = cell("DivText");
    EXPECT_EQ(div->Celltype(), "DIV");
    EXPECT_EQ(div->divwidth, "101");
    EXPECT_EQ(div->divleft, "60.5"); // 10 + 101 / 2
    EXPECT_EQ(div->divtop, "315");
    EXPECT_EQ(div->divheight, "30");
    EXPECT_TRUE(div->Bold);
    EXPECT_EQ(div->FontSize(), "12");
    EXPECT_EQ(div->FontFace(), "Arial");
    EXPECT_EQ(div->divFontFamily(), "Arial");
    EXPECT_EQ(div->FGColor(), "#ff0000");
    EXPECT_EQ(div->BGColor(), "#ffffff"); // transparent reads as the document's
    EXPECT_EQ(div->OriginalFgColor(), "#000000");
    EXPECT_EQ(div->OriginalBgColor(), "#ffffff");

    auto w700 = cell("W700");
    EXPECT_FALSE(w700->Bold); // only the word bold counts
    EXPECT_EQ(w700->FontSize(), "0");
    EXPECT_EQ(w700->BGColor(), "#00ff00");
    EXPECT_EQ(w700->divleft, "60");

    // Far down a long page the centre is still written.
    EXPECT_EQ(cell("Far")->divtop, "40005");
}

TEST_F(CellPositionStyleTest, TableCellStyleRules)
{
    auto taxes = cell("Taxes");
    EXPECT_EQ(taxes->FontFace(), "Arial");
    EXPECT_EQ(taxes->FontSize(), "2");
    EXPECT_EQ(taxes->BGColor(), "#ffcc00");
    EXPECT_EQ(taxes->OriginalBgColor(), "#ffcc00");
    EXPECT_EQ(taxes->OriginalFgColor(), "#000000");
    EXPECT_EQ(taxes->Align(), "");
    EXPECT_EQ(taxes->FGColor(), "");
    EXPECT_EQ(taxes->divFontFamily(), "");

    auto value = cell("$250,000");
    EXPECT_EQ(value->Align(), "right");
    EXPECT_EQ(value->BGColor(), "");
    EXPECT_EQ(value->FontSize(), "0");
    EXPECT_EQ(value->OriginalBgColor(), "#ffffff");

    const struct {
        const char* data;
        bool bold;
    } boldCases[] = {
        {"1,200", true},   // a B child of the cell
        {"Strong", false}, // STRONG is not B
        {"Nested", false}, // B inside FONT is not a direct child
        {"plain", true},   // every text of a cell with a B child
        {"Price", false},
    };
    for (const auto& c : boldCases)
        EXPECT_EQ(cell(c.data)->Bold, c.bold) << c.data;

    auto head = cell("Head"); // in a SPAN inside a TH
    EXPECT_EQ(head->Celltype(), "TD");
}

TEST_F(CellPositionStyleTest, TextOutsideAnyBoxBelongsToTheBody)
{
    auto para = cell("Para in body");
    EXPECT_EQ(para->Celltype(), "BODY");
    EXPECT_EQ(para->Direction, 4);
    EXPECT_EQ(para->BGColor(), "#ffffff");
    EXPECT_EQ(para->FGColor(), "#000000");
    EXPECT_EQ(para->BreakText, doc->body()->innerHTML());
    EXPECT_EQ(para->FontFace(), "");
    EXPECT_EQ(para->OriginalBgColor(), "");
    EXPECT_FALSE(para->Bold);
}

TEST(CellPositionStyle, OnlyEightOffsetParentsCountAndOriginalColoursStick)
{
    PageDocument doc;
    PageNode* html = doc.addElement(nullptr, "html");
    PageNode* body = doc.addElement(html, "body");
    PageNode* parent = body;
    std::vector<PageNode*> chain;
    for (int i = 0; i < 10; ++i) {
        parent = doc.addElement(parent, "div");
        chain.push_back(parent);
    }
    PageNode* text = doc.addText(parent, "x");
    doc.setDocumentInfo("u", "t");
    doc.setGeometry(body, 0, 0, 1000, 1000, nullptr);
    for (size_t i = 0; i < chain.size(); ++i)
        doc.setGeometry(chain[i], 10, 1, 100, 20, i ? chain[i - 1] : body);
    doc.finish();

    EXPECT_EQ(AddUpAllFrameLefts(chain.back()), 90); // itself and eight above
    EXPECT_EQ(AddUpAllFrametops(chain[1]), 2);       // the chain ends at BODY

    webcell cell, alike;
    GetParentData(cell, text);
    GetParentData(alike, text);
    EXPECT_EQ(cell.divleft, "140");
    EXPECT_EQ(cell.OriginalBgColor(), "#ffffff");
    // Cells that look alike share one record of their look; a change to one
    // of them changes that cell alone.
    EXPECT_EQ(cell.sharedLook(), alike.sharedLook());
    cell.setOriginalBgColor("#123456");
    cell.setBGColor("changed");
    EXPECT_EQ(alike.OriginalBgColor(), "#ffffff");
    EXPECT_EQ(alike.BGColor(), "");
    GetParentData(cell, text);
    EXPECT_EQ(cell.OriginalBgColor(), "#123456");
    EXPECT_EQ(cell.BGColor(), "");
    EXPECT_EQ(alike.OriginalBgColor(), "#ffffff");
}

} // namespace
} // namespace ff
