// The browser stand-in end to end: a real page in the offscreen engine,
// snapshotted into a PageDocument, changed, and the changes seen live.
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace ff {
namespace {

const char* kPage = R"(<!DOCTYPE html>
<html><head><title>Listing 12</title></head>
<body style="margin:0">
<table id="facts" style="border-collapse:collapse" cellspacing="0" cellpadding="0">
 <tr><td id="Lbl" width="100" bgcolor="red">Price</td><td width="120"><b>$250,000</b></td></tr>
 <tr><td bgcolor="ff8800">Taxes</td><td><font face="Arial" size="2">1,200</font></td></tr>
</table>
<div id="d1" style="position:absolute; left:10px; top:200px; width:101px; height:40px;
     color:#FF0000; background-color:rgb(0, 128, 0); font-weight:bold; font-size:12pt;
     text-align:center">Beds<!-- note -->3</div>
</body></html>)";

class PageLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loader = new PageLoader(QSize(800, 600)); }
    static void TearDownTestSuite()
    {
        delete loader;
        loader = nullptr;
    }
    static PageLoader* loader;
};
PageLoader* PageLoaderTest::loader = nullptr;

TEST_F(PageLoaderTest, SnapshotHoldsTheDocumentInTheOldControlsTerms)
{
    ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(kPage))) << loader->lastError().toStdString();
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc) << loader->lastError().toStdString();

    EXPECT_EQ(doc->title(), "Listing 12");
    EXPECT_EQ(doc->bgColor(), "#ffffff");
    EXPECT_EQ(doc->fgColor(), "#000000");
    ASSERT_TRUE(doc->body());
    EXPECT_EQ(doc->body()->typeName(), "HTMLBODY");

    PageNode* lbl = doc->getElementById("lbl"); // without case
    ASSERT_TRUE(lbl);
    EXPECT_EQ(lbl->tagName(), "TD");
    EXPECT_EQ(lbl->typeName(), "HTMLTABLECELL");
    EXPECT_EQ(lbl->bgColor(), "#ff0000");
    EXPECT_TRUE(lbl->uniqueID().startsWith("ms__id"));
    ASSERT_EQ(lbl->childNodes().size(), 1u);
    EXPECT_EQ(lbl->childNodes()[0]->typeName(), "DISPHTMLDOMTEXTNODE");
    EXPECT_EQ(lbl->childNodes()[0]->data(), "Price");
    EXPECT_EQ(lbl->offsetWidth(), 100);
    EXPECT_EQ(lbl->parentElement()->typeName(), "HTMLTABLEROW");

    const auto tds = doc->getElementsByTagName("td");
    ASSERT_EQ(tds.size(), 4u);
    EXPECT_EQ(tds[2]->bgColor(), "#ff8800"); // legacy colour without "#"
    EXPECT_EQ(tds[3]->childNodes()[0]->typeName(), "HTMLFONTELEMENT");
    EXPECT_EQ(tds[3]->childNodes()[0]->getAttribute("FACE"), "Arial");
    EXPECT_EQ(tds[1]->childNodes()[0]->typeName(), "HTMLPHRASEELEMENT");
    // The value cell lies right of its label and the next row below it.
    EXPECT_GE(tds[1]->box().left, lbl->box().left + lbl->box().width - 1);
    EXPECT_GT(tds[2]->box().top, lbl->box().top);

    PageNode* div = doc->getElementById("D1");
    ASSERT_TRUE(div);
    EXPECT_EQ(div->typeName(), "HTMLDIVELEMENT");
    EXPECT_EQ(div->offsetLeft(), 10);
    EXPECT_EQ(div->offsetTop(), 200);
    EXPECT_EQ(div->offsetWidth(), 101);
    EXPECT_EQ(div->offsetParent(), doc->body());
    EXPECT_EQ(div->style().color, "#ff0000");
    EXPECT_EQ(div->style().backgroundColor, "#008000");
    EXPECT_EQ(div->style().fontWeight, "bold");
    EXPECT_EQ(div->style().fontSize, "12pt");
    EXPECT_EQ(div->style().textAlign, "center");
    ASSERT_EQ(div->childNodes().size(), 3u); // text, comment, text
    EXPECT_TRUE(div->childNodes()[1]->isComment());
    EXPECT_EQ(div->innerHTML(), "Beds<!-- note -->3");

    // all: every element below, in document order.
    const auto below = doc->body()->all();
    ASSERT_FALSE(below.empty());
    EXPECT_EQ(below.front()->tagName(), "TABLE");
    EXPECT_EQ(below.back(), div);
}

