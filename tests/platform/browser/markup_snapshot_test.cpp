// The loader reads a page from its markup (and the boxes the page reads
// while the loader reads the markup); the document must be the one the
// node walk reads from the same page, byte for byte (geometry and styles
// included): on a fresh page, on a page whose elements took their keys, and
// after the page's own script changed its nodes, also when the page changes
// between the markup and its boxes. Where the markup cannot be a faithful
// copy of the live nodes, the loader takes the node walk instead.
#include "platform/browser/page_loader.h"
#include "platform/browser/page_snapshot_script.h"
#include "platform/page_network/capture_moment.h"
#include "support/wait_for.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cctype>
#include <gtest/gtest.h>

namespace ff {
namespace {

QString Fixture(const QString& relative) { return QStringLiteral(FF_FIXTURES_DIR "/") + relative; }

// Every page fixture of the test suites (relative paths, sorted), but the
// hostile pages of a user folder, whose scripts go on changing them as they
// try to reach the files beside them.
std::vector<QString> PageFixtures()
{
    std::vector<QString> out;
    const QDir top(QStringLiteral(FF_FIXTURES_DIR));
    QDirIterator it(top.path(), {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = top.relativeFilePath(it.next());
        if (!page.startsWith(QLatin1String("page_network/user_folder/")))
            out.push_back(page);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The first line where two snapshots part, with the line of each.
std::string FirstDifference(const QByteArray& markup, const QByteArray& walk)
{
    const QList<QByteArray> a = markup.split('\n'), b = walk.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray x = a.value(i, "(end)"), y = b.value(i, "(end)");
        if (x != y)
            return "line " + std::to_string(i + 1) + ":\n  markup: " + x.left(300).toStdString() +
                   "\n  walk:   " + y.left(300).toStdString();
    }
    return "none";
}

// How far a page is taken before the snapshot compared.
enum class Stage {
    Fresh,   // as loaded
    Keyed,   // snapshotted once, every element given its key as id
    Changed, // keyed, then the page's script added and removed nodes
};

// What a page's own script does after a capture: a note put first, the last
// element dropped with the indentation ahead of it (which leaves no two
// texts side by side), a styled paragraph added at the end.
const QString kPageChanges = QStringLiteral(R"JS((function () {
  var host = document.body || document.documentElement;
  var note = document.createElement('div');
  note.className = 'late-note';
  note.innerHTML = '\n  <span>Price reduced</span> <b>$1,000</b>\n';
  host.insertBefore(note, host.firstChild);
  var last = host.lastElementChild;
  if (last && last !== note) {
    if (last.previousSibling && last.previousSibling.nodeType === 3) last.previousSibling.remove();
    last.remove();
  }
  var p = document.createElement('p');
  p.textContent = 'Open house Sunday';
  p.setAttribute('style', 'color: #c00; text-align: center');
  host.appendChild(p);
  return 1;
})())JS");

// The page's clock stands still from its first script on: what its own
// scripts set to run later (timers, animation frames, idle callbacks) never
// runs. Each form's snapshot is read from a load of its own, and a page that
// changes itself a while after its load (a consent layer drawn again when
// its remote part answers) would otherwise show one form its first round
// and the other its second whenever the machine is slow enough; what the
// page does while it loads still runs, so both forms read that.
const QString kStoppedClock = QStringLiteral(R"JS((function () {
  var next = 0;
  function never() { return ++next; }
  function forget() {}
  window.setTimeout = window.setInterval = never;
  window.requestAnimationFrame = window.requestIdleCallback = never;
  window.clearTimeout = window.clearInterval = forget;
  window.cancelAnimationFrame = window.cancelIdleCallback = forget;
})();)JS");

