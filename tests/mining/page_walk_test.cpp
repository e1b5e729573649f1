// The page walk on committed snapshots: cell names, page order, the page
// tree and the ids written back into the page.
#include "mining/page_walk.h"

#include "cells/cell_globals.h"
#include "common/text_utils.h"
#include "page_fixture.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_tree_ops.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ff {
namespace {

struct RecordingPage : LivePage {
    std::vector<QJsonArray> batches;
    void applyChanges(const QString& changesJson) override
    {
        batches.push_back(PageDocument::ChangesFromJson(changesJson));
    }
};

class PageWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCellGlobals();
        ResetBrowserGlobals();
        doc = test::LoadPageSnapshot("page_walk");
        ASSERT_TRUE(doc);
        // The page's own ids, read before the walk replaces them.
        for (const char* id : {"t1", "price", "mixed", "lines", "blank", "para", "outer"})
            byPageId[id] = doc->getElementById(id);
        CurrentPage().doc = doc;
        CurrentPage().live = &live;
    }
    void TearDown() override
    {
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
    QString keyOf(const char* pageId) { return UTrim(byPageId.at(pageId)->uniqueID()); }
    PageNode* child(const char* pageId, int n) { return byPageId.at(pageId)->childNodes()[size_t(n - 1)]; }
    QString keyOfChild(const char* pageId, int n) { return UTrim(child(pageId, n)->uniqueID()); }

    std::shared_ptr<PageDocument> doc;
    std::map<std::string, PageNode*> byPageId;
    RecordingPage live;
};

TEST_F(PageWalkTest, NamesFollowTheOrderOfFirstVisits)
{
    InitialDataMineHtml(doc.get());

    // The text directly in BODY gives no cell; a cell that begins with an
    // element numbers the text below it before its own later texts.
    const std::vector<std::pair<QString, QString>> expected = {
        {keyOf("price"), "Price"},
        {keyOfChild("mixed", 1), "Price"},
        {keyOfChild("mixed", 3), "note"},
        {keyOf("mixed") + "-S2", "between"}, // as shown: the blanks at its ends go
        {keyOf("lines"), "first"},
        {keyOf("lines") + "-S3", "second"},
        {keyOf("blank"), QString(QChar(0xA0))},
        {keyOfChild("para", 1), "Bold"},
        {keyOf("para") + "-S2", "after"},
        {keyOfChild("outer", 1), "in span"},
        {keyOf("outer") + "-S3", "tail"}, // the comment counts as position 2
    };
    ASSERT_EQ(gWebCells->Count(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        auto cell = gWebCells->itemnumber(i + 1);
        SCOPED_TRACE(i);
        EXPECT_EQ(QString(cell->Name), expected[size_t(i)].first);
        EXPECT_EQ(cell->id, expected[size_t(i)].first);
        EXPECT_EQ(cell->uniqueid, expected[size_t(i)].first);
        EXPECT_EQ(cell->Data, expected[size_t(i)].second);
        EXPECT_EQ(cell->Index, QString::number(i + 1));
    }
    EXPECT_FALSE(gWebCells->ItemExists(keyOf("para"))); // no cell for P itself
    EXPECT_EQ(gWebCell.peek(), gWebCells->itemnumber(11));
}

TEST_F(PageWalkTest, PageTreeNodesCarryKeysTypesAndTexts)
{
    InitialDataMineHtml(doc.get());
    const PageTree& tree = CurrentPage().tree;

    const QString bodyKey = UTrim(doc->body()->uniqueID());
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_EQ(tree.nodeAt(1)->key(), bodyKey);
    EXPECT_EQ(tree.nodeAt(1)->text(), "ROOT");
    EXPECT_EQ(tree.find(keyOf("t1"))->parent(), tree.nodeAt(1));

    const PageTreeNode* price = tree.find(keyOf("price"));
    ASSERT_TRUE(price);
    EXPECT_EQ(price->text(), "[" + keyOf("price") + "]HTMLTABLECELL Data:Price");
    EXPECT_TRUE(price->bold());

    const PageTreeNode* sub = tree.find(keyOf("lines") + "-S3");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->parent(), tree.find(keyOf("lines")));
    EXPECT_EQ(sub->text(), "[" + keyOf("lines") + "-S3]HTMLTABLECELL Data:second");
    EXPECT_TRUE(sub->bold());

    const PageTreeNode* para = tree.find(keyOf("para"));
    EXPECT_EQ(para->text(), "[" + keyOf("para") + "]HTMLPARAELEMENT");
    EXPECT_FALSE(para->bold());
    EXPECT_EQ(TreeChildKeys(&tree, keyOf("para")).keys(),
              QStringList({keyOfChild("para", 1), keyOf("para") + "-S2"}));

    // Every cell's name is the key of a tree node.
    for (const auto& c : *gWebCells)
        EXPECT_TRUE(tree.find(c->Name)) << QString(c->Name).toStdString();
}

TEST_F(PageWalkTest, EveryElementBelowBodyTakesItsKeyAsIdAndTheLivePageGetsThemOnce)
{
    const QString bodyId = doc->body()->id();
    InitialDataMineHtml(doc.get());
    for (PageNode* e : doc->body()->all())
        EXPECT_EQ(e->id(), UTrim(e->uniqueID()));
    EXPECT_EQ(doc->body()->id(), bodyId);

    for (const auto& c : *gWebCells) {
        if (c->id.contains("-S"))
            continue;
        PageNode* e = doc->getElementById(c->id);
        ASSERT_TRUE(e) << c->id.toStdString();
        EXPECT_EQ(e->childNodes()[0]->data(), c->Data);
    }

    ASSERT_EQ(live.batches.size(), 1u);
    EXPECT_EQ(live.batches[0].size(), qsizetype(doc->body()->all().size()));
    EXPECT_FALSE(doc->hasPendingChanges());
}

