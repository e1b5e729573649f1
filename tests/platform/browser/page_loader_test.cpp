// The browser stand-in end to end: a real page in the offscreen engine,
// snapshotted into a PageDocument, changed, and the changes seen live.
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>

namespace ff {
namespace {

// The fixture page: a two-row table with width and bgcolor attributes (one colour written without
// "#"), a B and a FONT element, then an absolutely placed div whose inline style sets colour,
// background, weight, size and alignment and whose content is text, a comment and text. The tests
// below rely on its shape: four TD cells in document order (price label, price value, taxes label,
// taxes value), the label cell's id "Lbl" and the div's id "d1".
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

// All tests in the suite share one loader. Each test loads its own page first, so no test depends
// on the document another test left behind.
class PageLoaderTest : public ::testing::Test {
protected:
    // Built once for the whole suite with an 800 by 600 view; ASnapshotHoldsUntilThePageChanges
    // sets the view back to this size before each of its cases.
    static void SetUpTestSuite() { loader = new PageLoader(QSize(800, 600)); }
    // Deleted after the last test and reset to null, so the static never points at a freed loader.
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
    // loadHtml returns false on failure, and lastError holds the reason, which is streamed into
    // the assertion's message.
    ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(kPage))) << loader->lastError().toStdString();
    // A null snapshot means the read failed, and lastError then says why.
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc) << loader->lastError().toStdString();

    EXPECT_EQ(doc->title(), "Listing 12");
    // The page sets no colours, so the document reports white and black, written as lowercase
    // "#rrggbb".
    EXPECT_EQ(doc->bgColor(), "#ffffff");
    EXPECT_EQ(doc->fgColor(), "#000000");
    ASSERT_TRUE(doc->body());
    EXPECT_EQ(doc->body()->typeName(), "HTMLBODY");

    // The markup id is "Lbl", so finding it by "lbl" shows that id lookup ignores case.
    PageNode* lbl = doc->getElementById("lbl"); // without case
    ASSERT_TRUE(lbl);
    EXPECT_EQ(lbl->tagName(), "TD");
    EXPECT_EQ(lbl->typeName(), "HTMLTABLECELL");
    // A named colour, bgcolor="red", reads back as hex.
    EXPECT_EQ(lbl->bgColor(), "#ff0000");
    EXPECT_TRUE(lbl->uniqueID().startsWith("ms__id"));
    ASSERT_EQ(lbl->childNodes().size(), 1u);
    EXPECT_EQ(lbl->childNodes()[0]->typeName(), "DISPHTMLDOMTEXTNODE");
    EXPECT_EQ(lbl->childNodes()[0]->data(), "Price");
    // The width attribute of 100 comes back unchanged because the table has no cell spacing or
    // padding and its borders collapse.
    EXPECT_EQ(lbl->offsetWidth(), 100);
    EXPECT_EQ(lbl->parentElement()->typeName(), "HTMLTABLEROW");

    const auto tds = doc->getElementsByTagName("td");
    ASSERT_EQ(tds.size(), 4u);
    // "ff8800" written without "#" still reads back as "#ff8800".
    EXPECT_EQ(tds[2]->bgColor(), "#ff8800"); // legacy colour without "#"
    EXPECT_EQ(tds[3]->childNodes()[0]->typeName(), "HTMLFONTELEMENT");
    // The attribute is written as "face" in the markup, so getAttribute matches names regardless
    // of case.
    EXPECT_EQ(tds[3]->childNodes()[0]->getAttribute("FACE"), "Arial");
    EXPECT_EQ(tds[1]->childNodes()[0]->typeName(), "HTMLPHRASEELEMENT");
    // The value cell lies right of its label and the next row below it,
    // all three placed against the table.
    EXPECT_EQ(lbl->offsetParent(), doc->getElementById("facts"));
    EXPECT_EQ(tds[1]->offsetParent(), lbl->offsetParent());
    EXPECT_EQ(tds[2]->offsetParent(), lbl->offsetParent());
    // The -1 allows one pixel of overlap. With the label at offsetLeft 0 and width 100, the value
    // cell's offsetLeft must be at least 99.
    EXPECT_GE(tds[1]->offsetLeft(), lbl->offsetLeft() + lbl->offsetWidth() - 1);
    // tds[2] is the label of the second row, so it sits lower than the first row's label.
    EXPECT_GT(tds[2]->offsetTop(), lbl->offsetTop());

    PageNode* div = doc->getElementById("D1");
    ASSERT_TRUE(div);
    EXPECT_EQ(div->typeName(), "HTMLDIVELEMENT");
    // Body margin is 0, so the div's left:10px and top:200px come back unchanged as offsets from
    // BODY.
    EXPECT_EQ(div->offsetLeft(), 10);
    EXPECT_EQ(div->offsetTop(), 200);
    EXPECT_EQ(div->offsetWidth(), 101);
    // No ancestor of the div is positioned, so its offsetParent is BODY.
    EXPECT_EQ(div->offsetParent(), doc->body());
    // Inline colours come back normalised: "#FF0000" reads lowercase, and rgb(0, 128, 0) reads as
    // "#008000".
    EXPECT_EQ(div->style().color, "#ff0000");
    EXPECT_EQ(div->style().backgroundColor, "#008000");
    EXPECT_EQ(div->style().fontWeight, "bold");
    EXPECT_EQ(div->style().fontSize, "12pt");
    EXPECT_EQ(div->style().textAlign, "center");
    // The comment is kept as a node of its own between the two texts, and innerHTML writes it back
    // in the same place.
    ASSERT_EQ(div->childNodes().size(), 3u); // text, comment, text
    EXPECT_TRUE(div->childNodes()[1]->isComment());
    EXPECT_EQ(div->innerHTML(), "Beds<!-- note -->3");

    // all: every element below, in document order.
    const auto below = doc->body()->all();
    ASSERT_FALSE(below.empty());
    // The table is the first element in the body's markup and the div the last, so they open and
    // close all().
    EXPECT_EQ(below.front()->tagName(), "TABLE");
    EXPECT_EQ(below.back(), div);
}