class MarkupSnapshot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loader = new PageLoader(QSize(1024, 768));
        QWebEngineScript clock;
        clock.setName(QStringLiteral("stopped-clock"));
        clock.setSourceCode(kStoppedClock);
        clock.setInjectionPoint(QWebEngineScript::DocumentCreation);
        clock.setWorldId(QWebEngineScript::MainWorld);
        clock.setRunsOnSubFrames(true);
        loader->view()->page()->scripts().insert(clock);
    }
    static void TearDownTestSuite()
    {
        delete loader;
        loader = nullptr;
    }

    // The node walk's snapshot, read as the loader read every page before.
    static std::shared_ptr<PageDocument> walkSnapshot()
    {
        static qint64 stamp = 1'000'000'000; // apart from the loader's
        const QVariant v = loader->runScript(PageSnapshotScript(++stamp));
        QString why;
        auto doc = PageDocument::fromSnapshot(QStringView(v.toString()), &why);
        EXPECT_TRUE(doc) << why.toStdString();
        if (doc)
            doc->setSnapshotStamp(stamp);
        return doc;
    }

    static std::shared_ptr<PageDocument> take(bool markup)
    {
        if (!markup)
            return walkSnapshot();
        auto doc = loader->snapshot();
        EXPECT_TRUE(doc) << loader->lastError().toStdString();
        return doc;
    }

    // Loads the page, runs `script` in the page's own world, takes it to
    // `stage` with snapshots of one form and answers that form's snapshot.
    static std::shared_ptr<PageDocument> pageAt(const QString& path, const QString& script, Stage stage,
                                                bool markup)
    {
        if (!loader->loadFile(path)) {
            ADD_FAILURE() << loader->lastError().toStdString();
            return nullptr;
        }
        // A machine busy enough holds a page past the capture's outer bound,
        // which tells it as it is shown so far; both forms are to read it
        // whole.
        if (!CaptureMoment::of(loader->view()->page())->missing().isEmpty()) {
            EXPECT_TRUE(test::WaitFor([] { return !loader->view()->page()->isLoading(); }, 120000))
                << "the page's load did not end";
        }
        if (!script.isEmpty()) {
            EXPECT_TRUE(loader->runScript(script, QWebEngineScript::MainWorld).isValid());
        }
        if (stage != Stage::Fresh) {
            auto first = take(markup);
            if (!first)
                return nullptr;
            PageNode* root = first->documentElement();
            if (!root) {
                ADD_FAILURE() << "the page has no document element";
                return nullptr;
            }
            first->setId(root, root->uniqueKey());
            first->giveKeysAsIds({root});
            loader->applyChanges(first->takePendingChangesJson());
            if (stage == Stage::Changed) {
                EXPECT_TRUE(loader->runScript(kPageChanges, QWebEngineScript::MainWorld).isValid());
            }
        }
        return take(markup);
    }

    // Both forms of the page at every stage are the same document; answers
    // how the loader read each stage's.
    static std::vector<PageLoader::Timing> expectSameDocuments(const QString& path, const QString& script = {})
    {
        std::vector<PageLoader::Timing> forms;
        for (const Stage stage : {Stage::Fresh, Stage::Keyed, Stage::Changed}) {
            const auto viaLoader = pageAt(path, script, stage, true);
            forms.push_back(loader->lastTiming());
            EXPECT_EQ(loader->lastTiming().changedUnder, 0);
            // The markup and its boxes read as one text: the same document.
            if (viaLoader && loader->lastTiming().form == 6 && !loader->lastTiming().joinedTexts)
                expectOneTextReadsSo(*viaLoader);
            const auto viaWalk = pageAt(path, script, stage, false);
            if (!viaLoader || !viaWalk)
                continue;
            const QByteArray a = viaLoader->toSnapshot(), b = viaWalk->toSnapshot();
            EXPECT_TRUE(a == b) << "stage " << int(stage) << ", first difference at "
                                << FirstDifference(a, b);
        }
        return forms;
    }

    // The page's markup snapshot taken again with both scripts in one
    // call, its answers read as one text (the boxes in the head), gives
    // `doc` (taken just before from the same page).
    static void expectOneTextReadsSo(const PageDocument& doc)
    {
        static qint64 stamp = 2'000'000'000;
        ++stamp;
        // The numbers doc's snapshot set aside go back, as for a retake.
        const QString both = QStringLiteral("(function () { var a = %1; return [a, %2]; })()")
                                 .arg(PageMarkupSnapshotScript(stamp, doc.snapshotStamp()),
                                      PageMarkupBoxesScript(stamp));
        const QStringList answers = loader->runScript(both).toStringList();
        ASSERT_EQ(answers.size(), 2);
        const QString& markup = answers[0];
        const qsizetype headEnd = markup.indexOf(u'\n');
        ASSERT_GT(headEnd, 0);
        const QString oneText = markup.left(headEnd - 1) + u',' + answers[1].mid(1) + markup.mid(headEnd);
        QString why;
        const auto again = PageDocument::fromMarkupSnapshot(QStringView(oneText), &why);
        ASSERT_TRUE(again) << why.toStdString();
        const QByteArray a = doc.toSnapshot(), b = again->toSnapshot();
        EXPECT_TRUE(a == b) << "one text, first difference at " << FirstDifference(a, b);
    }

    static inline PageLoader* loader = nullptr;
};

