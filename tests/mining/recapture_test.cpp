// Re-capture: a listing page in the offscreen browser, mined and matched
// with a small layout; the reset before the passes; the guard against a
// re-capture asked for inside one.
#include "cells/page_change_rules.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/direction_codes.h"
#include "mining/mining_host.h"
#include "mining/page_clicks.h"
#include "mining/page_fixture.h"
#include "mining/page_walk.h"
#include "mining/pass_globals.h"
#include "mining/recapture.h"
#include "mining/target_binding.h"
#include "mining/web_cell_index.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ff {
namespace {

// Hands out one document; can ask for a re-capture from inside a yield.
class PageHost final : public MiningHost {
public:
    std::shared_ptr<PageDocument> browserDocument() override
    {
        ++documentsTaken;
        if (onRead)
            onRead();
        return doc;
    }
    // The page does not change while the pass looks at it: the document in
    // hand holds.
    std::shared_ptr<PageDocument> browserDocumentIfUnchanged(const std::shared_ptr<PageDocument>& taken) override
    {
        ++lookedAgain;
        return canTell && taken && taken == doc ? taken : nullptr;
    }
    void yieldEvents(int) override
    {
        if (reenterOnce) {
            reenterOnce = false;
            EXPECT_TRUE(busyPointer());
            ReCapture(); // must not run inside the running pass
            EXPECT_EQ(documentsTaken, takenWhenReentered = documentsTaken);
        }
    }
    void showMainBrowser() override { ++mainBrowserShown; }

    std::shared_ptr<PageDocument> doc;
    std::function<void()> onRead; // as the browser is asked for its document
    int documentsTaken = 0;
    int lookedAgain = 0;
    int takenWhenReentered = -1;
    int mainBrowserShown = 0;
    bool reenterOnce = false;
    bool canTell = true; // false: the page is read again each time, as a host that cannot tell does
};

class Recapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetPassAndPageGlobals();
    }
    void TearDown() override { SetUp(); }

    std::shared_ptr<datacell> target(const std::shared_ptr<PromptCell>& prompt, const char* name,
                                     std::int16_t direction, std::int16_t relation = relation::DIFFERENTSTYLE)
    {
        auto cell = prompt->datacells()->Add(QString::fromLatin1(name));
        cell->Direction = direction;
        cell->RelationShip = relation;
        cell->TargetField = QString::fromLatin1(name);
        return cell;
    }

    // A prompt with one function rule of its own ("UPPERCASE"...).
    std::shared_ptr<PromptCell> promptWithRule(const char* name, const char* data, const char* function)
    {
        auto prompt = gPromptCells->Add(QString::fromLatin1(name));
        prompt->Data = QString::fromLatin1(data);
        auto rule = prompt->rules()->Add(QStringLiteral("R1"));
        rule->Description = QString::fromLatin1(function);
        rule->ruletype = QStringLiteral("FUNCTION");
        return prompt;
    }

    PageHost host;
    MiningHostScope installed{host};
    test::ScriptedDialogs boxes;
};

