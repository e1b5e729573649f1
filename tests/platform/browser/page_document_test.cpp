// The in-memory page: lookups, markup, colours and the change queue, on
// documents built in code and through the snapshot form.
#include "platform/browser/page_colors.h"
#include "platform/browser/page_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <array>
#include <iterator>
#include <limits>

namespace ff {
namespace {

TEST(PageColors, ColoursComeBackInTheOldControlsForm)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"red", "#ff0000"},         {"#F00", "#ff0000"},         {"#00FF00", "#00ff00"},
        {"rgb(0, 0, 255)", "#0000ff"}, {"rgba(1, 2, 3, 0.5)", "#010203"},
        {"rgba(0, 0, 0, 0)", "transparent"}, {"Transparent", "Transparent"},
        {"ff8800", "#ff8800"},      {"", ""},                    {"inherit", "inherit"},
        {"#a0b1c2", "#a0b1c2"},     {" #a0b1c2 ", "#a0b1c2"},    {"#a0b1cg", "#a0b1cg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizedColor(c.in), c.out) << c.in;
}

class BuiltPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        html = doc.addElement(nullptr, "html");
        body = doc.addElement(html, "body", {{"id", "TheBody"}});
        td = doc.addElement(body, "td", {{"bgcolor", "Red"}});
        doc.addText(td, "A & B\u00a0<x>");
        br = doc.addElement(td, "br");
        doc.addComment(td, " c ");
        span = doc.addElement(td, "span", {{"title", "say \"hi\""}});
        doc.addText(span, "inner");
        doc.setDocumentInfo("file:///x.htm", "X");
        doc.finish();
    }
    PageDocument doc;
    PageNode *html, *body, *td, *br, *span;
};

TEST_F(BuiltPage, MembersReadLikeTheOldObjectModel)
{
    EXPECT_EQ(doc.documentElement(), html);
    EXPECT_EQ(doc.body(), body);
    EXPECT_EQ(td->typeName(), "HTMLTABLECELL");
    EXPECT_EQ(td->childNodes()[0]->typeName(), "DISPHTMLDOMTEXTNODE");
    EXPECT_EQ(td->bgColor(), "#ff0000");
    EXPECT_EQ(span->parentElement(), td);
    EXPECT_EQ(html->parentElement(), nullptr);
    EXPECT_EQ(body->all(), (std::vector<PageNode*>{td, br, span}));
    EXPECT_EQ(doc.getElementById("thebody"), body);
    EXPECT_EQ(doc.getElementById(""), nullptr);
    EXPECT_EQ(td->innerHTML(),
              "A &amp; B&nbsp;&lt;x&gt;<br><!-- c --><span title=\"say &quot;hi&quot;\">inner</span>");
    EXPECT_EQ(td->textContent(), "A & B\u00a0<x>inner");
}

TEST_F(BuiltPage, AttributesAreFoundByWholeNameInAnyCase)
{
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"bgcolor", true}, {"BGCOLOR", true}, {"bgColor", true},
                 {"bgcolo", false}, {"bgcolors", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(td->hasAttribute(c.name), c.found) << c.name;
        EXPECT_EQ(td->getAttribute(c.name), c.found ? "Red" : "") << c.name;
    }
}

TEST_F(BuiltPage, ChangesAreSeenAtOnceAndQueuedForTheLivePage)
{
    const QString before = td->innerHTML();
    doc.setId(span, "MS__ID9");
    doc.setId(span, "MS__ID9"); // no change, nothing queued
    doc.setStyle(td, "backgroundColor", "Yellow");
    doc.setAttribute(body, "id", QString()); // removal

    EXPECT_EQ(doc.getElementById("ms__id9"), span);
    EXPECT_EQ(doc.getElementById("THEBODY"), nullptr);
    EXPECT_NE(td->innerHTML(), before);
    EXPECT_TRUE(td->innerHTML().contains("id=\"MS__ID9\""));
    EXPECT_EQ(td->style().backgroundColor, "#ffff00");

    const QJsonArray changes = doc.takePendingChanges();
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0].toArray()[0].toString(), "attr");
    EXPECT_EQ(changes[0].toArray()[1].toDouble(), double(span->uniqueNumber()));
    EXPECT_EQ(changes[1].toArray()[2].toString(), "backgroundColor");
    EXPECT_EQ(changes[1].toArray()[3].toString(), "Yellow"); // the page gets what was asked
    EXPECT_TRUE(changes[2].toArray()[3].isNull());
    EXPECT_FALSE(doc.hasPendingChanges());
}

