// The data-style profile confirmed by a page click, and profiles made from
// web cells.
#include "mining/style_profiles.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Resets the cell globals before and after each test, so gDataCells and gDataProfiles start empty;
// the scripted dialogs hold the answers to any question ConfirmDataColors asks.
class StyleProfiles : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    test::ScriptedDialogs dialogs;
};

// Builds a TD cell whose current foreground colour and boldness vary by argument, while its
// original colours stay fixed at #111111 and #eeeeee, so a test can tell which colour pair a
// profile took.
webcell Styled(const char* fg, bool bold)
{
    webcell c;
    c.setFGColor(QString::fromLatin1(fg));
    c.setBGColor(QStringLiteral("#ffffff"));
    c.setOriginalFgColor(QStringLiteral("#111111"));
    c.setOriginalBgColor(QStringLiteral("#eeeeee"));
    c.setFontFace(QStringLiteral("Arial"));
    c.setFontSize(QStringLiteral("10pt"));
    c.Bold = bold;
    c.setCelltype(QStringLiteral("TD"));
    return c;
}

// With two data cells present, the first profile is named DATA3. Answering No to the question
// leaves the stored profile as it was (Bold still true), and Yes rewrites that same profile in
// place, so the count stays at one.
TEST_F(StyleProfiles, DataColorsAreTakenFirstWithoutAskingThenAskedFor)
{
    gDataCells->Add(QStringLiteral("A"));
    gDataCells->Add(QStringLiteral("B"));
    const webcell green = Styled("#008000", true);

    EXPECT_TRUE(ConfirmDataColors(green)); // the first: no question
    ASSERT_EQ(gDataProfiles->Count(), 1);
    EXPECT_EQ(QString(gDataProfiles->itemnumber(1)->Name), QStringLiteral("DATA3"));
    EXPECT_EQ(gDataProfiles->itemnumber(1)->FGColor, QStringLiteral("#008000")); // current colours

    EXPECT_TRUE(ConfirmDataColors(green)); // known style: no question
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const webcell upper = Styled("#00aa00", false);
    dialogs.answer(Answer::No);
    EXPECT_FALSE(ConfirmDataColors(upper));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("The data colors weren't recognised.  Add it now?")});
    EXPECT_TRUE(gDataProfiles->itemnumber(1)->Bold);

    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(ConfirmDataColors(upper));
    ASSERT_EQ(gDataProfiles->Count(), 1);
    EXPECT_FALSE(gDataProfiles->itemnumber(1)->Bold);

    dialogs.answer(Answer::No); // a colour differing only in case is another style
    EXPECT_FALSE(ConfirmDataColors(Styled("#00AA00", false)));
}

// Two identical cells give two profiles, so Add2Profile does not merge duplicates. Each profile is
// named by its position and takes the cell's original colours, not its current ones.
TEST_F(StyleProfiles, ProfileFromAWebCellTakesItsOriginalColours)
{
    auto profiles = std::make_shared<ProfileCells>();
    Add2Profile(profiles, Styled("#008000", true));
    Add2Profile(profiles, Styled("#008000", true));
    ASSERT_EQ(profiles->Count(), 2);
    const auto p = profiles->itemnumber(2);
    EXPECT_EQ(QString(p->Name), QStringLiteral("2"));
    EXPECT_EQ(p->FGColor, QStringLiteral("#111111"));
    EXPECT_EQ(p->BGColor, QStringLiteral("#eeeeee"));
    EXPECT_TRUE(p->Bold);
    EXPECT_TRUE(p->found);
    EXPECT_EQ(p->Celltype, QStringLiteral("TD"));
}

} // namespace
} // namespace ff