TEST_F(Recapture, ListingPageFillsEveryTargetOfTheLayout)
{
    PageLoader loader(QSize(1024, 768));
    ASSERT_TRUE(loader.loadFile(QStringLiteral(FF_FIXTURES_DIR "/mining/listing_page.html")))
        << loader.lastError().toStdString();
    host.doc = loader.snapshot();
    ASSERT_TRUE(host.doc) << loader.lastError().toStdString();

    auto price = gPromptCells->Add(QStringLiteral("LISTPRICE"));
    price->Data = QStringLiteral("List Price:");
    auto listPrice = target(price, "LISTPRICE", direction::EAST);
    auto priceRule = listPrice->rules()->Add(QStringLiteral("R1"));
    priceRule->Description = QStringLiteral("REMOVE ANY OF THE ITEMS WITHIN THIS LIST");
    priceRule->ParameterMemo = QStringLiteral("$\r\n,");
    auto sold = gPromptCells->Add(QStringLiteral("SOLD"));
    sold->Data = QStringLiteral("Sold:");
    auto soldDate = target(sold, "SALEDATE", direction::SOUTH);
    auto area = promptWithRule("AREA", "area", "UPPERCASE"); // the prompt's rules make both sides upper case
    auto gla = target(area, "GLA", direction::SOUTH);
    auto garage = gPromptCells->Add(QStringLiteral("GARAGE"));
    garage->Data = QStringLiteral("Garage");
    auto next = target(garage, "NEXTCELL", direction::INDEX);
    auto mls = gPromptCells->Add(QStringLiteral("MLS"));
    mls->Direction = direction::SAMECELL;
    auto within = mls->rules()->Add(QStringLiteral("R1"));
    within->Description = QStringLiteral("MATCH WITHIN CHARACTERS");
    within->Parameter1 = QStringLiteral("MLS# 556677 (active)");
    within->ruletype = QStringLiteral("REMOVE"); // the engine's fall-back: leading blanks go
    within->regexp = QStringLiteral("^ +");
    auto mlsNumber = target(mls, "MLSNUMBER", direction::SAMECELL);
    auto pool = gPromptCells->Add(QStringLiteral("POOL"));
    pool->Data = QStringLiteral("Pool:");
    auto poolTarget = target(pool, "POOL", direction::EAST);
    poolTarget->found = true; // left from an earlier page
    poolTarget->Data = QStringLiteral("Yes");

    ReCapture();

    EXPECT_GT(gWebCells->Count(), 10);
    EXPECT_EQ(listPrice->Data, QStringLiteral("$249,900"));
    EXPECT_EQ(listPrice->DataRulesApplied, QStringLiteral("249900"));
    EXPECT_EQ(soldDate->Data, QStringLiteral("06/01/2026"));
    EXPECT_EQ(gla->Data, QStringLiteral("1,850 sq ft"));
    EXPECT_EQ(next->Data, QStringLiteral("MLS# 556677"));
    EXPECT_EQ(mlsNumber->Data, QStringLiteral("MLS# 556677"));
    for (const auto& t : {listPrice, soldDate, gla, next, mlsNumber})
        EXPECT_TRUE(t->found) << QString(t->Name).toStdString();
    EXPECT_FALSE(pool->found);
    EXPECT_FALSE(poolTarget->found); // the label is not on the page
    EXPECT_EQ(poolTarget->Data, QString());
    EXPECT_FALSE(host.busyPointer());
    EXPECT_FALSE(gContainsFrames);
    EXPECT_EQ(host.mainBrowserShown, 1);
    EXPECT_EQ(CurrentPage().doc, host.doc);
    EXPECT_EQ(host.documentsTaken, 1); // the page did not change: one snapshot
}

// A browser's host: each document taken is a snapshot of the loader's page,
// one taken again holds while the page's watch says it is unchanged.
class LoaderHost final : public MiningHost {
public:
    explicit LoaderHost(PageLoader& loader) : loader_(loader) {}
    std::shared_ptr<PageDocument> browserDocument() override
    {
        ++snapshots;
        return loader_.snapshot();
    }
    std::shared_ptr<PageDocument> browserDocumentIfUnchanged(const std::shared_ptr<PageDocument>& taken) override
    {
        return canTell && taken && loader_.unchangedSince(*taken) ? taken : nullptr;
    }
    int snapshots = 0;
    bool canTell = true; // false: the page is read and walked anew each time

private:
    PageLoader& loader_;
};