TEST_F(BuiltPage, ChangesReachTheLivePageAsJsonThatKeepsEveryCharacter)
{
    // Texts the page script must get back unchanged: quotes, escapes,
    // control characters, the line separators a script literal may not hold,
    // characters beyond the first plane and unpaired surrogates.
    const QString texts[] = {
        "plain", "", "say \"hi\" \\ back", "tab\there\nline\r\x01\x1f",
        QString::fromUtf16(u"caf\u00e9 \u2028 \u2029 \U0001F600"),
        QString(QChar(0xD800)) + "x" + QChar(0xDC00), QString(QChar(0xDBFF)),
    };
    const QString json = [&] {
        for (const QString& t : texts)
            doc.setAttribute(span, "title", t.isEmpty() ? QString("") : t);
        doc.setAttribute(span, "title", QString()); // removed: null
        doc.setStyle(td, "outline", texts[2]);
        return doc.takePendingChangesJson();
    }();
    EXPECT_FALSE(doc.hasPendingChanges());
    for (qsizetype i = 0; i < json.size(); ++i) {
        if (json[i].isHighSurrogate() && i + 1 < json.size() && json[i + 1].isLowSurrogate())
            ++i; // a pair stands as it is
        else
            EXPECT_FALSE(json[i].isSurrogate()) << "unpaired surrogate written at " << i;
    }
    EXPECT_FALSE(json.contains(QChar(0x2028)) || json.contains(QChar(0x2029)));
    QJsonParseError error{};
    const QJsonArray records = QJsonDocument::fromJson(json.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    ASSERT_EQ(records.size(), qsizetype(std::size(texts)) + 2);
    for (qsizetype i = 0; i < qsizetype(std::size(texts)); ++i) {
        const QJsonArray r = records[i].toArray();
        EXPECT_EQ(r[0].toString(), "attr");
        EXPECT_EQ(r[1].toInteger(), span->uniqueNumber());
        EXPECT_EQ(r[2].toString(), "title");
        EXPECT_EQ(r[3].toString(), texts[i]) << i;
    }
    EXPECT_TRUE(records[std::size(texts)].toArray()[3].isNull());
    EXPECT_EQ(records[std::size(texts) + 1].toArray()[0].toString(), "style");
    EXPECT_EQ(records[std::size(texts) + 1].toArray()[3].toString(), texts[2]);
    EXPECT_EQ(doc.takePendingChangesJson(), "[]");
}

TEST_F(BuiltPage, ElementsTakingTheirOwnKeysGoToTheLivePageAsOneRecord)
{
    // Numbers following one another go as a run (a negative length), any
    // other number as itself; an id that is not the element's key goes as
    // an attribute.
    ASSERT_EQ(br->uniqueNumber(), td->uniqueNumber() + 1);
    ASSERT_EQ(span->uniqueNumber(), td->uniqueNumber() + 2);
    ASSERT_LT(body->uniqueNumber(), td->uniqueNumber());
    for (PageNode* e : {td, br, span, body})
        doc.setId(e, e->uniqueKey());
    doc.setId(span, "MS__ID0" + QString::number(span->uniqueNumber())); // not its key
    const QString json = doc.takePendingChangesJson();
    const auto number = [](const PageNode* e) { return QString::number(e->uniqueNumber()); };
    EXPECT_EQ(json, "[[\"keys\"," + number(td) + ",-2," + number(body) + "],[\"attr\"," + number(span) +
                        ",\"id\",\"MS__ID0" + number(span) + "\"]]");

    const QJsonArray records = PageDocument::ChangesFromJson(json);
    ASSERT_EQ(records.size(), 5);
    const PageNode* order[] = {td, br, span, body, span};
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].toArray()[0].toString(), "attr");
        EXPECT_EQ(records[i].toArray()[1].toInteger(), order[i]->uniqueNumber());
        EXPECT_EQ(records[i].toArray()[2].toString(), "id");
        EXPECT_EQ(records[i].toArray()[3].toString(), i < 4 ? order[i]->uniqueKey() : span->id());
    }
}