// Each case twice: the boxes read by a script of their own, and by the
// markup's script (as a large page reads them).
template <typename Case, size_t N>
std::vector<std::pair<Case, bool>> CasesBothWays(const Case (&cases)[N])
{
    std::vector<std::pair<Case, bool>> out;
    for (const bool large : {false, true})
        for (const Case& c : cases)
            out.emplace_back(c, large);
    return out;
}

// Pages as sites send them (indented, styled from style sheets, with icons,
// forms, scripts, entities and framesets) are read from their markup, and
// give what the node walk gives.
// Read either way: the boxes by a script of their own, or (as a large page
// reads them) by the markup's script. One test a page, so that a fault names
// its page and the pages are read side by side.
class EveryPageFixture : public MarkupSnapshot, public ::testing::WithParamInterface<QString> {};

TEST(MarkupSnapshotPages, EveryPageFixtureIsRead) { EXPECT_GE(PageFixtures().size(), 15u); }

TEST_P(EveryPageFixture, ReadsAsTheNodeWalkReadsIt)
{
    for (const bool large : {false, true}) {
        loader->setBoxesWithMarkupFromForTests(large ? 1 : kBoxesWithMarkupFrom);
        SCOPED_TRACE(large ? "boxes with the markup" : "boxes by a script of their own");
        for (const PageLoader::Timing& read : expectSameDocuments(Fixture(GetParam()))) {
            EXPECT_EQ(read.form, 6);
            EXPECT_EQ(read.boxesWithMarkup, large);
        }
    }
    loader->setBoxesWithMarkupFromForTests(kBoxesWithMarkupFrom);
}

// A test's name: the page's path with "_" for what a name cannot hold.
std::string PageTestName(const ::testing::TestParamInfo<QString>& info)
{
    std::string name = info.param.toStdString();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryPageFixture, ::testing::ValuesIn(PageFixtures()), PageTestName);

// The engine's own counts that tell the markup from the live nodes: each
// text node is counted, adjacent and empty ones too (else two texts made by
// script would read back as one).
TEST_F(MarkupSnapshot, TheEngineCountsEveryTextNodeAlone)
{
    ASSERT_TRUE(loader->loadFile(Fixture(QStringLiteral("browser/markup/built_by_script.html"))));
    const QVariant counts = loader->runScript(QStringLiteral(R"JS((function () {
  function texts() {
    return document.evaluate('count(.//text())', document.documentElement, null,
                             XPathResult.NUMBER_TYPE, null).numberValue;
  }
  function walked() {
    var w = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT), n = 0;
    while (w.nextNode()) n++;
    return n;
  }
  var out = [texts() - walked()], th = document.querySelector('th');
  th.appendChild(document.createTextNode(' (est.)')); // beside the th's own text
  out.push(texts() - walked());
  th.appendChild(document.createTextNode(''));
  out.push(texts() - walked());
  document.body.insertBefore(document.createTextNode(''), document.body.firstChild);
  out.push(texts() - walked(), walked());
  return out.join(' ');
})())JS"));
    const QStringList parts = counts.toString().split(u' ');
    ASSERT_EQ(parts.size(), 5) << counts.toString().toStdString();
    EXPECT_EQ(parts.mid(0, 4).join(u' '), QStringLiteral("0 0 0 0"));
    EXPECT_GT(parts[4].toInt(), 10);
}