// Capturing the same page again reads the document in hand and finds what
// the first capture found; once the page's own script changes it, the next
// capture takes the page anew.
TEST_F(Recapture, TheSamePageUnchangedIsCapturedAgainWithoutANewSnapshot)
{
    PageLoader loader(QSize(1024, 768));
    ASSERT_TRUE(loader.loadFile(QStringLiteral(FF_FIXTURES_DIR "/mining/listing_page.html")))
        << loader.lastError().toStdString();
    LoaderHost pageHost(loader);
    MiningHostScope browser(pageHost);
    CurrentPage().live = &loader;
    auto price = gPromptCells->Add(QStringLiteral("LISTPRICE"));
    price->Data = QStringLiteral("List Price:");
    auto listPrice = target(price, "LISTPRICE", direction::EAST);
    auto sold = gPromptCells->Add(QStringLiteral("SOLD"));
    sold->Data = QStringLiteral("Sold:");
    auto soldDate = target(sold, "SALEDATE", direction::SOUTH);

    ReCapture();
    ASSERT_EQ(pageHost.snapshots, 1);
    const std::shared_ptr<PageDocument> first = CurrentPage().doc;
    const int cells = gWebCells->Count();
    EXPECT_EQ(listPrice->Data, QStringLiteral("$249,900"));
    EXPECT_EQ(soldDate->Data, QStringLiteral("06/01/2026"));

    ReCapture();
    EXPECT_EQ(pageHost.snapshots, 1);
    EXPECT_EQ(CurrentPage().doc, first);
    EXPECT_EQ(gWebCells->Count(), cells);
    EXPECT_EQ(listPrice->Data, QStringLiteral("$249,900"));
    EXPECT_TRUE(listPrice->found);
    EXPECT_EQ(soldDate->Data, QStringLiteral("06/01/2026"));

    // The page's own script (not the program's world) changes a value.
    ASSERT_TRUE(loader.runScript(QStringLiteral("document.querySelector('b').textContent = '$199,000'; 1"),
                                 QWebEngineScript::MainWorld).isValid());
    ReCapture();
    EXPECT_EQ(pageHost.snapshots, 2);
    EXPECT_NE(CurrentPage().doc, first);
    EXPECT_EQ(listPrice->Data, QStringLiteral("$199,000"));
    EXPECT_EQ(gWebCells->Count(), cells);
    CurrentPage().live = nullptr;
}

// What the two matching passes share (the page's index, its text table, the
// rules' results) holds the page's cells: it goes with the pass, so a
// re-capture of another page reads it with the last page's cells let go of
// (else both pages' cells and indexes would live at once), and finds what
// it finds from scratch.
TEST_F(Recapture, TheLastPagesCellsAreLetGoBeforeTheNextPageIsRead)
{
    auto withRules = promptWithRule("PRICE", "price", "UPPERCASE");
    auto price = target(withRules, "PRICE", direction::EAST, relation::ANYSTYLE);
    auto plain = gPromptCells->Add(QStringLiteral("TAXES"));
    plain->Data = QStringLiteral("Taxes");
    auto taxes = target(plain, "TAXES", direction::EAST, relation::ANYSTYLE);

    host.doc = test::LoadPageSnapshot("page_style");
    ASSERT_TRUE(host.doc);
    ReCapture();
    ASSERT_GT(gWebCells->Count(), 4);
    EXPECT_EQ(price->Data, QStringLiteral("$250,000"));
    EXPECT_EQ(taxes->Data, QStringLiteral("1,200"));

    std::vector<std::weak_ptr<webcell>> lastPage;
    for (const auto& cell : *gWebCells)
        if (cell != gWebCell.get()) // the current cell stays until the next is chosen
            lastPage.emplace_back(cell);
    std::weak_ptr<PageDocument> lastDoc = host.doc;
    int aliveAtRead = -1;
    host.onRead = [&] {
        aliveAtRead = 0;
        for (const auto& cell : lastPage)
            aliveAtRead += !cell.expired();
    };
    host.doc = test::LoadPageSnapshot("page_walk");
    ASSERT_TRUE(host.doc);
    ReCapture();

    EXPECT_EQ(aliveAtRead, 0);
    EXPECT_TRUE(lastDoc.expired());
    EXPECT_TRUE(price->found); // "Price" in the walk's page, the cell east of it
    EXPECT_FALSE(taxes->found);
    EXPECT_EQ(taxes->Data, QString());
}

// Every field of every web cell, the current cell, and what the layout's
// targets hold, as text: two captures agree when these do.
QStringList CaptureState()
{
    QStringList out;
    for (const auto& c : *gWebCells)
        out << QStringList{QString(c->Name), c->id, c->uniqueid, c->Data, c->DataRulesApplied, c->Index,
                           c->BreakText, c->divleft, c->divtop, c->divheight, c->divwidth, c->url(),
                           c->Title(), c->Celltype(), c->Align(), c->FontFace(), c->FontSize(),
                           c->divFontFamily(), c->BGColor(), c->FGColor(), c->OriginalBgColor(),
                           c->OriginalFgColor(), c->DataOffset(), QString::number(c->Bold),
                           QString::number(c->Direction), QString::number(c->found)}
                   .join(u'|');
    out << QStringLiteral("current ") + QString(gWebCell->Name);
    for (const auto& prompt : *gPromptCells) {
        out << QString(prompt->Name) + QString::number(prompt->found);
        for (const auto& t : *prompt->datacells())
            out << QStringList{QString(t->Name), t->Data, t->DataRulesApplied, QString::number(t->found)}.join(u'|');
    }
    return out;
}