TEST_F(BuiltPage, OwnKeysQueuedAsRunsKeepTheirPlaceAmongOtherChanges)
{
    // A change between two keys of consecutive numbers splits the run: the
    // page must take the title before the later key, as they were made.
    const auto number = [](const PageNode* e) { return QString::number(e->uniqueNumber()); };
    doc.setId(td, td->uniqueKey());
    doc.setId(br, br->uniqueKey());
    doc.setAttribute(body, "title", "t");
    doc.setId(span, span->uniqueKey());
    doc.setId(body, body->uniqueKey());
    doc.setId(td, "x"); // then not its key any more
    EXPECT_EQ(doc.takePendingChangesJson(), "[[\"keys\"," + number(td) + ",-1],[\"attr\"," + number(body) +
                                                 ",\"title\",\"t\"],[\"keys\"," + number(span) + "," +
                                                 number(body) + "],[\"attr\"," + number(td) + ",\"id\",\"x\"]]");
    EXPECT_FALSE(doc.hasPendingChanges());
}

TEST_F(BuiltPage, StyleChangesLeaveTheMarkupButLaterIdChangesReachIt)
{
    // Highlights are styles, which the markup does not carry; the cached
    // markup must still follow an id set after them.
    const QString before = td->innerHTML();
    doc.setStyle(span, "outlineStyle", "solid");
    EXPECT_EQ(td->innerHTML(), before);
    doc.setId(span, "K2");
    EXPECT_TRUE(td->innerHTML().contains("id=\"K2\""));
    EXPECT_TRUE(body->innerHTML().contains("id=\"K2\""));
}

TEST_F(BuiltPage, SnapshotFormRoundTrips)
{
    doc.setId(td, "K1");
    doc.setId(span, span->uniqueKey());
    // Rows whose numbers go as differences from the row before: later rows
    // higher and lower, with and without an offsetParent.
    doc.setGeometry(body, 0, 0, 800, 600, nullptr);
    doc.setGeometry(td, 8, 1030, 121, 20, body);
    doc.setGeometry(span, -3, 2, 40, 17, td);
    auto copy = PageDocument::fromSnapshot(doc.toSnapshot());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->toSnapshot(), doc.toSnapshot());
    EXPECT_EQ(copy->getElementById("k1")->uniqueNumber(), td->uniqueNumber());
    EXPECT_EQ(copy->url(), "file:///x.htm");
    for (const PageNode* e : doc.all()) {
        const PageNode* c = copy->nodeByUniqueNumber(e->uniqueNumber());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->outerHTML(), e->outerHTML());
        EXPECT_EQ(c->parentNode() ? c->parentNode()->uniqueNumber() : -1,
                  e->parentNode() ? e->parentNode()->uniqueNumber() : -1);
        EXPECT_EQ((std::array{c->offsetLeft(), c->offsetTop(), c->offsetWidth(), c->offsetHeight()}),
                  (std::array{e->offsetLeft(), e->offsetTop(), e->offsetWidth(), e->offsetHeight()}));
        EXPECT_EQ(c->offsetParent() ? c->offsetParent()->uniqueNumber() : -1,
                  e->offsetParent() ? e->offsetParent()->uniqueNumber() : -1);
    }
}