// Live nodes the markup cannot tell: the loader falls back to the node
// walk, and the document is the node walk's. Indentation texts side by side
// (what a script leaves that takes an element from between two) read as
// one, which both forms leave out: the markup is read again with them
// joined. Icons of other namespaces are no such case.
TEST_F(MarkupSnapshot, PagesTheMarkupCannotTellAreReadByTheNodeWalk)
{
    const QString listing = Fixture(QStringLiteral("browser/markup/listing_icons.html"));
    struct Case {
        const char* name;
        const char* script; // run in the page's own world after the load
        int form;           // 5: walked, 6: read from the markup, 0: either
        bool joins = false; // read from the markup with indentation texts joined
    };
    const Case cases[] = {
        {"a text beside a text", "document.querySelector('h1').appendChild(document.createTextNode(' (new)')); 1", 5},
        {"an element taken from between two indentations", "document.querySelector('nav').remove(); 1", 6, true},
        {"blanks beside an indentation",
         "var h = document.querySelector('h1'); h.parentNode.insertBefore(document.createTextNode('  '), h); 1", 5},
        {"an empty text", "document.querySelector('td').appendChild(document.createTextNode('')); 1", 5},
        {"an element inside a line break", "document.querySelector('br').appendChild(document.createElement('i')); 1",
         5},
        {"an element inside a script",
         "document.querySelector('body script').appendChild(document.createElement('b')); 1", 5},
        {"a template",
         "var t = document.createElement('template'); t.innerHTML = '<div class=\"card\">Saved</div>';"
         " document.body.appendChild(t); 1",
         0},
        {"icons drawn by script",
         "var s = document.createElementNS('http://www.w3.org/2000/svg', 'svg');"
         " s.appendChild(document.createElementNS('http://www.w3.org/2000/svg', 'circle')).setAttribute('r', '4');"
         " document.querySelector('h1').appendChild(s);"
         " var m = document.createElementNS('http://www.w3.org/1998/Math/MathML', 'math');"
         " m.appendChild(document.createElementNS('http://www.w3.org/1998/Math/MathML', 'mi')).textContent = 'x';"
         " document.querySelector('footer p').appendChild(m); 1",
         6},
    };
    for (const auto& [c, large] : CasesBothWays(cases)) {
        SCOPED_TRACE(std::string(c.name) + (large ? ", boxes with the markup" : ""));
        loader->setBoxesWithMarkupFromForTests(large ? 1 : kBoxesWithMarkupFrom);
        const std::vector<PageLoader::Timing> reads = expectSameDocuments(listing, QString::fromUtf8(c.script));
        ASSERT_EQ(reads.size(), 3u);
        for (const PageLoader::Timing& read : reads) {
            if (c.form != 0) {
                EXPECT_EQ(read.form, c.form);
            }
            EXPECT_EQ(read.joinedTexts > 0, c.joins);
        }
        // A document whose markup once was not faithful is walked at once
        // from then on (the markup would not be either, mostly).
        if (c.form == 5) {
            EXPECT_TRUE(reads[0].retaken);
            EXPECT_FALSE(reads[2].retaken);
        }
    }

    loader->setBoxesWithMarkupFromForTests(kBoxesWithMarkupFrom);

    // A document that is not HTML serialises otherwise: the script walks
    // its nodes at once, in one round trip.
    QTemporaryDir dir;
    const QString xhtml = QDir(dir.path()).filePath(QStringLiteral("listing.xhtml"));
    QFile f(xhtml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n  <head><title>Listing 3</title></head>\n"
            "  <body>\n    <div class=\"facts\">\n      <table><tr><td>Price</td><td>$210,000</td></tr></table>\n"
            "    </div>\n    <svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" "
            "height=\"8\"/></svg>\n  </body>\n</html>\n");
    f.close();
    for (const PageLoader::Timing& read : expectSameDocuments(xhtml)) {
        EXPECT_EQ(read.form, 5);
        EXPECT_FALSE(read.retaken);
    }
}