// The serial of the index a pass over the page's cells takes up now: the one
// the last pass kept, when it still stands for the cells.
std::uint64_t IndexTakenUp()
{
    WebCellIndexScope scope(*gWebCells);
    return ActiveWebCellIndex(*gWebCells)->serial();
}

// A repeat capture of the page unchanged takes back the cells its last walk
// made, and they read as a new walk of the page reads now: the boxes the
// first pass highlighted give their cells the highlight's look, as they
// give it to cells walked anew.
TEST_F(Recapture, ARepeatCaptureTakesBackTheWalkedCellsAsAWalkWouldMakeThem)
{
    auto price = gPromptCells->Add(QStringLiteral("PRICE"));
    price->Data = QStringLiteral("Price");
    auto priceValue = target(price, "PRICE", direction::EAST, relation::ANYSTYLE);
    auto taxes = gPromptCells->Add(QStringLiteral("TAXES"));
    taxes->Data = QStringLiteral("Taxes");
    auto taxesValue = target(taxes, "TAXES", direction::EAST, relation::ANYSTYLE);
    auto box = gPromptCells->Add(QStringLiteral("DIVTEXT"));
    box->Data = QStringLiteral("DivText");
    target(box, "BELOW", direction::SOUTH, relation::ANYSTYLE);
    host.doc = test::LoadPageSnapshot("page_style");
    ASSERT_TRUE(host.doc);

    ReCapture();
    const QStringList first = CaptureState();
    const std::shared_ptr<WebCells> walked = gWebCells.peek(); // held: no new collection takes its place
    ASSERT_EQ(priceValue->Data, QStringLiteral("$250,000"));
    ASSERT_EQ(taxesValue->Data, QStringLiteral("1,200"));

    ReCapture();
    EXPECT_EQ(gWebCells.peek(), walked); // taken back
    const QStringList again = CaptureState();
    EXPECT_NE(again, first); // the highlighted boxes' cells read their new look

    host.canTell = false; // the page is walked anew
    ReCapture();
    EXPECT_NE(gWebCells.peek(), walked);
    EXPECT_EQ(CaptureState(), again);
    EXPECT_EQ(host.documentsTaken, 2); // the first capture and the last
}

// The cells go and the page is walked anew once anything a walk would not
// have made again has changed: the document's markup, or the cells (a rule
// that cuts the page, one that numbers the cells again, a new walk). The
// page's index the last pass kept goes with them.
TEST_F(Recapture, ARepeatCaptureWalksAfreshWhatChangedSinceTheWalk)
{
    const std::vector<std::pair<const char*, std::function<void(PageDocument&)>>> changes = {
        {"markup", [](PageDocument& doc) {
             doc.setAttribute(doc.getElementsByTagName(QStringLiteral("TD")).front(), QStringLiteral("title"),
                              QStringLiteral("x"));
         }},
        {"cells cut", [](PageDocument&) { gWebCells->Delete(QString(gWebCells->itemnumber(1)->Name)); }},
        {"cells numbered", [](PageDocument&) { RenumberWebCells(); }},
        {"a new walk", [](PageDocument&) { Capture(); }},
    };
    auto price = gPromptCells->Add(QStringLiteral("PRICE"));
    price->Data = QStringLiteral("Price");
    auto priceValue = target(price, "PRICE", direction::EAST, relation::ANYSTYLE);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ResetBrowserGlobals();
        gWebCells = nullptr;
        host.doc = test::LoadPageSnapshot("page_style");
        ASSERT_TRUE(host.doc);
        ReCapture();
        const int cells = gWebCells->Count();
        const std::shared_ptr<WebCells> walked = gWebCells.peek();
        const std::uint64_t kept = IndexTakenUp();
        change(*host.doc);
        ReCapture();
        EXPECT_NE(gWebCells.peek(), walked);
        EXPECT_NE(IndexTakenUp(), kept);
        EXPECT_EQ(gWebCells->Count(), cells);
        EXPECT_EQ(priceValue->Data, QStringLiteral("$250,000"));
    }
}

