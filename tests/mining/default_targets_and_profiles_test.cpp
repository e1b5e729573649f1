// Adding and replacing named targets with their default and key flags, and
// the data-style profile confirmed by a page click.
#include "mining/default_target_cells.h"
#include "mining/style_profiles.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Each test starts and ends with ResetCellGlobals; the dialogs record any message shown.
class DefaultTargets : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    test::ScriptedDialogs dialogs;
};

// The placeholder DEFAULT cell is replaced by "SALEPRICE", which takes Default, Key and a new copy
// of the rule without its PromptCellName.
TEST_F(DefaultTargets, FirstNamedCellReplacesThePlaceholderTakesRulesAndBothFlags)
{
    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gDataCells = prompt->datacells();
    const auto placeholder = gDataCells->Add(QStringLiteral("DEFAULT"));
    placeholder->Default = true;
    gDataCell = placeholder;
    const auto rule = placeholder->rules()->Add(QStringLiteral("R1"));
    rule->Description = QStringLiteral("UPPERCASE");
    rule->PromptCellName = QStringLiteral("PRICE");

    AddReplaceDataCell(*gPromptCells, gDataCells, QStringLiteral("Sale Price"));

    ASSERT_EQ(gDataCells->Count(), 1);
    const auto added = gDataCells->itemnumber(1);
    EXPECT_EQ(QString(added->Name), QStringLiteral("SALEPRICE"));
    EXPECT_TRUE(added->Default);
    EXPECT_TRUE(added->Key);
    ASSERT_EQ(added->rules()->Count(), 1);
    EXPECT_EQ(added->rules()->itemnumber(1)->Description, QStringLiteral("UPPERCASE"));
    EXPECT_EQ(added->rules()->itemnumber(1)->PromptCellName, QString()); // not one of the copied fields
    EXPECT_NE(added->rules()->itemnumber(1), rule);                      // a copy
}