// The numbers a markup snapshot gives its elements reach the page with the
// first batch of changes, ahead of them, once; a later snapshot's list
// makes an older batch's numbers land nowhere.
TEST_F(MarkupSnapshot, TheBindGivesThePageTheNumbersOnce)
{
    ASSERT_TRUE(loader->loadFile(Fixture(QStringLiteral("browser/markup/built_by_script.html"))));
    auto doc = loader->snapshot();
    ASSERT_TRUE(doc) << loader->lastError().toStdString();
    ASSERT_EQ(loader->lastTiming().form, 6);
    EXPECT_TRUE(doc->hasPendingChanges()); // the bind, with no change made
    PageNode* price = doc->getElementsByTagName(QStringLiteral("TD")).front();
    doc->setStyle(price, QStringLiteral("outline"), QStringLiteral("2px solid red"));
    const QString batch = doc->takePendingChangesJson();
    EXPECT_TRUE(batch.startsWith(QStringLiteral("[[\"bind\",%1,%2,")
                                     .arg(doc->snapshotStamp())
                                     .arg(doc->nextFreeUid())))
        << batch.toStdString();
    // A stand-in page takes the changes alone.
    const QJsonArray records = PageDocument::ChangesFromJson(batch);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].toArray()[0].toString(), QStringLiteral("style"));
    EXPECT_FALSE(doc->hasPendingChanges());
    EXPECT_FALSE(doc->takePendingChangesJson().contains(QLatin1String("bind")));

    // The page's numbers: every element's, as the document has them.
    const QString numbers = QStringLiteral(
        "(function(){var W=window.__ffPage,l=document.querySelectorAll('*'),o=[];"
        "for(var i=0;i<l.length;i++)o.push(l[i].__ffUid||0);return o.join(' ')+'|'+W.next;})()");
    QStringList expected;
    for (const PageNode* e : doc->all())
        expected << QString::number(e->uniqueNumber());
    const QString before = loader->runScript(numbers).toString();
    loader->applyChanges(batch);
    const QString after = loader->runScript(numbers).toString();
    EXPECT_EQ(after.section(u'|', 0, 0), expected.join(u' '));
    EXPECT_GE(after.section(u'|', 1).toLongLong(), doc->nextFreeUid());
    EXPECT_EQ(loader->runScript(QStringLiteral("document.querySelector('td').style.outlineStyle"),
                                QWebEngineScript::MainWorld),
              QVariant(QStringLiteral("solid")));
    EXPECT_NE(before, after);

    // An older snapshot's bind, sent after a newer snapshot, binds nothing.
    auto older = loader->snapshot();
    auto newer = loader->snapshot();
    ASSERT_TRUE(older && newer);
    const QString keep = loader->runScript(numbers).toString();
    loader->applyChanges(older->takePendingChangesJson());
    EXPECT_EQ(loader->runScript(numbers).toString(), keep);
    loader->applyChanges(newer->takePendingChangesJson());
    QStringList bound;
    for (const PageNode* e : newer->all())
        bound << QString::number(e->uniqueNumber());
    EXPECT_EQ(loader->runScript(numbers).toString().section(u'|', 0, 0), bound.join(u' '));
}

