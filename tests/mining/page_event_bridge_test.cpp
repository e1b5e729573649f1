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

#include <QEventLoop>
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

TEST_F(PageEvents, SyntheticClickOnALabelReachesTheDialogWithItsCell)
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
    bridge.bindDocument();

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
    loader.runScript(QStringLiteral("document.getElementById('lbl').click(); 1"), QWebEngineScript::MainWorld);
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

} // namespace
} // namespace ff