// A new walk of the page lets go of what the last pass kept over the last
// walk's cells: two pages' cells never live at once.
TEST_F(Recapture, ANewWalkLetsGoOfTheLastWalksCells)
{
    auto price = gPromptCells->Add(QStringLiteral("PRICE"));
    price->Data = QStringLiteral("Price");
    target(price, "PRICE", direction::EAST, relation::ANYSTYLE);
    host.doc = test::LoadPageSnapshot("page_style");
    ASSERT_TRUE(host.doc);
    ReCapture();
    std::vector<std::weak_ptr<webcell>> lastWalk;
    for (const auto& cell : *gWebCells)
        lastWalk.emplace_back(cell);

    Capture();
    int alive = 0;
    for (const auto& cell : lastWalk)
        alive += !cell.expired();
    EXPECT_EQ(alive, 0);
}

// The layout edited between two captures of the page unchanged: the page's
// index and text table answer for its cells alone and are kept; the prompts
// are matched as the edited layout reads, as over a fresh walk.
TEST_F(Recapture, ALayoutEditedBetweenCapturesIsMatchedAsItNowReads)
{
    auto ruled = promptWithRule("RULED", "price", "UPPERCASE");
    auto ruledValue = target(ruled, "RULED", direction::EAST, relation::ANYSTYLE);
    auto plain = gPromptCells->Add(QStringLiteral("PLAIN"));
    plain->Data = QStringLiteral("Price");
    auto plainValue = target(plain, "PLAIN", direction::EAST, relation::ANYSTYLE);
    host.doc = test::LoadPageSnapshot("page_style");
    ASSERT_TRUE(host.doc);
    ReCapture();
    ASSERT_EQ(ruledValue->Data, QStringLiteral("$250,000"));
    ASSERT_EQ(plainValue->Data, QStringLiteral("$250,000"));
    const std::uint64_t kept = IndexTakenUp();

    ruled->Data = QStringLiteral("taxes"); // the rules' results for the page's texts still hold
    plain->Data = QStringLiteral("Beds");
    ruled->rules()->itemnumber(1)->Description = QStringLiteral("LOWERCASE"); // they no longer do
    ReCapture();
    EXPECT_EQ(IndexTakenUp(), kept);
    const QStringList repeat{ruledValue->Data, plainValue->Data};
    EXPECT_EQ(repeat, (QStringList{QStringLiteral("1,200"), QStringLiteral("Strong")}));

    host.canTell = false;
    ReCapture();
    EXPECT_EQ((QStringList{ruledValue->Data, plainValue->Data}), repeat);
}

// A repeat capture after the page restyled a box (its text's weight): the
// cells of the box read the new look, and every search whose style test
// meets them answers as it does over a fresh walk of the page, though the
// page's index is the one the last capture built.
TEST_F(Recapture, ARepeatCaptureAfterABoxWasRestyledSearchesAsOverAFreshWalk)
{
    struct Case {
        const char* what;
        const char* box; // the text whose box turns bold between the captures
        QStringList before, after;
    };
    // The prompt "Rates and Taxes" sits in the middle row of label | value
    // rows; "Erf Size" is the label above it, "R 1 850" its value.
    const Case cases[] = {
        {"a label above the prompt", "Erf Size",
         {"NSAME=Erf Size", "NDIFF=", "ESAME=R 1 850", "EDIFF="},
         {"NSAME=", "NDIFF=Erf Size", "ESAME=R 1 850", "EDIFF="}},
        {"the prompt's own box", "Rates and Taxes",
         {"NSAME=Erf Size", "NDIFF=", "ESAME=R 1 850", "EDIFF="},
         {"NSAME=", "NDIFF=Erf Size", "ESAME=", "EDIFF=R 1 850"}},
        {"the value beside the prompt", "R 1 850",
         {"NSAME=Erf Size", "NDIFF=", "ESAME=R 1 850", "EDIFF="},
         {"NSAME=Erf Size", "NDIFF=", "ESAME=", "EDIFF=R 1 850"}},
    };
    PageLoader loader(QSize(1280, 900));
    LoaderHost pageHost(loader);
    MiningHostScope browser(pageHost);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ResetPassAndPageGlobals();
        pageHost.canTell = true;
        ASSERT_TRUE(loader.loadFile(QStringLiteral(FF_FIXTURES_DIR "/mining/indented/flex_rows.html")))
            << loader.lastError().toStdString();
        CurrentPage().live = &loader;
        auto prompt = gPromptCells->Add(QStringLiteral("TAXES"));
        prompt->Data = QStringLiteral("Rates and Taxes");
        target(prompt, "NSAME", direction::NORTH, relation::SAMESTYLE);
        target(prompt, "NDIFF", direction::NORTH, relation::DIFFERENTSTYLE);
        target(prompt, "ESAME", direction::EAST, relation::SAMESTYLE);
        target(prompt, "EDIFF", direction::EAST, relation::DIFFERENTSTYLE);
        auto values = [&] {
            QStringList out;
            for (const auto& t : *prompt->datacells())
                out << QString(t->Name) + u'=' + t->Data.trimmed();
            return out;
        };

        ReCapture();
        EXPECT_EQ(values(), c.before);
        const std::uint64_t kept = IndexTakenUp();
        PageDocument& doc = *CurrentPage().doc;
        PageNode* box = nullptr;
        for (const auto& w : *gWebCells)
            if (w->Data.trimmed() == QLatin1String(c.box))
                box = doc.getElementById(w->id);
        ASSERT_TRUE(box);
        doc.setStyle(box, QStringLiteral("fontWeight"), QStringLiteral("bold"));
        CurrentPage().flushChanges();

        ReCapture();
        EXPECT_EQ(IndexTakenUp(), kept); // the walk and its index taken back
        EXPECT_EQ(values(), c.after);

        pageHost.canTell = false;
        ReCapture();
        EXPECT_EQ(values(), c.after);
        EXPECT_NE(IndexTakenUp(), kept);
    }
    CurrentPage().live = nullptr;
}