QStringList CellsFingerprint()
{
    QStringList out;
    for (const auto& c : *gWebCells)
        out << QString(c->Name) + "|" + c->Index + "|" + c->Data + "|" + c->BreakText + "|" + c->divleft;
    return out;
}

TEST_F(PageWalkTest, CapturingTwiceGivesTheSameCells)
{
    const auto fingerprint = CellsFingerprint;
    InitialDataMineHtml(doc.get());
    const QStringList first = fingerprint();
    const int nodes = CurrentPage().tree.count();
    gWebCells = std::make_shared<WebCells>();
    InitialDataMineHtml(doc.get());
    EXPECT_EQ(fingerprint(), first);
    EXPECT_EQ(CurrentPage().tree.count(), nodes);
}

// A second walk of the same document: an id changed since the first is
// given back its key (and only that reaches the live page), and cells
// already held are filled again in place.
TEST_F(PageWalkTest, ASecondWalkRestoresChangedIdsAndRefillsHeldCells)
{
    InitialDataMineHtml(doc.get());
    const QStringList first = CellsFingerprint();
    const int count = gWebCells->Count();
    const auto priceCell = gWebCells->Item(keyOf("price"));
    ASSERT_TRUE(priceCell);
    live.batches.clear();

    PageNode* price = byPageId.at("price");
    doc->setId(price, QStringLiteral("mine"));
    priceCell->Data = QStringLiteral("stale");
    InitialDataMineHtml(doc.get()); // into the same cells
    EXPECT_EQ(price->id(), keyOf("price"));
    ASSERT_EQ(live.batches.size(), 1u);
    EXPECT_EQ(live.batches[0].size(), 2); // "mine", then the key again
    EXPECT_EQ(CellsFingerprint(), first);
    EXPECT_EQ(gWebCells->Count(), count);
    EXPECT_EQ(gWebCells->Item(keyOf("price")), priceCell);

    // Nothing changed since: nothing more to send.
    InitialDataMineHtml(doc.get());
    EXPECT_EQ(live.batches.size(), 1u);
    EXPECT_EQ(CellsFingerprint(), first);
}

TEST_F(PageWalkTest, AFramesetGivesNoCellsAndNoTree)
{
    auto frames = test::LoadPageSnapshot("frameset");
    ASSERT_TRUE(frames);
    TreeAddNode(&CurrentPage().tree, "OLD", "STALE", "from an earlier page");
    InitialDataMineHtml(frames.get());
    EXPECT_EQ(gWebCells->Count(), 0);
    EXPECT_TRUE(CurrentPage().tree.isEmpty());
}

TEST_F(PageWalkTest, NoDocumentRaisesToTheCallerButCaptureStaysQuiet)
{
    EXPECT_THROW(InitialDataMineHtml(nullptr), AppError);
    CurrentPage().doc.reset();
    EXPECT_NO_THROW(Capture());
    EXPECT_EQ(gWebCells->Count(), 0);
}

// Walked with a stack of its own: a page nested a hundred thousand levels
// deep (a script can build one) is walked, and written back as markup,
// without running out of the thread's stack. Text at every level makes each
// level a cell (each keeping the markup below it, so that page stays
// small); the deep page has text at its leaf and its top.
TEST(PageWalkDeep, DeeplyNestedPagesWalkOnceAndNumberInnerTextFirst)
{
    const struct {
        int depth;
        bool textEveryLevel;
    } pages[] = {{200, true}, {100000, false}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.depth);
        ResetCellGlobals();
        ResetBrowserGlobals();
        // <body><div>(<div>)x(depth - 1) "leaf" ... then divs have trailing text.
        PageDocument doc;
        PageNode* html = doc.addElement(nullptr, "html");
        PageNode* body = doc.addElement(html, "body");
        PageNode* parent = body;
        std::vector<PageNode*> divs;
        for (int i = 0; i < p.depth; ++i) {
            parent = doc.addElement(parent, "div");
            divs.push_back(parent);
        }
        doc.addText(parent, "leaf");
        for (int i = p.depth - 2; i >= 0; --i)
            if (p.textEveryLevel || i == 0)
                doc.addText(divs[size_t(i)], QStringLiteral("after %1").arg(i));
        doc.finish();
        InitialDataMineHtml(&doc);
        const int cells = p.textEveryLevel ? p.depth : 2;
        ASSERT_EQ(gWebCells->Count(), cells);
        EXPECT_EQ(gWebCells->itemnumber(1)->Data, "leaf");
        EXPECT_EQ(gWebCells->itemnumber(2)->Data, QStringLiteral("after %1").arg(p.textEveryLevel ? p.depth - 2 : 0));
        EXPECT_EQ(gWebCells->itemnumber(cells)->Data, "after 0");
        EXPECT_EQ(QString(gWebCells->itemnumber(cells)->Name), UTrim(divs[0]->uniqueID()) + "-S2");

        const QString markup = body->outerHTML();
        EXPECT_TRUE(markup.startsWith(QStringLiteral("<body><div id=")));
        EXPECT_TRUE(markup.endsWith(QStringLiteral("after 0</div></body>")));
        EXPECT_EQ(markup.count(QStringLiteral("</div>")), p.depth);
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
}

} // namespace
} // namespace ff
