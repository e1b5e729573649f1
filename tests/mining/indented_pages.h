#pragma once
// Listing pages written the way real sites send them (indented markup, the
// look from a style sheet: tests/fixtures/mining/indented/), loaded in one
// offscreen browser per suite and snapshotted afresh at every pass.

#include "mining/direction_codes.h"
#include "mining/mining_host.h"
#include "mining/pass_globals.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff::test {

class IndentedPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loader = new PageLoader(QSize(1280, 900)); }
    static void TearDownTestSuite()
    {
        ResetPassAndPageGlobals();
        delete loader;
        loader = nullptr;
    }
    void SetUp() override
    {
        ResetPassAndPageGlobals();
        CurrentPage().live = loader;
    }
    void TearDown() override { ResetPassAndPageGlobals(); }

    static void load(const QString& page)
    {
        const QString path = QStringLiteral(FF_FIXTURES_DIR "/mining/indented/") + page;
        ASSERT_TRUE(loader->loadFile(path)) << loader->lastError().toStdString();
    }

    // The web cell whose text, white space aside, is `text`.
    static std::shared_ptr<webcell> cellReading(const QString& text)
    {
        for (const auto& c : *gWebCells)
            if (c->Data.trimmed() == text)
                return c;
        return nullptr;
    }

    // The browser's document, snapshotted afresh at every pass.
    struct LoaderHost final : MiningHost {
        std::shared_ptr<PageDocument> browserDocument() override { return loader->snapshot(); }
    } host;
    MiningHostScope installedHost{host};
    ScriptedDialogs boxes;
    static inline PageLoader* loader = nullptr;
};

} // namespace ff::test
