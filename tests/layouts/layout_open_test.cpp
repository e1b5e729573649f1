/*
 * Tests FileOpen, which asks the host for a .mdb file. For a real layout it loads the file, makes
 * it current, links it to the site of the browser's page, and mines that page. The file also tests
 * the label texts for the layout state. FakeRoadHost records each call in its log and fields, and
 * ScriptedDialogs collects messages. SetUp saves an empty layout as Listings.mdb and makes a text
 * file named previous.mdb current, so each test can see whether the current layout changed.
 */
#include "layouts/layout_open.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "cells/rules_collection.h"
#include "layouts/layout_save.h"
#include "layouts/page_road_globals.h"
#include "mining/recapture.h"
#include "fake_road_host.h"
#include "recording_page_view.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::WriteFile;

namespace {

class LayoutOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Page-road globals are reset before and after each test, so state set by FileOpen does
        // not carry into the next test.
        ResetPageRoadGlobals();
        host.user = dir.path();
        host.browser = QStringLiteral("http://www.listings.com/homes/1.htm");
        chosen = dir.filePath(QStringLiteral("Listings.mdb"));
        SaveLayoutFile(chosen, LayoutContent{std::make_shared<PromptCells>(), nullptr, nullptr, false});
        previous = dir.filePath(QStringLiteral("previous.mdb"));
        WriteFile(previous, "layout");
        gCurrentLayoutFile = previous;
    }
    void TearDown() override { ResetPageRoadGlobals(); }

    QTemporaryDir dir;
    QString chosen, previous;
    test::FakeRoadHost host;
    test::ScriptedDialogs dialogs;
};

TEST_F(LayoutOpenTest, AnOpenedLayoutIsLoadedLinkedToTheSiteAndUsedToMine)
{
    host.chosen = chosen;

    FileOpen(host);

    EXPECT_EQ(host.dialogFilters, QStringList{QStringLiteral("*.mdb")});
    EXPECT_EQ(gCurrentLayoutFile, chosen);
    EXPECT_EQ(host.urlLabel, QStringLiteral("WWW.LISTINGS.COM"));
    EXPECT_EQ(host.lookupCurrents, QStringList{chosen});
    EXPECT_EQ(host.layoutLabel, chosen);
    // The log gives the order: look up the site, load the file, link site and file, mine the
    // browser's page, then refresh the counts.
    EXPECT_EQ(host.log, (QStringList{"lookup WWW.LISTINGS.COM", "load " + chosen,
                                     "link WWW.LISTINGS.COM " + chosen, "mine " + host.browser, "counts"}));
}

// A .txt choice is refused by its extension with one message, before any host call is logged.
TEST_F(LayoutOpenTest, AFileThatIsNoLayoutChangesNothing)
{
    const QString text = dir.filePath(QStringLiteral("layout.txt"));
    WriteFile(text, "not a layout");
    host.chosen = text;

    FileOpen(host);

    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Extension appears to be invalid.  Extension should be .mdb")});
    EXPECT_EQ(gCurrentLayoutFile, previous);
    EXPECT_TRUE(host.log.isEmpty());
}

// A zero-byte .mdb is not loaded and the previous layout stays, yet the page is still mined and
// the counts refreshed. Clearing host.chosen stands for a cancelled dialog, which does nothing at
// all.
TEST_F(LayoutOpenTest, AnEmptyOrCancelledChoiceKeepsTheCurrentLayout)
{
    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    WriteFile(empty, "");
    host.chosen = empty;
    FileOpen(host);
    EXPECT_EQ(gCurrentLayoutFile, previous);
    EXPECT_EQ(host.log, (QStringList{"mine " + host.browser, "counts"}));

    host.log.clear();
    host.chosen.reset();
    FileOpen(host);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(gCurrentLayoutFile, previous);
}

