// The page walk on fixture pages in the real offscreen browser: the live
// page takes the ids, and a second capture reads the same cells.
#include "mining/page_walk.h"

#include "cells/cell_globals.h"
#include "mining/mining_host.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"

#include <QFile>
#include <gtest/gtest.h>

namespace ff {
namespace {

// One PageLoader serves the whole suite. At the end, the browser globals are reset before the
// loader is deleted, so CurrentPage().live no longer points at it.
class PageWalkBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loader = new PageLoader(QSize(1024, 768)); }
    static void TearDownTestSuite()
    {
        ResetBrowserGlobals();
        delete loader;
        loader = nullptr;
    }
    void SetUp() override
    {
        // Each test starts from empty cells and browser state. It then points CurrentPage().live
        // at the loader, so the walk writes its ids into the real page.
        ResetCellGlobals();
        ResetBrowserGlobals();
        CurrentPage().live = loader;
    }
    void TearDown() override
    {
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
    static void load(const char* page)
    {
        const QString path = QStringLiteral(FF_FIXTURES_DIR "/mining/pages/") + QLatin1String(page);
        ASSERT_TRUE(loader->loadFile(path)) << loader->lastError().toStdString();
    }
    static PageLoader* loader;

    // The browser's document, read afresh at every capture.
    struct LoaderHost final : MiningHost {
        // browserDocument takes a new snapshot on every call, so a later capture sees the ids the
        // earlier one wrote.
        std::shared_ptr<PageDocument> browserDocument() override { return loader->snapshot(); }
    } host;
    // host is declared before installedHost, so it is built first and destroyed last, outliving
    // the scope that installs it.
    MiningHostScope installedHost{host};
};
PageLoader* PageWalkBrowserTest::loader = nullptr;

TEST_F(PageWalkBrowserTest, LivePageFindsEachFirstTextCellByItsId)
{
    load("page_walk.html");
    Capture();
    ASSERT_EQ(gWebCells->Count(), 11);
    int checked = 0;
    for (const auto& c : *gWebCells) {
        // Cells named with -S are later texts of an element, not its first child, so they cannot
        // be checked through firstChild.
        if (c->id.contains("-S"))
            continue;
        // The script runs in the page's main world, finds the element by the cell's id and returns
        // its first child's text. A match with Data shows the live page took the id.
        const QVariant first = loader->runScript(
            QStringLiteral("(function(){var e=document.getElementById('%1');"
                           "return e && e.firstChild ? e.firstChild.data : null;})()")
                .arg(c->id),
            QWebEngineScript::MainWorld);
        EXPECT_EQ(first.toString(), c->Data) << c->id.toStdString();
        ++checked;
    }
    // Of the 11 cells, 7 are first-text cells.
    EXPECT_EQ(checked, 7);
}

TEST_F(PageWalkBrowserTest, PriceNoteOrderAndSubNamesInTheRealEngine)
{
    load("page_walk.html");
    Capture();
    QStringList data;
    for (const auto& c : *gWebCells)
        data << c->Data;
    // Each text as the page shows it: the blanks at its ends go.
    EXPECT_EQ(data, QStringList({"Price", "Price", "note", "between", "first", "second",
                                 QString(QChar(0xA0)), "Bold", "after", "in span", "tail"}));
    // itemnumber is one-based: cell 6 ("second") is expected to end in -S3, and cell 4 ("between")
    // in -S2.
    EXPECT_TRUE(QString(gWebCells->itemnumber(6)->Name).endsWith("-S3"));
    EXPECT_TRUE(QString(gWebCells->itemnumber(4)->Name).endsWith("-S2"));
}

TEST_F(PageWalkBrowserTest, CapturingTwiceGivesTheSameNamesAndNumbers)
{
    load("page_style.html");
    Capture();
    QStringList first;
    for (const auto& c : *gWebCells)
        first << QString(c->Name) + "|" + c->Index + "|" + c->Data + "|" + c->divleft + "|" + c->divtop;
    ASSERT_FALSE(first.isEmpty());
    Capture(); // a fresh snapshot of the same, now re-labelled, document
    QStringList second;
    for (const auto& c : *gWebCells)
        second << QString(c->Name) + "|" + c->Index + "|" + c->Data + "|" + c->divleft + "|" + c->divtop;
    EXPECT_EQ(second, first);
}

TEST_F(PageWalkBrowserTest, AFramesetGivesNoCells)
{
    load("frameset.html");
    Capture();
    EXPECT_EQ(gWebCells->Count(), 0);
    // A frameset page leaves both the cell list and the page tree empty.
    EXPECT_TRUE(CurrentPage().tree.isEmpty());
}

} // namespace
} // namespace ff