// The first element in document order whose id is `id` in any case, found
// the long way.
PageNode* FirstWithId(const PageDocument& doc, const QString& id)
{
    for (PageNode* e : doc.all())
        if (!id.isEmpty() && e->id().compare(id, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// Every id a look-up could be asked for on `doc`, and some near misses.
QStringList IdsToAsk(const PageDocument& doc)
{
    QStringList ids = {"", "TheBody", "tail", "page-id", "MS__ID", "MS__ID0", "MS__ID-1", "MS__ID 1"};
    for (int i = 0; i < doc.nodeCount(); ++i) {
        const PageNode* n = doc.nodeAt(i);
        const QString number = QString::number(n->uniqueNumber());
        ids << "MS__ID" + number << "ms__id" + number << "MS__ID0" + number << "MS__ID+" + number
            << n->id();
    }
    return ids;
}

TEST(PageDocumentIds, KeysGivenAsIdsAreFoundAsAnyIdWouldBe)
{
    PageDocument doc;
    PageNode* html = doc.addElement(nullptr, "html");
    PageNode* head = doc.addElement(html, "head");
    PageNode* body = doc.addElement(html, "body", {{"id", "TheBody"}});
    PageNode* td1 = doc.addElement(body, "td");
    PageNode* td2 = doc.addElement(body, "td", {{"ID", "page-id"}});
    PageNode* td3 = doc.addElement(body, "td");
    doc.addText(td3, "text");
    PageNode* tail = doc.addElement(html, "div", {{"id", "Tail"}});
    doc.finish();
    // Outside the body, and before it: the head holds td2's key as its id,
    // and td3 holds its own key, but not in key form.
    doc.setId(head, td2->uniqueKey());
    doc.setId(td3, td3->uniqueKey().toLower());
    doc.dropPendingChanges();

    auto expectLikeTheLongWay = [](const PageDocument& d, const char* when) {
        for (const QString& id : IdsToAsk(d))
            EXPECT_EQ(d.getElementById(id), FirstWithId(d, id)) << when << ": " << id.toStdString();
    };
    const quint64 before = doc.generation();
    doc.giveKeysAsIds({body});
    EXPECT_NE(doc.generation(), before);
    EXPECT_EQ(doc.takePendingChanges().size(), 3); // td1, td2, td3; not the body itself
    EXPECT_EQ(td2->id(), td2->uniqueKey());
    EXPECT_EQ(doc.getElementById(td2->uniqueKey()), head);
    EXPECT_EQ(doc.getElementById(td3->uniqueKey().toLower()), td3);
    EXPECT_EQ(doc.getElementById("tail"), tail);
    expectLikeTheLongWay(doc, "keys given");

    // Any id set afterwards is seen at once.
    doc.setId(td1, "TAIL");
    EXPECT_EQ(doc.getElementById("tail"), td1);
    expectLikeTheLongWay(doc, "an id changed");

    // The page read again after its capture holds its keys: nothing changes
    // for them. Ids that only look like keys are not taken for them.
    doc.giveKeysAsIds({body});
    auto again = PageDocument::fromSnapshot(doc.toSnapshot());
    ASSERT_TRUE(again);
    const quint64 unchanged = again->generation();
    again->giveKeysAsIds({again->body(), again->body()});
    EXPECT_EQ(again->generation(), unchanged);
    EXPECT_FALSE(again->hasPendingChanges());
    EXPECT_EQ(again->getElementById(td1->uniqueKey())->uniqueNumber(), td1->uniqueNumber());
    expectLikeTheLongWay(*again, "read again");

    doc.setId(td1, td2->uniqueKey());
    doc.setId(td2, td2->uniqueKey() + "0");
    doc.setId(td3, "MS__ID0" + QString::number(td3->uniqueNumber()));
    auto lookalikes = PageDocument::fromSnapshot(doc.toSnapshot());
    ASSERT_TRUE(lookalikes);
    lookalikes->giveKeysAsIds({lookalikes->body()});
    EXPECT_EQ(lookalikes->takePendingChanges().size(), 3);
    for (PageNode* e : lookalikes->body()->all())
        EXPECT_EQ(e->id(), "MS__ID" + QString::number(e->uniqueNumber()));
    expectLikeTheLongWay(*lookalikes, "look-alike ids");
}

TEST(PageDocumentSnapshot, DamagedSnapshotsAreRefusedWithAReason)
{
    const char* cases[] = {
        "not json",
        R"({"v":4,"n":[0,"HTML",1,"id",0],"g":[0,0,0,0,0,-1]})",       // an older form
        R"({"v":5})",                                                   // no nodes
        R"({"v":5,"n":[0,"HTML",0,8,"B",0]})",                         // closes more than is open
        R"({"v":5,"n":[-1,"?"]})",                                      // no such kind of node
        R"({"v":5,"n":[0,0,0]})",                                       // a tag number never given
        R"({"v":5,"n":[0,"HTML",2,0,"x"]})",                           // a name number never given
        R"({"v":5,"n":[0,"HTML",2,"id",5]})",                          // a number for a value
        R"({"v":5,"n":[0,"HTML",2,"title",0]})",                       // an own key but for an id
        R"({"v":5,"n":[0,"HTML",4,"id",0,0,0]})",                      // two own keys
        R"({"v":5,"n":[0,"HTML",3,"id",0]})",                          // two own keys, one last
        R"({"v":5,"n":[0,"HTML",4,"a","b"]})",                         // attributes missing
        R"({"v":5,"n":[0,"HTML",0],"g":[3,0,0,0,0,-1]})",              // geometry of no node
        R"({"v":5,"n":[0,"HTML",0],"g":[0,0,0,0,0,-1,0,0,0,0]})",      // a row cut short
        R"({"v":5,"n":[0,"HTML",0],"s":[0,"red"]})",                   // style cut short
        R"({"v":5,"n":[0,"HTML",0,2,"x"],"w":[1,2]})",                 // a white-space turn at a text
        R"({"v":5,"w":[3,2],"n":[0,"HTML",0]})",                        // ... at no node
        R"({"v":5,"n":[0,"HTML",0],"w":[0,3]})",                        // ... to no known style
        R"({"v":5,"n":[0,"HTML",0],"w":[0]})",                          // ... cut short
        R"({"v":5,"n":[0,"HTML",0)",                                    // cut off
        R"({"v":5,"n":[0,"HTML",0]} x)",                                // trailing text
        // Numbers out of range: refused, never wrapped around or reserved for.
        R"({"v":5,"n":[0,"HTML",2147483647,"a","b"]})",                // more attributes than text
        R"({"v":5,"n":[1,1e300,"HTML",0]})",                            // a node number past any count
        R"({"v":5,"n":[1,1e17,"HTML",0]})",                             // past the script's whole numbers
        R"({"v":5,"n":[0,"HTML",0],"g":[1e300,0,0,0,0,-1]})",
        R"({"v":5,"n":[0,"HTML",0],"s":[4294967296,"","","","","","","",""]})",
        R"({"v":5,"n":[4294967296,"HTML",0]})",
        R"({"v":2e10,"n":[]})",
    };
    for (const char* c : cases) {
        QString why;
        EXPECT_FALSE(PageDocument::fromSnapshot(c, &why)) << c;
        EXPECT_FALSE(why.isEmpty()) << c;
    }
}

// Geometry past the browser's whole numbers is held at their ends; a value
// nested deeper than any snapshot writes is refused, not followed down the
// stack.
TEST(PageDocumentSnapshot, OutOfRangeGeometryIsClampedAndDeepExtrasRefused)
{
    auto doc = PageDocument::fromSnapshot(
        R"({"v":5,"n":[0,"HTML",0],"g":[0,1e300,-1e300,5e9,20,1e300]})");
    ASSERT_TRUE(doc);
    PageNode* html = doc->nodeByUniqueNumber(1);
    ASSERT_TRUE(html);
    EXPECT_EQ(html->offsetLeft(), std::numeric_limits<int>::max());
    EXPECT_EQ(html->offsetTop(), std::numeric_limits<int>::min());
    EXPECT_EQ(html->offsetWidth(), std::numeric_limits<int>::max());
    EXPECT_EQ(html->offsetParent(), nullptr);

    const QString deep = QStringLiteral(R"({"v":5,"extra":)") + QString(100000, QLatin1Char('['))
                         + QString(100000, QLatin1Char(']')) + QStringLiteral(R"(,"n":[]})");
    QString why;
    EXPECT_FALSE(PageDocument::fromSnapshot(QStringView(deep), &why));
    EXPECT_FALSE(why.isEmpty());
}

// The page's text arrives with every JSON escape and numbers in any JSON
// form; geometry and styles may come ahead of the nodes they describe.
// Names sent once are then given by number, an element's own key as id by
// 0 (or, as its last attribute, by the count's low bit), and geometry rows
// by their differences from the row before.
// A captured page's rows hold the same attributes but for their own keys as
// ids: they share what is alike, and each changes apart.
TEST(PageDocumentSnapshot, RowsReadWithTheirOwnKeysChangeApart)
{
    auto doc = PageDocument::fromSnapshot(QStringLiteral(
        R"({"v":5,"n":[0,"HTML",0, 0,"BODY",0, 0,"TD",3,"class","label", 2,"a",)"
        R"( 4,2,3,0,"label", 2,"b", 4,2,3,0,"label", 2,"c"]})"));
    ASSERT_TRUE(doc);
    const std::vector<PageNode*> td = doc->getElementsByTagName("TD");
    ASSERT_EQ(td.size(), 3u);
    for (PageNode* e : td) {
        const QString key = "MS__ID" + QString::number(e->uniqueNumber());
        EXPECT_EQ(e->id(), key);
        EXPECT_EQ(e->getAttribute("ID"), key);
        EXPECT_EQ(e->attributes(), (QList<QPair<QString, QString>>{{"class", "label"}, {"id", key}}));
        EXPECT_EQ(doc->getElementById(key.toLower()), e);
    }
    EXPECT_EQ(td[1]->outerHTML(), R"(<td class="label" id="MS__ID4">b</td>)");
    const quint64 before = doc->generation();
    doc->giveKeysAsIds({doc->body()});
    EXPECT_EQ(doc->generation(), before);
    EXPECT_FALSE(doc->hasPendingChanges());

    doc->setAttribute(td[0], "class", "value");
    doc->setId(td[1], "price");
    EXPECT_EQ(td[0]->outerHTML(), R"(<td class="value" id="MS__ID3">a</td>)");
    EXPECT_EQ(td[1]->outerHTML(), R"(<td class="label" id="price">b</td>)");
    EXPECT_EQ(td[2]->outerHTML(), R"(<td class="label" id="MS__ID5">c</td>)");
    EXPECT_EQ(doc->getElementById("price"), td[1]);
    EXPECT_EQ(doc->getElementById("MS__ID4"), nullptr);
    EXPECT_EQ(doc->getElementById("MS__ID5"), td[2]);
    EXPECT_EQ(doc->takePendingChanges().size(), 2);

    // Written out and read again, the same page.
    auto again = PageDocument::fromSnapshot(doc->toSnapshot());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body()->innerHTML(), doc->body()->innerHTML());
    EXPECT_EQ(again->toSnapshot(), doc->toSnapshot());
}

TEST(PageDocumentSnapshot, RowsGivenTheirKeysOnAFirstCaptureChangeApart)
{
    // A page read for the first time: rows alike share their attributes,
    // one row has an id of the page's own, the last none at all.
    auto doc = PageDocument::fromSnapshot(QStringLiteral(
        R"({"v":5,"n":[0,"HTML",0, 0,"BODY",0, 0,"TD",2,"class","label", 2,"a",)"
        R"( 4,2,2,0,"label", 2,"b", 4,2,4,0,"label","id","price", 2,"c", 4,2,0, 2,"d"]})"));
    ASSERT_TRUE(doc);
    const std::vector<PageNode*> td = doc->getElementsByTagName("TD");
    ASSERT_EQ(td.size(), 4u);
    doc->giveKeysAsIds({doc->body()});
    EXPECT_EQ(doc->takePendingChanges().size(), 4);
    auto key = [](const PageNode* e) { return "MS__ID" + QString::number(e->uniqueNumber()); };
    for (PageNode* e : td) {
        EXPECT_EQ(e->id(), key(e));
        EXPECT_EQ(e->getAttribute("id"), key(e));
        EXPECT_EQ(doc->getElementById(key(e)), e);
    }
    EXPECT_EQ(td[1]->attributes(), (QList<QPair<QString, QString>>{{"class", "label"}, {"id", key(td[1])}}));
    EXPECT_EQ(td[2]->attributes(), (QList<QPair<QString, QString>>{{"class", "label"}, {"id", key(td[2])}}));
    EXPECT_EQ(td[3]->attributes(), (QList<QPair<QString, QString>>{{"id", key(td[3])}}));
    EXPECT_EQ(doc->getElementById("price"), nullptr);

    doc->setAttribute(td[0], "class", "value");
    doc->setId(td[1], "price");
    EXPECT_EQ(td[0]->outerHTML(), R"(<td class="value" id="MS__ID3">a</td>)");
    EXPECT_EQ(td[1]->outerHTML(), R"(<td class="label" id="price">b</td>)");
    EXPECT_EQ(td[2]->outerHTML(), R"(<td class="label" id="MS__ID5">c</td>)");
    EXPECT_EQ(td[3]->outerHTML(), R"(<td id="MS__ID6">d</td>)");
    EXPECT_EQ(doc->getElementById("price"), td[1]);

    // Written out and read again, the same page.
    auto again = PageDocument::fromSnapshot(doc->toSnapshot());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body()->innerHTML(), doc->body()->innerHTML());
}

TEST(PageDocumentSnapshot, ReadsEscapesNumbersAndSectionsInAnyOrder)
{
    const QString json = QString::fromUtf8(
        R"({"g":[1,-3,2.5e1,9.9E1,20,-1, 3,4,-20,10,10,0],)"
        R"("s":[1,"red","","","","bold","","",""],)"
        R"("v":5,"title":"A \"q\" \\ \/ \u00e9 \ud83d\ude00","url":null,"extra":{"k":[true,false,null]},)"
        R"("n":[1,7,"html",0, 1,9,"dIv",2,"Title","x\ty\n", 2,"caf\u00e9 &amp;", 3,"c",)"
        R"( 4,1,4,"id",0,0,"t", 0,1,3,0,"u"]})");
    QString why;
    auto doc = PageDocument::fromSnapshot(QStringView(json), &why);
    ASSERT_TRUE(doc) << why.toStdString();
    EXPECT_EQ(doc->title(), QString::fromUtf8("A \"q\" \\ / \u00e9 \U0001F600"));
    EXPECT_TRUE(doc->url().isEmpty());
    PageNode* div = doc->nodeByUniqueNumber(9);
    ASSERT_TRUE(div);
    EXPECT_EQ(div->tagName(), "DIV");
    EXPECT_EQ(div->typeName(), "HTMLDIVELEMENT");
    EXPECT_EQ(div->getAttribute("title"), "x\ty\n");
    EXPECT_EQ(div->offsetLeft(), -3);
    EXPECT_EQ(div->offsetTop(), 25);
    EXPECT_EQ(div->offsetWidth(), 99);
    EXPECT_EQ(div->offsetHeight(), 20);
    EXPECT_EQ(div->offsetParent(), nullptr);
    EXPECT_EQ(div->style().color, "#ff0000");
    EXPECT_EQ(div->style().fontWeight, "bold");
    ASSERT_EQ(div->childNodes().size(), 2u);
    EXPECT_EQ(div->childNodes()[0]->data(), QString::fromUtf8("caf\u00e9 &amp;"));
    EXPECT_TRUE(div->childNodes()[1]->isComment());

    // The element after the comment closes the DIV: its sibling, numbered
    // next, its tag and a name by number, its own key as id.
    PageNode* next = doc->nodeByUniqueNumber(10);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->parentNode(), doc->documentElement());
    EXPECT_EQ(next->tagName(), "DIV");
    EXPECT_EQ(next->id(), "MS__ID10");
    EXPECT_EQ(next->uniqueKey(), "MS__ID10");
    EXPECT_EQ(next->getAttribute("title"), "t");
    // Its child, numbered next, sends its own key as the last attribute
    // by the count's low bit alone.
    PageNode* child = doc->nodeByUniqueNumber(11);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->parentNode(), next);
    EXPECT_EQ(child->attributes(), (QList<QPair<QString, QString>>{{"Title", "u"}, {"id", "MS__ID11"}}));
    EXPECT_EQ(doc->getElementById("ms__id11"), child);
    EXPECT_EQ(next->outerHTML(), R"(<div id="MS__ID10" Title="t"><div Title="u" id="MS__ID11"></div></div>)");
    // Its geometry row against the DIV's: node 1 + 3, offsetTop 25 - 20,
    // offsetParent -1 + 0 (none); offsetLeft and the sizes as they are.
    EXPECT_EQ(next->offsetLeft(), 4);
    EXPECT_EQ(next->offsetTop(), 5);
    EXPECT_EQ(next->offsetParent(), nullptr);
    EXPECT_EQ(next->offsetWidth(), 10);
    EXPECT_EQ(next->offsetHeight(), 10);

    // Written out (numbers 7, 9 and 10: a jump, then the next) and read again.
    auto again = PageDocument::fromSnapshot(doc->toSnapshot());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->documentElement()->uniqueNumber(), 7);
    EXPECT_EQ(again->documentElement()->innerHTML(), doc->documentElement()->innerHTML());
    ASSERT_TRUE(again->nodeByUniqueNumber(10));
    EXPECT_EQ(again->nodeByUniqueNumber(10)->offsetTop(), 5);
    EXPECT_EQ(again->toSnapshot(), doc->toSnapshot());

    // No base address: the page's own.
    auto bare = PageDocument::fromSnapshot(R"({"v":5,"url":"http://a.test/b","base":null,"n":[]})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->baseUrl(), "http://a.test/b");

    // Whole numbers written with a point or an exponent are whole all the same.
    auto spelled = PageDocument::fromSnapshot(R"({"v":5e0,"n":[1.0,7,"html",0.0]})");
    ASSERT_TRUE(spelled);
    EXPECT_EQ(spelled->documentElement()->uniqueNumber(), 7);
}