TEST_F(PageLoaderTest, UniqueIdsStayTheSameAcrossSnapshotsOfOneDocument)
{
    ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(kPage)));
    auto first = loader->snapshot();
    ASSERT_TRUE(first);
    // A capture gives the elements their keys as ids, which a later
    // snapshot reads their numbers from.
    PageNode* root = first->documentElement();
    // Giving the root its key as id and then all elements under it theirs queues id changes.
    // applyChanges writes them into the live page, where the second snapshot reads them back.
    first->setId(root, root->uniqueKey());
    first->giveKeysAsIds({root});
    loader->applyChanges(first->takePendingChangesJson());
    auto second = loader->snapshot();
    ASSERT_TRUE(second);
    // Same page, so both snapshots list the same elements in the same order, and the loop can pair
    // them by index.
    ASSERT_EQ(first->all().size(), second->all().size());
    QSet<QString> seen;
    for (size_t i = 0; i < first->all().size(); ++i) {
        EXPECT_EQ(first->all()[i]->uniqueID(), second->all()[i]->uniqueID());
        seen.insert(first->all()[i]->uniqueID());
    }
    // If the set is as large as the list, no two elements share a uniqueID.
    EXPECT_EQ(size_t(seen.size()), first->all().size());
}

TEST_F(PageLoaderTest, ChangesReachTheLivePageInOneBatch)
{
    ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(kPage)));
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc);
    // Index 1 is the price value cell, whose text is "$250,000".
    PageNode* td = doc->getElementsByTagName("TD")[1];
    // The id is set in upper case. The lookup with the original case on the next line still finds
    // the cell, and outerHTML shows the id exactly as written.
    doc->setId(td, td->uniqueID().toUpper());
    doc->setStyle(td, "outline", "2px solid red");
    EXPECT_EQ(doc->getElementById(td->uniqueID()), td);
    EXPECT_TRUE(td->outerHTML().contains("id=\"" + td->uniqueID().toUpper() + "\""));
    // Every element under BODY takes its key, as a capture gives them: the
    // keys go in runs of numbers.
    const std::vector<PageNode*> bodies = doc->getElementsByTagName("BODY");
    // Queues an id change for each element under BODY, on top of the id and outline changes made
    // above.
    doc->giveKeysAsIds(bodies);

    // flushChanges sends the document's pending changes to the live loader that CurrentPage points
    // at, and leaves none pending.
    CurrentPage().doc = doc;
    CurrentPage().live = loader;
    CurrentPage().flushChanges();
    EXPECT_FALSE(doc->hasPendingChanges());
    // Clears the globals, so later tests do not find this document and loader still set.
    ResetBrowserGlobals();

    // Read back in the page's own script world.
    const QVariant text = loader->runScript(
        QStringLiteral("(function(){var e=document.getElementById('%1');"
                       "return e ? e.textContent + '|' + e.style.outlineStyle : 'none';})()")
            .arg(td->uniqueID().toUpper()),
        QWebEngineScript::MainWorld);
    // The value cell's text (read through its B element) and the outline style show that both
    // changes reached the live DOM.
    EXPECT_EQ(text.toString(), "$250,000|solid");

    // A new snapshot of the same document sees the change.
    auto again = loader->snapshot();
    ASSERT_TRUE(again);
    // The changed id survives into a fresh snapshot of the same document.
    EXPECT_TRUE(again->getElementById(td->uniqueID()));
    int keyed = 0;
    for (const PageNode* e : again->getElementsByTagName("BODY").front()->all()) {
        EXPECT_EQ(e->id(), e->uniqueKey()) << e->tagName().toStdString();
        ++keyed;
    }
    // The body holds eleven elements: the table, the TBODY the parser adds, two rows, four cells,
    // B, FONT and the div. So at least eleven keyed ids must have come through.
    EXPECT_GT(keyed, 10);
}

