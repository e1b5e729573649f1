// Clicks of the live page reach the prompt definition dialog through the
// web channel, in the offscreen browser; events of another document do not.
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/fake_prompt_dialog.h"
#include "mining/mining_host.h"
#include "mining/page_clicks.h"
#include "mining/page_event_bridge.h"
#include "mining/pass_globals.h"
#include "mining/synthetic_page.h"
#include "mining/target_binding.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace ff {
namespace {

class PageEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetPassAndPageGlobals();
    }
    void TearDown() override
    {
        ResetClickGlobals();
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
    MiningHost host;
    MiningHostScope installedHost{host};
    test::FakePromptDialog dialog;
    PromptDialogScope installedDialog{dialog};
    test::ScriptedDialogs boxes;
};

// Clicks the first element the CSS selector names as the user does: a mouse
// press and release on the view at the element's centre, which the page takes
// as the user's own input (a script's element.click() is not).
bool UserClick(PageLoader& loader, const QString& selector)
{
    QWebEngineView* view = loader.view();
    if (!view->isVisible())
        view->show();
    const QVariant centre = loader.runScript(
        QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                       "return [r.left+r.width/2, r.top+r.height/2];})()")
            .arg(selector),
        QWebEngineScript::MainWorld);
    const QVariantList xy = centre.toList();
    QWidget* target = view->focusProxy();
    if (xy.size() != 2 || !target)
        return false;
    const QPointF at(xy[0].toDouble(), xy[1].toDouble());
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    return true;
}