// Where the page's white-space turns decides how each text below reads; the
// turns go through the snapshot form whatever order they were set in.
TEST(PageDocumentWhiteSpace, TurnsHoldBelowThemUntilTheNextTurn)
{
    PageDocument doc;
    PageNode* html = doc.addElement(nullptr, "html");
    PageNode* body = doc.addElement(html, "body");
    PageNode* plain = doc.addText(doc.addElement(body, "div"), "\n    350 N Forest #20\n  ");
    PageNode* pre = doc.addElement(body, "pre");
    PageNode* kept = doc.addText(pre, "Cash\n  VA\n");
    PageNode* span = doc.addElement(pre, "span");
    PageNode* joined = doc.addText(span, "no\n  FHA");
    PageNode* lines = doc.addText(doc.addElement(span, "div"), "\n  one\n   two  three\n");
    PageNode* after = doc.addText(pre, "\n  terms\n");
    doc.finish();
    EXPECT_EQ(plain->shownText(), "350 N Forest #20"); // no turns at all
    doc.setWhiteSpace(lines->parentNode(), TextWhiteSpace::PreLine);
    doc.setWhiteSpace(span, TextWhiteSpace::Normal);
    doc.setWhiteSpace(pre, TextWhiteSpace::Pre);

    const std::pair<PageNode*, const char*> cases[] = {
        {plain, "350 N Forest #20"}, {kept, "Cash\n  VA"},       {joined, "no FHA"},
        {lines, "one\ntwo three"},   {after, "terms"},           {html, ""},
    };
    for (const auto& [node, shown] : cases)
        EXPECT_EQ(node->shownText(), QString::fromLatin1(shown)) << node->data().toStdString();
    EXPECT_EQ(doc.whiteSpaceOf(kept), TextWhiteSpace::Pre);
    EXPECT_EQ(doc.whiteSpaceOf(body), TextWhiteSpace::Normal);

    auto copy = PageDocument::fromSnapshot(doc.toSnapshot());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->toSnapshot(), doc.toSnapshot());
    for (const PageNode* node : copy->getElementsByTagName("*"))
        EXPECT_EQ(copy->whiteSpaceOf(node), doc.whiteSpaceOf(doc.nodeAt(node->documentOrder())));
    EXPECT_TRUE(doc.toSnapshot().contains("\"w\":["));
    PageDocument none;
    none.addElement(nullptr, "html");
    none.finish();
    EXPECT_FALSE(none.toSnapshot().contains("\"w\"")); // snapshots without turns read as before
}

} // namespace
} // namespace ff