// A snapshot holds until the page changes its nodes, texts or attributes,
// navigates, or its view changes size; the program's own ids and highlights
// leave it holding, and hide no change the page made before or after them.
TEST_F(PageLoaderTest, ASnapshotHoldsUntilThePageChanges)
{
    const QString page = QString::fromUtf8(kPage);
    // Wraps a script as a change that runs in the page's own script world. Each script ends in
    // "1", so it returns a plain value.
    const auto inPage = [](const char* script) {
        return [script](PageDocument&) {
            loader->runScript(QString::fromLatin1(script), QWebEngineScript::MainWorld);
        };
    };
    struct Case {
        const char* what;
        std::function<void(PageDocument&)> change;
        bool holds;
    };
    // Does what the program does to highlight a cell: an id and an outline, applied to the live
    // page. On its own it must leave the snapshot holding.
    const auto ownHighlight = [](PageDocument& doc) {
        PageNode* td = doc.getElementsByTagName("TD")[1];
        doc.setId(td, td->uniqueID().toUpper());
        doc.setStyle(td, "outline", "2px solid red");
        loader->applyChanges(doc.takePendingChangesJson());
    };
    const Case cases[] = {
        {"nothing", [](PageDocument&) {}, true},
        {"the program's own id and outline", ownHighlight, true},
        {"a title set by the page, then the program's outline",
         [&](PageDocument& doc) {
             // A change the page makes before the program's own must still be seen, even though
             // the program then writes to the page.
             inPage("document.body.title='x'; 1")(doc);
             ownHighlight(doc);
         },
         false},
        {"the program's outline, then a class set by the page",
         [&](PageDocument& doc) {
             // The same must hold when the page's change comes after the program's own.
             ownHighlight(doc);
             inPage("document.getElementsByTagName('td')[0].className='gone'; 1")(doc);
         },
         false},
        {"a text changed by the page", inPage("document.getElementsByTagName('td')[1].firstChild.firstChild.data='$1'; 1"),
         false},
        {"a class set by the page", inPage("document.getElementsByTagName('td')[0].className='gone'; 1"), false},
        {"a node added by the page", inPage("document.body.appendChild(document.createElement('div')); 1"), false},
        {"another page", [&](PageDocument&) { ASSERT_TRUE(loader->loadHtml(page)); }, false},
        {"a new view size", [](PageDocument&) { loader->view()->resize(700, 500); }, false},
    };
    // Each case starts from the same view size and a fresh load. Otherwise an earlier case's
    // resize or page edits would carry into the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loader->view()->resize(800, 600);
        ASSERT_TRUE(loader->loadHtml(page));
        const auto doc = loader->snapshot();
        ASSERT_TRUE(doc);
        c.change(*doc);
        EXPECT_EQ(loader->unchangedSince(*doc), c.holds);
    }
    // A document built directly rather than read from a page is never counted as unchanged.
    PageDocument built;
    EXPECT_FALSE(loader->unchangedSince(built)); // not taken from a page
}