// Elements outside the HTML namespace are counted natively as all elements
// less the HTML ones: the same number the XPath count from the root gives,
// with icons of the page, icons drawn by script, an element of no
// namespace, a template's content (in neither) and an element not in the
// page (in neither).
TEST_F(MarkupSnapshot, AllElementsLessTheHtmlOnesAreTheForeignElements)
{
    const QString counts = QStringLiteral(R"JS((function () {
  var xhtml = 'http://www.w3.org/1999/xhtml', root = document.documentElement;
  var xpath = document.evaluate("count(descendant-or-self::*[namespace-uri()!='" + xhtml + "'])", root, null,
                                XPathResult.NUMBER_TYPE, null).numberValue;
  return [xpath, document.querySelectorAll('*').length - document.getElementsByTagNameNS(xhtml, '*').length];
})())JS");
    const QString byScript = QStringLiteral(R"JS((function () {
  var svg = 'http://www.w3.org/2000/svg', s = document.createElementNS(svg, 'svg');
  s.appendChild(document.createElementNS(svg, 'circle'));
  document.querySelector('td').appendChild(s);
  document.body.appendChild(document.createElementNS(null, 'listing-data')).appendChild(document.createElement('b'));
  document.body.appendChild(document.createElementNS('urn:x-agent', 'agent:card'));
  var t = document.createElement('template');
  t.innerHTML = '<svg><rect></rect></svg><math><mi>x</mi></math>';
  document.body.appendChild(t);
  document.createElementNS(svg, 'path'); // in no page
  return 1;
})())JS");
    for (const QString& page : {QStringLiteral("browser/markup/listing_icons.html"),
                                QStringLiteral("browser/markup/built_by_script.html")}) {
        SCOPED_TRACE(page.toStdString());
        ASSERT_TRUE(loader->loadFile(Fixture(page)));
        for (const bool changed : {false, true}) {
            if (changed) {
                ASSERT_TRUE(loader->runScript(byScript, QWebEngineScript::MainWorld).isValid());
            }
            const QVariantList n = loader->runScript(counts).toList();
            ASSERT_EQ(n.size(), 2);
            EXPECT_EQ(n[0].toInt(), n[1].toInt()) << "drawn by script: " << changed;
            EXPECT_GE(n[0].toInt(), changed ? 4 : 0); // svg, circle, listing-data, agent:card
        }
    }
    ASSERT_TRUE(loader->loadFile(Fixture(QStringLiteral("browser/markup/listing_icons.html"))));
    EXPECT_GE(loader->runScript(counts).toList().value(0).toInt(), 10); // its icons
}

// The page's own script runs between the markup and its boxes (as a
// page's timer may): the boxes' script sees the change and the loader
// takes the markup again, numbering the elements as if the first try had
// not been; a page that changes again is read by the node walk. Either way
// the document is the page's as it stands after the changes.
TEST_F(MarkupSnapshot, APageChangedBetweenTheMarkupAndItsBoxesIsReadAgain)
{
    const QString listing = Fixture(QStringLiteral("browser/markup/listing_icons.html"));
    // Each run adds a styled note at the top of the facts and retitles the
    // first cell; `times` says how many runs change the page.
    const QString change = QStringLiteral(R"JS((function (times) {
  var n = window.__changes = (window.__changes || 0) + 1;
  if (n > times) return 0;
  var note = document.createElement('div');
  note.setAttribute('style', 'color: #c00');
  note.textContent = 'Price reduced ' + n;
  document.body.insertBefore(note, document.body.firstChild);
  document.querySelector('td').setAttribute('title', 'changed ' + n);
  return n;
})(%1))JS");
    struct Case {
        int times;        // runs that change the page
        int form;         // how the loader read it
        int changedUnder; // markups taken again, or given up
    };
    for (const Case c : {Case{1, 6, 1}, Case{5, 5, 2}}) {
        SCOPED_TRACE(c.times);
        ASSERT_TRUE(loader->loadFile(listing));
        loader->setScriptBetweenSnapshotScriptsForTests(change.arg(c.times));
        const auto doc = loader->snapshot();
        loader->setScriptBetweenSnapshotScriptsForTests({});
        ASSERT_TRUE(doc) << loader->lastError().toStdString();
        EXPECT_EQ(loader->lastTiming().form, c.form);
        EXPECT_EQ(loader->lastTiming().changedUnder, c.changedUnder);
        EXPECT_EQ(loader->lastTiming().retaken, c.form == 5);
        EXPECT_TRUE(loader->unchangedSince(*doc));
        const int changes = std::min(c.times, c.changedUnder);
        EXPECT_EQ(doc->getElementsByTagName(QStringLiteral("TD")).front()->getAttribute(QStringLiteral("title")),
                  QStringLiteral("changed %1").arg(changes));

        // The page loaded afresh and changed as often, then walked.
        ASSERT_TRUE(loader->loadFile(listing));
        for (int k = 0; k < changes; ++k) {
            ASSERT_TRUE(loader->runScript(change.arg(c.times), QWebEngineScript::MainWorld).isValid());
        }
        const auto walked = walkSnapshot();
        ASSERT_TRUE(walked);
        const QByteArray a = doc->toSnapshot(), b = walked->toSnapshot();
        EXPECT_TRUE(a == b) << "first difference at " << FirstDifference(a, b);
    }
}

} // namespace
} // namespace ff
