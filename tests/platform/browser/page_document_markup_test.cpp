// The page read from its markup snapshot: the same document the JSON
// snapshot gives of the same page, or a refusal that says whether the page
// should be read the JSON way instead.
#include "platform/browser/page_document.h"

#include <QJsonArray>
#include <QJsonValue>
#include <gtest/gtest.h>

namespace ff {
namespace {

// A markup snapshot: the head's members, then the markup on the next line.
QString MarkupSnapshot(const QString& counts, const QString& markup, const QString& rest = {})
{
    return QString(R"({"v":6,"url":"https://homes.example/l/12","title":"12 Elm St","base":null,)"
                   R"("bg":"white","fg":"#212121","tok":"t1","ms":3.5,)") +
           counts + rest + QStringLiteral("}\n") + markup;
}

std::shared_ptr<PageDocument> Read(const QString& text, QString* why = nullptr, bool* notFaithful = nullptr)
{
    return PageDocument::fromMarkupSnapshot(QStringView(text), why, notFaithful);
}

// A listing page as a site serialises it: indented, a head of links, meta,
// styles and scripts, a menu button holding an SVG icon, tables, escapes in
// texts and attributes, a noscript, a textarea, a template and comments.
const char* const kListing = R"(<html lang="en"><head>
    <meta charset="utf-8">
    <title>12 Elm St &amp; more</title>
    <link rel="stylesheet" href="/css/site.css?v=2&amp;m=1">
    <style>
      .price { color: #c00; }
      td > b { font-weight: bold }
    </style>
    <script>window.dataLayer = [];
      if (a < b && c > d) go("</p>");</script>
  </head>
  <body class="listing">
    <!-- header -->
    <div id="top" class="hdr" style="color: red; text-align: center">
      <button type="button" aria-label="Menu"><svg viewBox="0 0 24 24" width="24"><path style="fill: red" d="M3 6h18M3 12h18"></path><title>Menu &lt;open&gt;</title></svg></button>
      <span>Price:</span> <b class="price">$350,000</b>
    </div>
    <table class="facts">
      <tbody><tr>
        <th>Beds</th><td>3&nbsp;bd</td>
      </tr>
      <tr>
        <th>Notes</th><td><textarea name="n">a &lt;b&gt; &amp; c</textarea></td>
      </tr>
    </tbody></table>
    <noscript><img src="/pixel.gif"></noscript>
    <template id="row"><tr><td>template cell</td></tr><!-- in the template --></template>
    <p>Call <a href="/agent?id=1&amp;x=2" title="Say &quot;hi&quot;">Agent</a> <i>now</i>&#33;</p>
  

</body></html>)";

const char* const kListingCounts =
    R"("uid0":1,"e":29,"t":41,"c":1,"f":3,"nc":6,"ns":2)";

// Boxes: the body, the header, the first th (placed in its table, a row of
// its own read right after it) and the second td.
const char* const kListingRows =
    R"(,"g":[0,0,0,1024,900,0, 1,8,8,1008,40,1, 2,1,1,60,20,3, -3,8,56,300,48,1, 5,62,23,200,40,3],)"
    R"("s":[0,"red","","","","","center","",""])";

// The same page built in code, as the JSON snapshot of the live page gives
// it: indentation and the blanks between two elements of a parent without
// running text are left out; the template stays, without its content.
std::unique_ptr<PageDocument> BuiltListing()
{
    auto doc = std::make_unique<PageDocument>();
    PageDocument& d = *doc;
    PageNode* html = d.addElement(nullptr, "html", {{"lang", "en"}});
    PageNode* head = d.addElement(html, "head");
    d.addElement(head, "meta", {{"charset", "utf-8"}});
    d.addText(d.addElement(head, "title"), "12 Elm St & more");
    d.addElement(head, "link", {{"rel", "stylesheet"}, {"href", "/css/site.css?v=2&m=1"}});
    d.addText(d.addElement(head, "style"),
              "\n      .price { color: #c00; }\n      td > b { font-weight: bold }\n    ");
    d.addText(d.addElement(head, "script"), "window.dataLayer = [];\n      if (a < b && c > d) go(\"</p>\");");
    PageNode* body = d.addElement(html, "body", {{"class", "listing"}});
    d.addComment(body, " header ");
    PageNode* top =
        d.addElement(body, "div", {{"id", "top"}, {"class", "hdr"}, {"style", "color: red; text-align: center"}});
    PageNode* button = d.addElement(top, "button", {{"type", "button"}, {"aria-label", "Menu"}});
    PageNode* svg = d.addElement(button, "svg", {{"viewBox", "0 0 24 24"}, {"width", "24"}});
    d.addElement(svg, "path", {{"style", "fill: red"}, {"d", "M3 6h18M3 12h18"}});
    d.addText(d.addElement(svg, "title"), "Menu <open>");
    d.addText(d.addElement(top, "span"), "Price:");
    d.addText(d.addElement(top, "b", {{"class", "price"}}), "$350,000");
    PageNode* table = d.addElement(body, "table", {{"class", "facts"}});
    PageNode* tbody = d.addElement(table, "tbody");
    PageNode* tr = d.addElement(tbody, "tr");
    PageNode* th = d.addElement(tr, "th");
    d.addText(th, "Beds");
    d.addText(d.addElement(tr, "td"), "3\u00a0bd");
    tr = d.addElement(tbody, "tr");
    d.addText(d.addElement(tr, "th"), "Notes");
    PageNode* td = d.addElement(tr, "td");
    d.addText(d.addElement(td, "textarea", {{"name", "n"}}), "a <b> & c");
    d.addText(d.addElement(body, "noscript"), "<img src=\"/pixel.gif\">");
    d.addElement(body, "template", {{"id", "row"}});
    PageNode* p = d.addElement(body, "p");
    d.addText(p, "Call ");
    d.addText(d.addElement(p, "a", {{"href", "/agent?id=1&x=2"}, {"title", "Say \"hi\""}}), "Agent");
    d.addText(p, " ");
    d.addText(d.addElement(p, "i"), "now");
    d.addText(p, "!");
    d.setDocumentInfo("https://homes.example/l/12", "12 Elm St", "white", "#212121");
    d.setGeometry(body, 0, 0, 1024, 900, nullptr);
    d.setGeometry(top, 8, 8, 1008, 40, body);
    d.setGeometry(th, 1, 1, 60, 20, table);
    d.setGeometry(table, 8, 56, 300, 48, body);
    d.setGeometry(td, 62, 23, 200, 40, table);
    PageInlineStyle style;
    style.color = "red";
    style.textAlign = "center";
    d.setInlineStyle(top, style);
    d.finish();
    return doc;
}

TEST(PageDocumentMarkup, AnIndentedListingReadsAsItsJsonSnapshotDoes)
{
    QString why;
    bool notFaithful = true;
    const auto doc = Read(MarkupSnapshot(kListingCounts, kListing, kListingRows), &why, &notFaithful);
    ASSERT_TRUE(doc) << why.toStdString();
    EXPECT_FALSE(notFaithful);
    const auto built = BuiltListing();
    // A document built in code has no base of its own; a snapshot without
    // one has its address.
    const std::string expected =
        built->toSnapshot().replace(R"("base":"")", R"("base":"https://homes.example/l/12")").toStdString();
    EXPECT_EQ(doc->toSnapshot().toStdString(), expected);
    // Box rows in another order than the containers' are placed all the same.
    const QString shuffled = R"(,"g":[5,62,23,200,40,3, 1,8,8,1008,40,1, 0,0,0,1024,900,0, 2,1,1,60,20,3,)"
                             R"( -3,8,56,300,48,1],"s":[0,"red","","","","","center","",""])";
    const auto again = Read(MarkupSnapshot(kListingCounts, kListing, shuffled), &why);
    ASSERT_TRUE(again) << why.toStdString();
    EXPECT_EQ(again->toSnapshot().toStdString(), expected);
    EXPECT_EQ(doc->eventToken(), "t1");
    EXPECT_EQ(doc->bgColor(), "#ffffff");
    // A fresh page: the elements take the page's numbers in document order,
    // as the JSON snapshot's script numbers them, and the page is told so
    // in one run.
    for (int i = 0; i < int(doc->all().size()); ++i)
        EXPECT_EQ(doc->all()[size_t(i)]->uniqueNumber(), i + 1);
    EXPECT_EQ(doc->uidBinding(), (std::vector<PageDocument::UidRun>{{0, 1, 29}}));
    EXPECT_EQ(doc->nextFreeUid(), 30);
    EXPECT_EQ(doc->getElementById("TOP")->style().textAlign, "center");
    EXPECT_EQ(doc->body()->outerHTML(), built->body()->outerHTML());
}

// The page answers the boxes apart, after the markup: the nodes are read
// first, the boxes and styles put in after, and the document is the one
// the single text gives. Each step refuses as the single text's read does.
TEST(PageDocumentMarkup, BoxesThatComeAfterTheMarkupGiveTheSameDocument)
{
    const QString counts = R"("uid0":1,"e":29,"t":41,"c":1,"f":3)";
    const QString boxes = QStringLiteral(R"({"ms":1.5,"nc":6,"ns":2)") + kListingRows + "}";
    const auto whole = Read(MarkupSnapshot(kListingCounts, kListing, kListingRows));
    ASSERT_TRUE(whole);
    {
        PageDocument::MarkupSnapshotRead read;
        ASSERT_TRUE(read.readNodes(MarkupSnapshot(counts, kListing))) << read.error().toStdString();
        const auto doc = read.readBoxes(boxes);
        ASSERT_TRUE(doc) << read.error().toStdString();
        EXPECT_EQ(doc->toSnapshot().toStdString(), whole->toSnapshot().toStdString());
        EXPECT_EQ(doc->uidBinding(), whole->uidBinding());
        EXPECT_EQ(doc->nextFreeUid(), whole->nextFreeUid());
    }
    const struct {
        const char* name;
        QString nodes;      // the head and markup
        QString boxes;      // the boxes' answer
        bool nodesRead;     // the first step reads
        bool notFaithful;   // else damaged
    } cases[] = {
        {"a text more than the markup holds", MarkupSnapshot(R"("uid0":1,"e":29,"t":42,"c":1,"f":3)", kListing),
         boxes, false, true},
        {"a container more", MarkupSnapshot(counts, kListing),
         QStringLiteral(R"({"nc":7,"ns":2)") + kListingRows + "}", true, true},
        {"a styled element fewer", MarkupSnapshot(counts, kListing),
         QStringLiteral(R"({"nc":6,"ns":1)") + kListingRows + "}", true, true},
        {"a row naming no container", MarkupSnapshot(counts, kListing),
         QStringLiteral(R"({"nc":6,"ns":2,"g":[6,0,0,0,0,0]})"), true, true},
        {"boxes without their counts", MarkupSnapshot(counts, kListing),
         QStringLiteral(R"({"nc":6)") + kListingRows + "}", true, false},
        {"boxes that are no JSON", MarkupSnapshot(counts, kListing), QStringLiteral("changed"), true, false},
        {"a head without its counts", MarkupSnapshot(R"("uid0":1,"e":29,"t":41,"c":1)", kListing), boxes, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageDocument::MarkupSnapshotRead read;
        EXPECT_EQ(read.readNodes(c.nodes), c.nodesRead) << read.error().toStdString();
        EXPECT_FALSE(read.readBoxes(c.boxes));
        EXPECT_EQ(read.notFaithful(), c.notFaithful) << read.error().toStdString();
        EXPECT_TRUE(read.error().contains(c.notFaithful ? "faithful" : "damaged")) << read.error().toStdString();
    }
    // The boxes go with nodes read before, once.
    PageDocument::MarkupSnapshotRead early;
    EXPECT_FALSE(early.readBoxes(boxes));
    EXPECT_TRUE(early.error().contains("damaged"));
    PageDocument::MarkupSnapshotRead twice;
    ASSERT_TRUE(twice.readNodes(MarkupSnapshot(counts, kListing)));
    ASSERT_TRUE(twice.readBoxes(boxes));
    EXPECT_FALSE(twice.readBoxes(boxes));
}

// A page captured before holds its keys as ids: each keeps its number,
// unless it is not one the page handed out before this snapshot or an
// earlier element took it; the others take numbers from uid0 on.
TEST(PageDocumentMarkup, KeysHeldAsIdsKeepTheirNumbers)
{
    const char* markup = R"(<html id="MS__ID1"><head id="MS__ID2"></head><body id="MS__ID3">
  <div class="row" id="MS__ID4">a</div>
  <div class="row">new</div>
  <div class="row" id="MS__ID4">b</div>
  <div id="MS__ID25">c</div>
  <div id="MS__ID23">d</div>
  <span id="MS__ID07">e</span>
  <span id="x MS__ID8">f</span>
  <b id="MS__ID9" title="t">g</b>
</body></html>)";
    const QString counts = R"("uid0":20,"e":11,"t":17,"c":0,"f":0,"nc":6,"ns":0,"g":[],"s":[])";
    QString why;
    const auto doc = Read(MarkupSnapshot(counts, markup), &why);
    ASSERT_TRUE(doc) << why.toStdString();
    // What the JSON snapshot of the live page says (numbers as the page
    // gave them; 0 for an id that is the element's own key).
    const auto expected = PageDocument::fromSnapshot(QString(
        R"({"v":5,"url":"https://homes.example/l/12","title":"12 Elm St","base":null,)"
        R"("bg":"white","fg":"#212121","n":[)"
        R"(0,"HTML",1, 0,"HEAD",1, 4,"BODY",1, 0,"DIV",3,"class","row", 2,"a",)"
        R"(5,20,"DIV",2,"class","row", 2,"new", 4,"DIV",4,"class","row","id","MS__ID4", 2,"b",)"
        R"(4,"DIV",2,"id","MS__ID25", 2,"c", 4,"DIV",1, 2,"d", 4,"SPAN",2,"id","MS__ID07", 2,"e",)"
        R"(4,"SPAN",2,"id","x MS__ID8", 2,"f", 5,9,"B",4,"id",0,"title","t", 2,"g"]})"));
    ASSERT_TRUE(expected);
    EXPECT_EQ(doc->toSnapshot().toStdString(), expected->toSnapshot().toStdString());
    EXPECT_EQ(doc->uidBinding(), (std::vector<PageDocument::UidRun>{{0, 1, 4}, {4, 20, 6}, {10, 9, 1}}));
    EXPECT_EQ(doc->nextFreeUid(), 26);
    EXPECT_EQ(doc->getElementById("ms__id4")->textContent(), "a");
    EXPECT_EQ(doc->nodeByUniqueNumber(9)->getAttribute("id"), "MS__ID9");
    // Keys already held are no change to send; the rest are.
    doc->giveKeysAsIds({doc->documentElement()});
    QStringList sent;
    for (const QJsonValue& change : doc->takePendingChanges())
        sent << change.toArray()[3].toString();
    EXPECT_EQ(sent, (QStringList{"MS__ID20", "MS__ID21", "MS__ID22", "MS__ID24", "MS__ID25"}));
}

// Which blanks are nodes: judged on the siblings as the markup holds them,
// the parent's running text known only at its end.
TEST(PageDocumentMarkup, BlanksAreKeptOrLeftOutAsTheJsonSnapshotDoes)
{
    const struct {
        const char* inner; // of <p>, inside a body
        int texts, comments;
        const char* kept;  // the p's inner HTML as read
    } cases[] = {
        {"<b>a</b> <i>b</i>", 3, 0, "<b>a</b><i>b</i>"},
        {"x <b>a</b> <i>b</i>", 4, 0, "x <b>a</b> <i>b</i>"},
        {"<b>a</b> <i>b</i> tail", 4, 0, "<b>a</b> <i>b</i> tail"}, // running text after the blanks
        {"<b>a</b> <i>b</i>&nbsp;", 4, 0, "<b>a</b> <i>b</i>&nbsp;"},
        {"<b>a</b>\n  <i>b</i> tail", 4, 0, "<b>a</b><i>b</i> tail"}, // indentation never
        {"\t<b>a</b> ", 3, 0, "<b>a</b> "},                          // no element after
        {" <b>a</b>", 2, 0, " <b>a</b>"},                            // none before
        {"<b>a</b> <!-- c --> <i>b</i>", 4, 1, "<b>a</b> <!-- c --> <i>b</i>"},
        {"<b>a</b> <?pi x?> <i>b</i>", 4, 0, "<b>a</b>  <i>b</i>"},  // a sibling all the same
        {"<span><b>a</b> <i>b</i></span> text", 4, 0, "<span><b>a</b><i>b</i></span> text"},
        {"<b>a</b> <br> <i>b</i>", 4, 0, "<b>a</b><br><i>b</i>"},
        {"<b>a</b>\f <i>b</i>", 3, 0, "<b>a</b><i>b</i>"},
        {"<b>a</b> <template> <i>x</i> </template> <i>b</i>", 4, 0, "<b>a</b><template></template><i>b</i>"},
        {"<textarea>\n</textarea><textarea>\n\nx</textarea>", 2, 0, "<textarea></textarea><textarea>\n\nx</textarea>"},
        {"<script> </script><script>\n</script>", 2, 0, "<script> </script><script></script>"},
    };
    for (const auto& c : cases) {
        const QString inner = QString::fromUtf8(c.inner);
        const int elements = 4 + int(inner.count("<b>") + inner.count("<i>") + inner.count("<span>") +
                                     inner.count("<br>") + inner.count("<template>") + inner.count("<textarea>") +
                                     inner.count("<script>")) -
                             int(inner.count("<i>x</i>")); // inside the template
        const QString counts = QStringLiteral(R"("uid0":1,"e":%1,"t":%2,"c":%3,"f":0,"nc":1,"ns":0,"g":[],"s":[])")
                                   .arg(elements)
                                   .arg(c.texts)
                                   .arg(c.comments);
        QString why;
        const auto doc =
            Read(MarkupSnapshot(counts, "<html><head></head><body><p>" + inner + "</p></body></html>"), &why);
        ASSERT_TRUE(doc) << c.inner << ": " << why.toStdString();
        EXPECT_EQ(doc->getElementsByTagName("p")[0]->innerHTML().toStdString(), c.kept) << c.inner;
    }
}

// SVG and MathML as the page's parser places them: the elements inside are
// foreign save where those hold HTML again, which the counts of foreign
// elements and containers check.
TEST(PageDocumentMarkup, ForeignElementsTakeTheirNamespacesAsTheParserGaveThem)
{
    const char* markup = R"(<html><head></head><body>
    <svg class="icon"><use xlink:href="#i-bed"></use><foreignObject><div>html <br></div></foreignObject><desc><div></div></desc><g><div></div></g></svg>
    <math><mi><div></div><mglyph></mglyph></mi><annotation-xml encoding="Text/HTML"><div></div></annotation-xml><annotation-xml><svg><div></div></svg></annotation-xml><mrow><div></div></mrow></math>
    <div><style>b > i { }</style><svg><style>a &gt; b</style><script>x &amp;&amp; y</script></svg></div>
</body></html>)";
    // Foreign: svg use foreignObject desc g div(svg) | math mi mglyph
    // annotation-xml annotation-xml svg div(svg) mrow div(math) | svg style script.
    // Containers (HTML div): body, in foreignObject, in desc, in mi, in
    // annotation-xml for HTML, the last div.
    const QString counts = R"("uid0":1,"e":28,"t":8,"c":0,"f":18,"nc":6,"ns":0,"g":[],"s":[])";
    QString why;
    const auto doc = Read(MarkupSnapshot(counts, markup), &why);
    ASSERT_TRUE(doc) << why.toStdString();
    EXPECT_EQ(doc->getElementsByTagName("use")[0]->getAttribute("xlink:href"), "#i-bed");
    EXPECT_EQ(doc->getElementsByTagName("foreignObject")[0]->tagName(), "FOREIGNOBJECT");
    // Raw text is HTML's alone: inside SVG a style's text is escaped.
    EXPECT_EQ(doc->getElementsByTagName("style")[1]->textContent(), "a > b");
    EXPECT_EQ(doc->getElementsByTagName("script")[0]->textContent(), "x && y");
    EXPECT_EQ(doc->getElementsByTagName("style")[0]->textContent(), "b > i { }");

    // Counted otherwise (a reader placing them wrongly), the page is refused.
    for (const char* wrong : {R"("uid0":1,"e":28,"t":8,"c":0,"f":17,"nc":6,"ns":0)",
                              R"("uid0":1,"e":28,"t":8,"c":0,"f":18,"nc":7,"ns":0)"}) {
        bool notFaithful = false;
        EXPECT_FALSE(Read(MarkupSnapshot(wrong, markup), &why, &notFaithful)) << wrong;
        EXPECT_TRUE(notFaithful) << wrong;
    }
}

// Markup that cannot be a faithful copy of the page's nodes: refused with
// the reason, so that the page is read the JSON way.
TEST(PageDocumentMarkup, MarkupThatMayHideNodesIsRefusedAsNotFaithful)
{
    const QString page = R"(<html><head></head><body><div>a &amp; b</div></body></html>)";
    const QString fine = R"("uid0":1,"e":4,"t":1,"c":0,"f":0,"nc":2,"ns":0)";
    ASSERT_TRUE(Read(MarkupSnapshot(fine, page)));
    const struct {
        QString counts;
        QString markup;
        const char* rest;
    } cases[] = {
        // Adjacent texts the page made, or an empty one: one text fewer in the markup.
        {R"("uid0":1,"e":4,"t":2,"c":0,"f":0,"nc":2,"ns":0)", page, ""},
        {R"("uid0":1,"e":5,"t":1,"c":0,"f":0,"nc":2,"ns":0)", page, ""},
        {R"("uid0":1,"e":4,"t":1,"c":1,"f":0,"nc":2,"ns":0)", page, ""},
        {R"("uid0":1,"e":4,"t":1,"c":0,"f":1,"nc":2,"ns":0)", page, ""},
        {R"("uid0":1,"e":4,"t":1,"c":0,"f":0,"nc":3,"ns":0)", page, ""},
        {R"("uid0":1,"e":4,"t":1,"c":0,"f":0,"nc":2,"ns":1)", page, ""},
        // A text holding what reads as an end tag, or an element inside a void one.
        {fine, R"(<html><head></head><body><div>a</div></span></body></html>)", ""},
        {fine, R"(<html><head></head><body><div>a</body></div></html>)", ""},
        {fine, R"(<html><head></head><body><div>a</div></body>)", ""},
        {fine, R"(<html><head></head><body><div>a</div></body></html>tail)", ""},
        {fine, R"(<html><head></head><body><div>a</div></body></html><html></html>)", ""},
        {fine, R"(<html><head></head><body><div>a & b</div></body></html>)", ""},
        {fine, R"(<html><head></head><body><div>a &copy; b</div></body></html>)", ""},
        {fine, R"(<html><head></head><body><div title="a&b">a</div></body></html>)", ""},
        {fine, R"(<html><head></head><body><div title=a>a</div></body></html>)", ""},
        {fine, R"(<html><head></head><body><div/>a</body></html>)", ""},
        {fine, R"(<html><head></head><body><div>a < b</div></body></html>)", ""},
        {fine, R"(<html><head></head><body><div>a <!-- b</div></body></html>)", ""},
        {fine, R"(<html><head></head><body><script>a</body></html>)", ""},
        {fine, R"(<html><head></head><body><div>a</div><br>x</br></body></html>)", ""},
        {fine, R"(<html><head></head><body><div>a</div><!DOCTYPE html></body></html>)", ""},
        // Boxes and styles that name no element of the markup.
        {fine, page, R"(,"g":[2,0,0,0,0,0])"},
        {fine, page, R"(,"g":[-1,0,0,0,0,0])"},
        {fine, page, R"(,"g":[1,0,0,0,0,5])"},
        {fine, page, R"(,"g":[0.5,0,0,0,0,0])"},
        {fine, page, R"(,"g":[1e300,0,0,0,0,0])"},
        {R"("uid0":1,"e":4,"t":1,"c":0,"f":0,"nc":2,"ns":1)",
         R"(<html><head></head><body><div style="color: red">a</div></body></html>)", ""},
        {R"("uid0":1,"e":4,"t":1,"c":0,"f":0,"nc":2,"ns":1)",
         R"(<html><head></head><body><div style="color: red">a</div></body></html>)",
         R"(,"s":[1,"","","","","","","",""])"},
        {R"("uid0":1,"e":5,"t":1,"c":0,"f":1,"nc":2,"ns":1)",
         R"(<html><head></head><body><div><svg style="fill: red"></svg>a</div></body></html>)",
         R"(,"s":[0,"","","","","","","",""])"},
    };
    for (const auto& c : cases) {
        QString why;
        bool notFaithful = false;
        const QString text = MarkupSnapshot(c.counts, c.markup, c.rest);
        EXPECT_FALSE(Read(text, &why, &notFaithful)) << text.toStdString();
        EXPECT_TRUE(notFaithful) << text.toStdString();
        EXPECT_TRUE(why.contains("faithful")) << why.toStdString();
    }
}

TEST(PageDocumentMarkup, TextsThatAreNoMarkupSnapshotAreRefusedAsDamaged)
{
    const QString markup = "\n<html><head></head><body></body></html>";
    const QString counts = R"("uid0":1,"e":3,"t":0,"c":0,"f":0,"nc":1,"ns":0)";
    const QString cases[] = {
        "",
        "<html><head></head><body></body></html>",
        "not json" + markup,
        R"({"v":5,)" + counts + "}" + markup,
        R"({"v":6,"e":3,"t":0,"c":0,"f":0,"nc":1,"ns":0})" + markup,            // no uid0
        R"({"v":6,"uid0":0,"e":3,"t":0,"c":0,"f":0,"nc":1,"ns":0})" + markup,  // uids count from 1
        R"({"v":6,"uid0":1,"e":3,"c":0,"f":0,"nc":1,"ns":0})" + markup,        // a count missing
        R"({"v":6,"uid0":1,"e":-3,"t":0,"c":0,"f":0,"nc":1,"ns":0})" + markup,
        R"({"v":6,"uid0":1e300,"e":3,"t":0,"c":0,"f":0,"nc":1,"ns":0})" + markup,
        R"({"v":6,)" + counts + R"(,"g":[0,1,2]})" + markup,                    // a row cut short
        R"({"v":6,)" + counts + R"(,"s":[0,"red"]})" + markup,
        R"({"v":6,)" + counts + "} x" + markup,
        R"({"v":6,)" + counts + markup,
    };
    for (const QString& text : cases) {
        QString why;
        bool notFaithful = true;
        EXPECT_FALSE(Read(text, &why, &notFaithful)) << text.toStdString();
        EXPECT_FALSE(notFaithful) << text.toStdString();
        EXPECT_TRUE(why.contains("damaged")) << why.toStdString();
    }
    // An empty page (no root) is a page all the same.
    const auto empty = Read(QStringLiteral(R"({"v":6,"uid0":7,"e":0,"t":0,"c":0,"f":0,"nc":0,"ns":0})"
                                           "\n"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->nodeCount(), 0);
    EXPECT_EQ(empty->nextFreeUid(), 7);
}

} // namespace
} // namespace ff