// What the loader leaves out (profiles, frames flag) comes with the opened
// layout, so saving it again keeps them; the previous layout's go.
TEST_F(LayoutOpenTest, AnOpenedLayoutBringsItsProfilesAndFramesFlag)
{
    // Cell globals are reset here and at the end, because this test fills the shared profile
    // collections and the frames flag.
    ResetCellGlobals();
    LayoutContent content;
    content.prompts = std::make_shared<PromptCells>();
    content.prompts->Add(QStringLiteral("PRICE"))->Data = QStringLiteral("Price:");
    content.promptProfiles = std::make_shared<ProfileCells>();
    auto bold = content.promptProfiles->Add(QStringLiteral("LABELS"));
    bold->Bold = true;
    bold->FontFace = QStringLiteral("DejaVu Sans");
    content.dataProfiles = std::make_shared<ProfileCells>();
    content.dataProfiles->Add(QStringLiteral("VALUES"))->FGColor = QStringLiteral("#ff0000");
    content.containsFrames = true;
    const QString saved = dir.filePath(QStringLiteral("framed.mdb"));
    SaveLayoutFile(saved, content);
    // The OLD profile and the false flag stand for the previous layout's state. Opening must
    // replace them, so only LABELS remains.
    gPromptProfiles->Add(QStringLiteral("OLD"));
    gContainsFrames = false;
    host.chosen = saved;

    FileOpen(host);

    ASSERT_EQ(gPromptProfiles->Count(), 1);
    const auto read = gPromptProfiles->Item(QStringLiteral("LABELS"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Bold);
    EXPECT_EQ(read->FontFace, QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(gDataProfiles->Count(), 1);
    EXPECT_EQ(gDataProfiles->Item(QStringLiteral("VALUES"))->FGColor, QStringLiteral("#ff0000"));
    EXPECT_TRUE(gContainsFrames);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A file that is no layout: the loader tells the user; no profiles stay.
    host.chosen = chosen; // holds the text "layout"
    FileOpen(host);
    EXPECT_EQ(gPromptProfiles->Count(), 0);
    EXPECT_EQ(gDataProfiles->Count(), 0);
    EXPECT_FALSE(gContainsFrames);
    ResetCellGlobals();
    gContainsFrames = false;
}

// LayoutFileLabelText gives an existing path as it is, a missing path followed by " was not
// found.", and a blank path as empty. CellCountsText joins three lines with CR LF: prompts P,
// report cells A and data cells D, each with r, the rules on those cells summed. Here that is 2
// prompts with 1 rule, 1 report cell with none, and 2 data cells with 2 rules, both on LISTPRICE.
TEST(LayoutDisplays, LabelsOfTheLayoutState)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.mdb"));
    WriteFile(file, "x");
    EXPECT_EQ(LayoutFileLabelText(file), file);
    EXPECT_EQ(LayoutFileLabelText(dir.filePath(QStringLiteral("gone.mdb"))),
              dir.filePath(QStringLiteral("gone.mdb")) + QStringLiteral(" was not found."));
    EXPECT_EQ(LayoutFileLabelText(QStringLiteral("   ")), QString());

    PromptCells prompts;
    EXPECT_EQ(CellCountsText(prompts), QStringLiteral("P:0 r:0\r\nA:0 r:0\r\nD:0 r:0"));
    QString price = QStringLiteral("Price:");
    QString beds = QStringLiteral("Beds");
    auto p1 = prompts.Add(price);
    prompts.Add(beds);
    QString r = QStringLiteral("TRIM");
    p1->rules()->Add(r);
    QString d1 = QStringLiteral("LISTPRICE"), d2 = QStringLiteral("SALEPRICE"), a1 = QStringLiteral("A1");
    auto data = p1->datacells()->Add(d1);
    p1->datacells()->Add(d2);
    QString r2 = QStringLiteral("DIGITS"), r3 = QStringLiteral("UPPER");
    data->rules()->Add(r2);
    data->rules()->Add(r3);
    p1->Orvcells()->Add(a1);
    EXPECT_EQ(CellCountsText(prompts), QStringLiteral("P:2 r:1\r\nA:1 r:0\r\nD:2 r:2"));
}

} // namespace