// The replacement is a new empty cell. Default stays with LISTPRICE and Key stays with AREA's GLA,
// so neither is set.
TEST_F(DefaultTargets, ExistingNameIsReplacedByAnEmptyCellThatTakesOnlyFreeFlags)
{
    const auto other = gPromptCells->Add(QStringLiteral("AREA"));
    other->datacells()->Add(QStringLiteral("GLA"))->Key = true;
    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gDataCells = prompt->datacells();
    const auto keep = gDataCells->Add(QStringLiteral("LISTPRICE"));
    keep->Default = true;
    const auto old = gDataCells->Add(QStringLiteral("SALEPRICE"));
    old->Data = QStringLiteral("$100");
    old->rules()->Add(QStringLiteral("R1"));

    AddReplaceDataCell(*gPromptCells, gDataCells, QStringLiteral("saleprice"));

    const auto replaced = gDataCells->Item(QStringLiteral("SALEPRICE"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, old);
    EXPECT_EQ(replaced->Data, QString());
    EXPECT_EQ(replaced->rules()->Count(), 0);
    EXPECT_FALSE(replaced->Default); // LISTPRICE holds it
    EXPECT_FALSE(replaced->Key);     // AREA's GLA holds it
    EXPECT_EQ(gDataCells->Count(), 2);
}

// The report placeholder is replaced with Default set and no rule copied. DefaultOrvCell then
// answers that first cell.
TEST_F(DefaultTargets, ReportCellsHaveDefaultButNoKeyAndNoRuleCopy)
{
    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gOrvCells = prompt->Orvcells();
    gOrvCells->Add(QStringLiteral("DEFAULT"));
    gOrvCell = gOrvCells->itemnumber(1);
    gOrvCell->rules()->Add(QStringLiteral("R1"));
    AddReplaceOrvCell(gOrvCells, QStringLiteral("SALESPRICE"));
    ASSERT_EQ(gOrvCells->Count(), 1);
    EXPECT_TRUE(gOrvCells->itemnumber(1)->Default);
    EXPECT_EQ(gOrvCells->itemnumber(1)->rules()->Count(), 0);

    gOrvCells->Add(QStringLiteral("X"));
    EXPECT_EQ(DefaultOrvCell(*gOrvCells), gOrvCells->itemnumber(1));
    DropDefaultOrvCell(gOrvCells); // no placeholder: nothing happens
    EXPECT_EQ(gOrvCells->Count(), 2);
}

// Rules already present by name keep their own values; only B is copied in.
TEST_F(DefaultTargets, CopyMissingRulesKeepsRulesOfTheSameName)
{
    datacell cell;
    cell.rules()->Add(QStringLiteral("A"))->Parameter1 = QStringLiteral("mine");
    rules given;
    given.Add(QStringLiteral("A"))->Parameter1 = QStringLiteral("theirs");
    given.Add(QStringLiteral("B"))->Parameter1 = QStringLiteral("new");
    CopyMissingRules(cell, given);
    ASSERT_EQ(cell.rules()->Count(), 2);
    EXPECT_EQ(cell.rules()->Item(QStringLiteral("A"))->Parameter1, QStringLiteral("mine"));
    EXPECT_EQ(cell.rules()->Item(QStringLiteral("B"))->Parameter1, QStringLiteral("new"));
}

// Builds a cell whose current colours differ from its original ones, so a test can tell which pair
// a profile took. Only the foreground and Bold vary.
webcell Styled(const char* fg, bool bold)
{
    webcell c;
    c.FGColor = QString::fromLatin1(fg);
    c.BGColor = QStringLiteral("#ffffff");
    c.OriginalFgColor = QStringLiteral("#111111");
    c.OriginalBgColor = QStringLiteral("#eeeeee");
    c.FontFace = QStringLiteral("Arial");
    c.FontSize = QStringLiteral("10pt");
    c.Bold = bold;
    c.Celltype = QStringLiteral("TD");
    return c;
}

TEST_F(DefaultTargets, DataColorsAreTakenFirstWithoutAskingThenAskedFor)
{
    // With two data cells present, the first profile is expected to be named "DATA3".
    gDataCells->Add(QStringLiteral("A"));
    gDataCells->Add(QStringLiteral("B"));
    const webcell green = Styled("#008000", true);

    // The first profile stores the cell's current colours, unlike Add2Profile, which takes the
    // original ones.
    EXPECT_TRUE(ConfirmDataColors(green)); // the first: no question
    ASSERT_EQ(gDataProfiles->Count(), 1);
    EXPECT_EQ(QString(gDataProfiles->itemnumber(1)->Name), QStringLiteral("DATA3"));
    EXPECT_EQ(gDataProfiles->itemnumber(1)->FGColor, QStringLiteral("#008000")); // current colours

    EXPECT_TRUE(ConfirmDataColors(green)); // known style: no question
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const webcell upper = Styled("#00aa00", false);
    // A new style answered No returns false and leaves the stored profile's Bold untouched.
    dialogs.answer(Answer::No);
    EXPECT_FALSE(ConfirmDataColors(upper));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("The data colors weren't recognised.  Add it now?")});
    EXPECT_TRUE(gDataProfiles->itemnumber(1)->Bold);

    // Answered Yes, the count stays 1 and Bold turns false, so the existing profile is overwritten
    // rather than a second one added.
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(ConfirmDataColors(upper));
    ASSERT_EQ(gDataProfiles->Count(), 1);
    EXPECT_FALSE(gDataProfiles->itemnumber(1)->Bold);

    dialogs.answer(Answer::No); // a colour differing only in case is another style
    // "#00AA00" against the stored "#00aa00" is asked about again, so colours are compared
    // case-sensitively.
    EXPECT_FALSE(ConfirmDataColors(Styled("#00AA00", false)));
}

// Add2Profile appends even an identical style, names each profile by its place ("2"), copies the
// original colours, sets found and keeps Celltype.
TEST_F(DefaultTargets, ProfileFromAWebCellTakesItsOriginalColours)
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