// The snapshot takes offsets from one box read per element; they must be
// the numbers the engine's own offsetLeft/Top/Width/Height and offsetParent
// give, on the layouts where the two could part: fractional sizes and
// borders, positioned and scrolled boxes, collapsed table borders, a
// scrolled document, a right-to-left scroller, hidden and fixed boxes.
TEST_F(PageLoaderTest, OffsetsAreTheEnginesOwn)
{
    // Three pages. The first packs in the layouts named above. The second and third place the root
    // and the body themselves: a root with margin, border and padding, then a positioned body.
    const char* pages[] = {
        R"(<!DOCTYPE html><html><head><style>
body { margin: 13px; border: 3px solid red; padding: 5px; height: 3000px; width: 3000px }
.c { width: 33.3%; padding: 1.5px; border: 2.25px solid #000 }
#pos { position: relative; left: 7.4px; top: 3.6px; border: 5px solid blue; padding: 2px }
#abs { position: absolute; left: 20.5px; top: 11.7px; width: 100.4px }
td.r { position: relative; top: 2px }
</style></head><body>
<div>Top <span>x</span></div>
<table border="3" cellspacing="2.5" cellpadding="3" width="77%"><tr><td class="c">one</td>
<td class="c">two</td><td>three</td></tr><tr><td rowspan="2" class="r">rs</td><td colspan="2">
<div>in cell<table border=1><tr><td>nested</td><th>h</th></tr></table></div></td></tr>
<tr><td>x</td><td style="width:21.7px">y</td></tr></table>
<div id="pos">P<div id="abs">abs<div style="margin-left:3.3px">deep</div></div>
<div style="float:right;width:40.6px">fl</div></div>
<div style="display:none"><div>hidden</div><table><tr><td>h</td></tr></table></div>
<div style="position:fixed;left:5px;top:6px">fixed<div>in fixed</div></div>
<div id="s" style="position:relative;overflow:auto;height:60px;width:100px;border:2px solid">
<div style="height:300px;width:400px">t<div style="margin-top:100px">deep</div></div></div>
<div style="padding-left:0.3px;padding-top:0.3px"><div style="width:10.4px;height:10.4px">a</div></div>
<div style="padding-left:0.5px;padding-top:0.5px"><div style="width:10.6px;height:10.6px">b</div></div>
<div style="position:relative"><div style="margin-left:-10.5px;width:5px">n</div>
<div style="position:absolute;left:-3.5px;top:-2.5px">m</div></div>
<table style="border-collapse:collapse;border:3px solid red"><tr><td style="border:5px solid blue">a</td>
<td style="border:1px solid">b</td></tr><tr><td>c</td><td style="border:4px solid green">d<div>x</div></td></tr></table>
<div style="direction:rtl;overflow:scroll;height:60px;position:relative;border:1px solid">
<div style="height:200px">rtl<div>x</div></div></div>
<div style="position:relative;border:3.5px solid;margin-left:0.3px">x<span style="position:relative;
border:2px solid">in<div style="display:inline-block;width:5.5px">ib</div></span></div>
<script>var s = document.getElementById('s'); s.scrollTop = 50; s.scrollLeft = 30;
window.scrollTo(500, 700);</script>
</body></html>)",
        // A root with a margin, and a positioned body.
        R"(<!DOCTYPE html><html style="margin:10px;border:4px solid red;padding:3px"><body
style="margin:5px;border:2px solid blue"><div style="width:10px">a</div>
<div style="position:absolute;left:30px;top:40px">d</div></body></html>)",
        R"(<!DOCTYPE html><html><body style="margin:5px;border:2px solid blue;position:relative">
<div style="width:10px">a</div><div style="position:absolute;left:30px;top:40px">d</div>
<table><tr><td>c</td></tr></table></body></html>)",
    };
    for (const char* page : pages) {
        ASSERT_TRUE(loader->loadHtml(QString::fromUtf8(page)));
        auto doc = loader->snapshot();
        ASSERT_TRUE(doc) << loader->lastError().toStdString();
        // The page learns the elements' numbers (a document read from the
        // markup sends them with its first changes).
        loader->applyChanges(doc->takePendingChangesJson());
        // The engine's numbers for every element the snapshot placed.
        const QVariant live = loader->runScript(QStringLiteral(
            "(function(){var out=[];window.__ffPage.nodes.forEach(function(e,u){"
            "var p=e.offsetParent;out.push([u,e.offsetLeft,e.offsetTop,e.offsetWidth,"
            "e.offsetHeight,p?p.__ffUid:0].join(','));});return out.join(';');})()"));
        ASSERT_TRUE(live.isValid());
        int compared = 0;
        for (const QString& row : live.toString().split(QLatin1Char(';'))) {
            const QStringList v = row.split(QLatin1Char(','));
            ASSERT_EQ(v.size(), 6);
            // The row's first field finds the same element in the snapshot.
            const PageNode* e = doc->nodeByUniqueNumber(v[0].toLongLong());
            ASSERT_TRUE(e);
            const QString tag = e->tagName();
            // Only DIV, TD, TH and BODY are compared; other elements are skipped.
            if (tag != "DIV" && tag != "TD" && tag != "TH" && tag != "BODY")
                continue;
            ++compared;
            const PageNode* op = e->offsetParent();
            // The snapshot's six values must match the engine's row field for field, offsetParent
            // included, compared by number.
            EXPECT_EQ(QStringList({v[0], QString::number(e->offsetLeft()), QString::number(e->offsetTop()),
                                   QString::number(e->offsetWidth()), QString::number(e->offsetHeight()),
                                   QString::number(op ? op->uniqueNumber() : 0)}),
                      v)
                << tag.toStdString() << " " << e->textContent().left(12).toStdString();
        }
        // At least three compared elements per page, so a filter that matches nothing cannot pass.
        EXPECT_GE(compared, 3);
    }
}

TEST_F(PageLoaderTest, AFramesetHasNoBody)
{
    ASSERT_TRUE(loader->loadHtml(
        QStringLiteral("<html><frameset cols='50%,50%'><frame src='about:blank'>"
                       "<frame src='about:blank'></frameset></html>")));
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc);
    // A frameset page has no BODY element, so body() is null.
    EXPECT_EQ(doc->body(), nullptr);
    EXPECT_TRUE(doc->getElementsByTagName("BODY").empty());
}

TEST_F(PageLoaderTest, FailedLoadsEndWithAClearError)
{
    // A missing local file fails before loading, with a message that says the file does not exist.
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
    // Guards the premise: the markup really is above 2 MiB, so this test takes the large-page
    // path.
    ASSERT_GT(html.toUtf8().size(), 2 * 1024 * 1024);
    ASSERT_TRUE(loader->loadHtml(html)) << loader->lastError().toStdString();
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc);
    // Two cells per row times 2100 rows gives 4200.
    EXPECT_EQ(doc->getElementsByTagName("TD").size(), 4200u);
}

} // namespace
} // namespace ff