TEST_F(PageEvents, AUsersClickOnALabelReachesTheDialogWithItsCell)
{
    PageLoader loader(QSize(800, 600));
    PageEventBridge bridge(loader.view()->page());
    ASSERT_TRUE(loader.loadHtml(QStringLiteral(
        "<html><body><table><tr><td id='lbl'>Price:</td><td><b>$100</b></td></tr></table>"
        "<a id='away' href='https://example.invalid/'>elsewhere</a></body></html>")))
        << loader.lastError().toStdString();
    const std::shared_ptr<PageDocument> doc = loader.snapshot();
    ASSERT_TRUE(doc) << loader.lastError().toStdString();
    CurrentPage().doc = doc;
    CurrentPage().live = &loader;
    bridge.bindDocument(*doc);
    CurrentPage().flushChanges(); // the page learns its elements' numbers, as after a capture

    PageNode* label = doc->getElementById(QStringLiteral("lbl"));
    ASSERT_TRUE(label);
    const auto cell = test::AddWebCell(*gWebCells, label->uniqueID().toUpper(), 10, 10, QStringLiteral("Price:"));
    gCaptureMode = true;

    int handled = 0;
    QEventLoop loop;
    QObject::connect(&bridge, &PageEventBridge::clickHandled, &loop, [&] {
        ++handled;
        loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit); // the bound on the wait
    ASSERT_TRUE(UserClick(loader, QStringLiteral("td")));
    if (handled == 0)
        loop.exec();
    ASSERT_EQ(handled, 1);
    ASSERT_EQ(dialog.cells.size(), 1u);
    EXPECT_EQ(dialog.cells[0], cell);
    EXPECT_EQ(QString(dialog.prompts[0]->Name), QStringLiteral("PRICE"));

    // An event that carries another document's token is dropped.
    bridge.click(static_cast<double>(label->uniqueNumber()), QStringLiteral("an-older-page"));
    EXPECT_EQ(dialog.cells.size(), 1u);
}

// Waits (bounded) until `handled`, which counts the bridge's handled clicks
// (connected first), reaches `count`.
bool WaitForClicks(PageEventBridge& bridge, const int& handled, int count)
{
    QEventLoop loop;
    auto c = QObject::connect(&bridge, &PageEventBridge::clickHandled, &loop, [&] {
        if (handled >= count)
            loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    if (handled < count)
        loop.exec();
    QObject::disconnect(c);
    return handled >= count;
}

TEST_F(PageEvents, OnlyCaptureModeOnTheBoundPageCancelsClicks)
{
    PageLoader loader(QSize(800, 600));
    PageEventBridge bridge(loader.view()->page());
    int handled = 0;
    QObject::connect(&bridge, &PageEventBridge::clickHandled, [&] { ++handled; });
    const QString page = QStringLiteral(
        "<html><body>\n  <table>\n    <tr>\n      <td id='lbl'>Price:</td>\n"
        "      <td><input type='checkbox' id='box'></td>\n"
        "      <td><a id='away' href='#moved'>elsewhere</a></td>\n    </tr>\n  </table>\n</body></html>");
    ASSERT_TRUE(loader.loadHtml(page)) << loader.lastError().toStdString();
    const std::shared_ptr<PageDocument> doc = loader.snapshot();
    ASSERT_TRUE(doc) << loader.lastError().toStdString();
    EXPECT_FALSE(doc->eventToken().isEmpty()); // the snapshot names its page's events
    CurrentPage().doc = doc;
    CurrentPage().live = &loader;
    bridge.bindDocument(*doc);
    CurrentPage().flushChanges();
    PageNode* label = doc->getElementById(QStringLiteral("lbl"));
    ASSERT_TRUE(label);
    test::AddWebCell(*gWebCells, label->uniqueID().toUpper(), 10, 10, QStringLiteral("Price:"));

    // Clicks the box and the link from the page's own script (capture mode
    // cancels any click, the user's or a script's); answers what they did.
    // Elements are found by tag: a click in capture mode gives the clicked
    // element its key as id.
    const auto clickBoxAndLink = [&] {
        const QVariant v = loader.runScript(
            QStringLiteral("(function(){var b=document.querySelector('input');b.click();"
                           "document.querySelector('a').click();"
                           "return (b.checked?'ticked':'unticked')+' '+location.hash;})()"),
            QWebEngineScript::MainWorld);
        return v.toString();
    };
    const auto reset = [&] {
        // The address changes in place: a page set from text would be
        // loaded again by a new fragment.
        loader.runScript(QStringLiteral("document.querySelector('input').checked=false;"
                                        "history.replaceState(null,'','#start');1"),
                         QWebEngineScript::MainWorld);
    };

    // Out of capture mode a click is reported, and nothing opened.
    ASSERT_TRUE(UserClick(loader, QStringLiteral("td")));
    ASSERT_TRUE(WaitForClicks(bridge, handled, 1));
    EXPECT_TRUE(dialog.cells.empty());

    // In capture mode a click captures, and nothing navigates or ticks.
    reset();
    SetCaptureMode(true);
    ASSERT_TRUE(UserClick(loader, QStringLiteral("td")));
    ASSERT_TRUE(WaitForClicks(bridge, handled, 2));
    ASSERT_EQ(dialog.cells.size(), 1u);
    EXPECT_EQ(QString(dialog.prompts[0]->Name), QStringLiteral("PRICE"));
    EXPECT_EQ(clickBoxAndLink(), QStringLiteral("unticked #start"));

    // The page's script clicking the label teaches nothing: the next click
    // reported is the user's on the box, which names no cell.
    gClickDoneTime.clear(); // not taken for the user's click repeated
    ASSERT_EQ(loader.runScript(QStringLiteral("document.querySelector('td').click(); 1"), QWebEngineScript::MainWorld),
              QVariant(1));
    ASSERT_TRUE(UserClick(loader, QStringLiteral("input")));
    ASSERT_TRUE(WaitForClicks(bridge, handled, 3));
    EXPECT_EQ(dialog.cells.size(), 1u);
    EXPECT_EQ(loader.runScript(QStringLiteral("document.querySelector('input').checked"),
                               QWebEngineScript::MainWorld),
              QVariant(false)); // the user's click cancelled too

    // Out of capture mode the page works as in any browser, bound or not.
    SetCaptureMode(false);
    EXPECT_EQ(clickBoxAndLink(), QStringLiteral("ticked #moved"));

    // A page shown since the binding keeps its clicks in capture mode.
    SetCaptureMode(true);
    ASSERT_TRUE(loader.loadHtml(page)) << loader.lastError().toStdString();
    EXPECT_EQ(clickBoxAndLink(), QStringLiteral("ticked #moved"));
}

// A page read from its markup learns its elements' numbers with the first
// batch of changes. A click in capture mode before it names no element the
// program holds: the page is read again (a re-capture, whose batch numbers
// the elements) and the click then names the element clicked, as does each
// click after it, on a page as sites send it, whose elements all took their
// keys as ids.
TEST_F(PageEvents, AfterTheCapturesBatchAClickNamesTheElementClicked)
{
    PageLoader loader(QSize(1024, 768));
    PageEventBridge bridge(loader.view()->page());
    int handled = 0;
    QObject::connect(&bridge, &PageEventBridge::clickHandled, [&] { ++handled; });
    ASSERT_TRUE(loader.loadFile(QStringLiteral(FF_FIXTURES_DIR "/browser/markup/listing_icons.html")))
        << loader.lastError().toStdString();
    const std::shared_ptr<PageDocument> doc = loader.snapshot();
    ASSERT_TRUE(doc) << loader.lastError().toStdString();
    ASSERT_EQ(loader.lastTiming().form, 6); // read from the markup
    CurrentPage().doc = doc;
    CurrentPage().live = &loader;
    bridge.bindDocument(*doc);
    SetCaptureMode(true);
    const std::vector<PageNode*> heads = doc->getElementsByTagName(QStringLiteral("TH"));
    ASSERT_GE(heads.size(), 4u);

    ASSERT_TRUE(UserClick(loader, QStringLiteral("th")));
    ASSERT_TRUE(WaitForClicks(bridge, handled, 1));
    // The walk of the page read again made the head's cell.
    const auto bedsCell = gWebCells->Item(heads[0]->uniqueKey());
    const auto lotCell = gWebCells->Item(heads[3]->uniqueKey());
    ASSERT_TRUE(bedsCell && lotCell);
    EXPECT_EQ(bedsCell->Data, QStringLiteral("Beds"));
    ASSERT_EQ(dialog.cells.size(), 1u);
    EXPECT_EQ(dialog.cells[0], bedsCell);

    doc->giveKeysAsIds(doc->getElementsByTagName(QStringLiteral("BODY")));
    doc->setStyle(heads[3], QStringLiteral("outline"), QStringLiteral("2px dotted red"));
    CurrentPage().flushChanges();
    // Every element below BODY holds its own key, and the highlight its element.
    QStringList keys;
    for (const PageNode* e : doc->body()->all())
        if (e != doc->body())
            keys << e->uniqueKey().toUpper();
    EXPECT_EQ(loader.runScript(QStringLiteral("Array.prototype.map.call(document.body.querySelectorAll('*'),"
                                              " function (e) { return e.id.toUpperCase(); }).join(' ')"),
                               QWebEngineScript::MainWorld)
                  .toString(),
              keys.join(u' '));
    EXPECT_EQ(loader.runScript(QStringLiteral("document.getElementById('%1').style.outlineStyle")
                                   .arg(heads[3]->uniqueKey().toUpper()),
                               QWebEngineScript::MainWorld),
              QVariant(QStringLiteral("dotted")));

    gClickDoneTime.clear();
    ASSERT_TRUE(UserClick(loader, QStringLiteral("tr:last-child th:last-of-type")));
    ASSERT_TRUE(WaitForClicks(bridge, handled, 2));
    ASSERT_EQ(dialog.cells.size(), 2u);
    EXPECT_EQ(dialog.cells[1], lotCell);
    gClickDoneTime.clear();
    ASSERT_TRUE(UserClick(loader, QStringLiteral("th")));
    ASSERT_TRUE(WaitForClicks(bridge, handled, 3));
    ASSERT_EQ(dialog.cells.size(), 3u);
    EXPECT_EQ(dialog.cells[2], bedsCell);
}

} // namespace
} // namespace ff