TEST_F(PageLoaderTest, UniqueIdsStayTheSameAcrossSnapshotsOfOneDocument)
{
    ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(kPage)));
    auto first = loader->snapshot();
    auto second = loader->snapshot();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->all().size(), second->all().size());
    QSet<QString> seen;
    for (size_t i = 0; i < first->all().size(); ++i) {
        EXPECT_EQ(first->all()[i]->uniqueID(), second->all()[i]->uniqueID());
        seen.insert(first->all()[i]->uniqueID());
    }
    EXPECT_EQ(size_t(seen.size()), first->all().size());
}

TEST_F(PageLoaderTest, ChangesReachTheLivePageInOneBatch)
{
    ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(kPage)));
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc);
    PageNode* td = doc->getElementsByTagName("TD")[1];
    doc->setId(td, td->uniqueID().toUpper());
    doc->setStyle(td, "outline", "2px solid red");
    EXPECT_EQ(doc->getElementById(td->uniqueID()), td);
    EXPECT_TRUE(td->outerHTML().contains("id=\"" + td->uniqueID().toUpper() + "\""));

    CurrentPage().doc = doc;
    CurrentPage().live = loader;
    CurrentPage().flushChanges();
    EXPECT_FALSE(doc->hasPendingChanges());
    ResetBrowserGlobals();

    // Read back in the page's own script world.
    const QVariant text = loader->runScript(
        QStringLiteral("(function(){var e=document.getElementById('%1');"
                       "return e ? e.textContent + '|' + e.style.outlineStyle : 'none';})()")
            .arg(td->uniqueID().toUpper()),
        QWebEngineScript::MainWorld);
    EXPECT_EQ(text.toString(), "$250,000|solid");

    // A new snapshot of the same document sees the change.
    auto again = loader->snapshot();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->getElementById(td->uniqueID()));
}

TEST_F(PageLoaderTest, AFramesetHasNoBody)
{
    ASSERT_TRUE(loader->loadHtml(
        QStringLiteral("<html><frameset cols='50%,50%'><frame src='about:blank'>"
                       "<frame src='about:blank'></frameset></html>")));
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->body(), nullptr);
    EXPECT_TRUE(doc->getElementsByTagName("BODY").empty());
}

TEST_F(PageLoaderTest, FailedLoadsEndWithAClearError)
{
    EXPECT_FALSE(loader->loadFile("/nonexistent/page.htm"));
    EXPECT_TRUE(loader->lastError().contains("does not exist"));

    // Nothing listens on port 9 of the loopback: the load fails quickly.
    EXPECT_FALSE(loader->loadUrl(QUrl("http://127.0.0.1:9/")));
    EXPECT_FALSE(loader->lastError().isEmpty());

    // The loader still works afterwards.
    EXPECT_TRUE(loader->loadHtml("<html><body><p>ok</p></body></html>"));
}

TEST_F(PageLoaderTest, LargePagesLoadThroughATemporaryFile)
{
    // Few elements, long texts: above what QWebEnginePage::setHtml accepts.
    const QString filler(1000, QLatin1Char('x'));
    QString html = QStringLiteral("<html><body><table>");
    for (int i = 0; i < 2100; ++i)
        html += QStringLiteral("<tr><td>Label %1</td><td>%2</td></tr>").arg(i).arg(filler);
    html += QStringLiteral("</table></body></html>");
    ASSERT_GT(html.toUtf8().size(), 2 * 1024 * 1024);
    ASSERT_TRUE(loader->loadHtml(html)) << loader->lastError().toStdString();
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getElementsByTagName("TD").size(), 4200u);
}

} // namespace
} // namespace ff