TEST_F(Recapture, AskedForInsideAPassRunsOnceAfterIt)
{
    auto doc = std::make_shared<PageDocument>();
    PageNode* html = doc->addElement(nullptr, "html");
    PageNode* body = doc->addElement(html, "body");
    PageNode* td = doc->addElement(body, "td");
    doc->addText(td, "Price:");
    doc->finish();
    host.doc = doc;
    host.reenterOnce = true;
    ReCapture();
    // Two passes, one after the other; the page did not change, so the
    // second reads the document the first took. Each pass looks at the
    // page once, after its yields.
    EXPECT_EQ(host.documentsTaken, 1);
    EXPECT_EQ(host.lookedAgain, 2);
    EXPECT_FALSE(host.busyPointer());
    EXPECT_FALSE(ReCaptureRunning());
}

TEST_F(Recapture, NoDocumentRaisesAndStillRestoresThePointer)
{
    auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    auto kept = prompt->datacells()->Add(QStringLiteral("PRICE"));
    kept->Data = QStringLiteral("$1");
    kept->found = true;
    EXPECT_THROW(ReCapture(), AppError);
    EXPECT_FALSE(host.busyPointer());
    EXPECT_TRUE(kept->found); // the targets keep what the last pass left
    EXPECT_EQ(kept->Data, QStringLiteral("$1"));
}

TEST_F(Recapture, ResetHelpers)
{
    auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    auto full = prompt->datacells()->Add(QStringLiteral("A"));
    full->Data = QStringLiteral("x");
    full->DataRulesApplied = QStringLiteral("X");
    full->found = true;
    auto empty = prompt->Orvcells()->Add(QStringLiteral("B"));
    empty->DataRulesApplied = QStringLiteral("kept");
    empty->found = true;
    ClearFoundFlags();
    ClearDataCellValues(*prompt);
    ClearOrvCellValues(*prompt);
    EXPECT_FALSE(full->found);
    EXPECT_FALSE(empty->found);
    EXPECT_EQ(full->DataRulesApplied, QString());
    EXPECT_EQ(empty->DataRulesApplied, QStringLiteral("kept")); // only cells holding a value are emptied

    EXPECT_FALSE(ReadContainsFrames(QString()));
    EXPECT_FALSE(ReadContainsFrames(QStringLiteral("/nowhere/layout.mdb")));
    QTemporaryDir dir;
    QFile emptyFile(dir.filePath(QStringLiteral("empty.mdb")));
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();
    EXPECT_FALSE(ReadContainsFrames(emptyFile.fileName()));

    WebCells& cells = *gWebCells;
    ClearMyWebCells(); // empty: nothing happens
    EXPECT_EQ(&*gWebCells, &cells);
}

} // namespace
} // namespace ff
