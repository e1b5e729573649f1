// The prompt definition dialog's logic without a window: opening a
// definition, choosing Databook fields and their companions, the compasses,
// deleting targets and the dialog's three outcomes.
#include "editors/prompt_editor_fixture.h"
#include "mining/matching_pass.h"
#include "mining/prompt_dialog.h"
#include "mining/target_binding.h"

#include <QRegularExpression>

namespace ff {
namespace {

using test::PromptEditorTest;

// Adds a rule under the given key and sets its Description. The rule is returned so callers can
// set more fields, such as the parameter and type at 586.
std::shared_ptr<Rule> AddRule(rules& own, const QString& key, const QString& description)
{
    const std::shared_ptr<Rule> rule = own.Add(key);
    rule->Description = description;
    return rule;
}

// The first opening on an untaught label gives a DEFAULT placeholder on both the data side and the
// report side. Both lists of target fields show every Databook field.
TEST_F(PromptEditorTest, ANewPromptOpensOnPlaceholdersThatCancelKeeps)
{
    PromptEditorSession& s = open(listPrice);
    EXPECT_EQ(s.lblPromptCellName, QStringLiteral("LISTPRICE"));
    EXPECT_EQ(s.lblPromptCellData, QStringLiteral("List Price:"));
    EXPECT_EQ(s.lstDatacellTargetField.items, test::kDatabookFields);
    EXPECT_EQ(s.lstOrvCellTargetField, test::kDatabookFields);
    EXPECT_EQ(s.lstDataCellNames.items, QStringList{QStringLiteral("DEFAULT")});
    EXPECT_EQ(s.lstOrvCellNames.items, QStringList{QStringLiteral("DEFAULT")});
    // The placeholders point to the next cell in page order and show its text.
    EXPECT_EQ(s.dataCompass, 5);
    EXPECT_EQ(s.lblDataCellData, QStringLiteral("$250,000"));
    EXPECT_EQ(s.lblOrvCellData, QStringLiteral("$250,000"));
    // 1 means the default box is ticked, because the placeholder is the default target.
    EXPECT_EQ(s.ckbDataCellDefault, 1);

    // Cancel keeps the prompt that the click created. Its placeholders stay defaults, and its
    // direction is INDEX, which is the image-5 direction.
    s.imaCancel_Click();
    EXPECT_EQ(s.answer(), kPromptDialogCancel);
    EXPECT_EQ(gPromptDialogResult, kPromptDialogCancel);
    const std::shared_ptr<PromptCell> kept = gPromptCells->Item(QStringLiteral("LISTPRICE"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->datacells()->Item(QStringLiteral("DEFAULT"))->Default);
    EXPECT_TRUE(kept->Orvcells()->Item(QStringLiteral("DEFAULT"))->Default);
    EXPECT_EQ(kept->Direction, direction::INDEX);
}

// Each case opens one label, clicks one compass image, and checks which value is shown. It also
// checks that the direction reaches the global default, the prompt, and every data and report
// target.
TEST_F(PromptEditorTest, ACompassClickBindsTheValueInItsDirectionForEveryTarget)
{
    struct Case {
        bool onAddress; // else on "List Price:"
        bool dataCompass;
        int image;
        std::int16_t direction;
        const char* value;
    } cases[] = {
        {false, true, 0, direction::EAST, "$250,000"},
        {true, true, 1, direction::SOUTH, "12 Oak St"},
        {true, false, 1, direction::SOUTH, "12 Oak St"},
        {false, false, 4, direction::SAMECELL, "List Price:"},
        {false, true, 5, direction::INDEX, "$250,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        gPromptCells = nullptr;
        PromptEditorSession& s = open(c.onAddress ? address : listPrice);
        // None of the cases expects NORTH, so this check fails if a click leaves gDefaultDirection
        // untouched.
        gDefaultDirection = direction::NORTH;
        if (c.dataCompass)
            s.ImaDataCompass_Click(c.image);
        else
            s.ImaOrvCompass_Click(c.image);
        // Worked case: image 4 is SAMECELL, so the report compass on "List Price:" shows the
        // label's own text. Image 1 (SOUTH) on "Address:" shows "12 Oak St", which sits at y 260
        // below the label at y 200.
        EXPECT_EQ(c.dataCompass ? s.lblDataCellData : s.lblOrvCellData, QString::fromUtf8(c.value));
        EXPECT_EQ(gDefaultDirection, c.direction);
        EXPECT_EQ(gPromptCell->Direction, c.direction);
        for (const auto& cell : *gPromptCell->datacells())
            EXPECT_EQ(cell->Direction, c.direction);
        for (const auto& cell : *gPromptCell->Orvcells())
            EXPECT_EQ(cell->Direction, c.direction);
        EXPECT_EQ(c.dataCompass ? s.dataCompass : s.orvCompass, c.image);
    }
}

// A label whose text stands twice: a header's currency button "AED" / "Area
// Unit" before the listing's "AED" / "2,520,000". A capture finds the label
// at its first copy, so the dialog shows the values found from there, says
// why when another copy was clicked, and a capture then takes what it showed.
TEST_F(PromptEditorTest, ALabelStandingTwiceShowsTheValuesACaptureTakes)
{
    const struct {
        const char* clicked;
        int image; // the data compass
        const char* shown;
        bool noted;
        const char* captured;
    } cases[] = {
        {"P1", 5, "Area Unit", true, "Area Unit"},   // the listing's copy, "Next cell"
        {"P1", 0, "Area Unit", true, "Area Unit"},   // the same to its right
        {"H1", 5, "Area Unit", false, "Area Unit"},  // the first copy itself
        {"P1", 4, "AED", false, "2,520,000"},        // "Same cell": the clicked cell shows
        {"S1", 5, "Square Feet", false, "Square Feet"}, // a label standing once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clicked) + " image " + std::to_string(c.image));
        test::ResetPassAndPageGlobals();
        WebCells& cells = *gWebCells;
        std::map<std::string, std::shared_ptr<webcell>> page;
        // The header row is at y 20 and the listing row at y 200. "AED" therefore appears first in
        // H1 and then again in P1, with P2's value to P1's right.
        page["H1"] = test::AddWebCell(cells, QStringLiteral("H1"), 600, 20, QStringLiteral("AED"));
        page["H2"] = test::AddWebCell(cells, QStringLiteral("H2"), 660, 20, QStringLiteral("Area Unit"));
        page["S1"] = test::AddWebCell(cells, QStringLiteral("S1"), 760, 20, QStringLiteral("Unit:"));
        page["S2"] = test::AddWebCell(cells, QStringLiteral("S2"), 820, 20, QStringLiteral("Square Feet"));
        page["P1"] = test::AddWebCell(cells, QStringLiteral("P1"), 100, 200, QStringLiteral("AED"));
        page["P2"] = test::AddWebCell(cells, QStringLiteral("P2"), 160, 200, QStringLiteral("2,520,000"), QStringLiteral("B"));
        PromptEditorSession& s = open(page[c.clicked]);
        // SELLINGPR is chosen before the compass click, so the click binds that target.
        s.lstDatacellTargetField_DblClick(field(QStringLiteral("SELLINGPR")));
        s.ImaDataCompass_Click(c.image);
        EXPECT_EQ(s.lblDataCellData, QString::fromLatin1(c.shown));
        // The note appears only when a copy other than the first was clicked. Clicking H1, or
        // using SAMECELL, leaves it empty.
        EXPECT_EQ(!s.lblFirstCopy.isEmpty(), c.noted) << s.lblFirstCopy.toStdString();
        if (c.noted)
            EXPECT_TRUE(s.lblFirstCopy.startsWith(QLatin1String("\"AED\" stands 2 times on this page")))
                << s.lblFirstCopy.toStdString();
        // OK stores the shown value. UpdatePromptCells then captures again. In every case the
        // result equals the shown value except the P1 SAMECELL case, where "AED" becomes
        // "2,520,000".
        s.imaOk_Click();
        EXPECT_EQ(QString(data(QStringLiteral("SELLINGPR"))->Data), QString::fromLatin1(c.shown));

        UpdatePromptCells();
        EXPECT_EQ(QString(data(QStringLiteral("SELLINGPR"))->Data), QString::fromLatin1(c.captured));
    }
}

TEST_F(PromptEditorTest, APriceFieldChosenOnThePlaceholderGivesBothPriceTargets)
{
    PromptEditorSession& s = open(listPrice);
    s.ImaDataCompass_Click(0);
    // The rules are added to the placeholder before the field is chosen.
    AddRule(*gDataCell->rules(), QStringLiteral("R1"), QStringLiteral("UPPERCASE"));
    AddRule(*gDataCell->rules(), QStringLiteral("R2"), QStringLiteral("LOWERCASE"));

    // After this, PRICEFLD holds both rules and is the key, while its companion SELLINGPR starts
    // with no rules and becomes the default.
    s.lstDatacellTargetField_DblClick(field(QStringLiteral("PRICEFLD")));

    EXPECT_EQ(s.lstDataCellNames.items, (QStringList{QStringLiteral("PRICEFLD"), QStringLiteral("SELLINGPR")}));
    const auto priceFld = data(QStringLiteral("PRICEFLD"));
    const auto sellingPr = data(QStringLiteral("SELLINGPR"));
    ASSERT_TRUE(priceFld && sellingPr);
    EXPECT_EQ(priceFld->rules()->Count(), 2);
    EXPECT_TRUE(priceFld->Key);
    EXPECT_FALSE(priceFld->Default);
    EXPECT_EQ(sellingPr->rules()->Count(), 0);
    EXPECT_FALSE(sellingPr->Key);
    EXPECT_TRUE(sellingPr->Default);
    for (const auto& cell : {priceFld, sellingPr}) {
        EXPECT_EQ(cell->Data, QStringLiteral("$250,000"));
        EXPECT_EQ(cell->Direction, direction::EAST);
        // Each new target's TargetField is its own name.
        EXPECT_EQ(cell->TargetField, QString(cell->Name));
    }
    EXPECT_EQ(s.txtdataCellname, QStringLiteral("SELLINGPR"));
    // SELLINGPR is at index 4 in kDatabookFields, and its type at index 4 in kDatabookTypes is
    // "5".
    EXPECT_EQ(s.lblTargetType, QStringLiteral("5"));
}

TEST_F(PromptEditorTest, AnAddressBecomesTheKeyCentralKeyWithItsUppercaseRule)
{
    PromptEditorSession& s = open(address);
    // Image 1 is SOUTH: "12 Oak St" (C4, y 260) lies below "Address:" (C3, y 200).
    s.ImaDataCompass_Click(1);
    s.lstDatacellTargetField_DblClick(field(QStringLiteral("ADDRESS")));

    const auto addressCell = data(QStringLiteral("ADDRESS"));
    const auto centralKey = data(QStringLiteral("CENTRALKEY"));
    ASSERT_TRUE(addressCell && centralKey);
    // The key goes to CENTRALKEY, not to ADDRESS, and only CENTRALKEY receives the UPPERCASE rule.
    EXPECT_FALSE(addressCell->Key);
    EXPECT_TRUE(centralKey->Key);
    ASSERT_EQ(centralKey->rules()->Count(), 1);
    const std::shared_ptr<Rule> rule = centralKey->rules()->itemnumber(1);
    EXPECT_EQ(rule->Description, QStringLiteral("UPPERCASE"));
    // The new rule's name is five uppercase letters or digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{5}$")).match(QString(rule->Name)).hasMatch());
    EXPECT_EQ(centralKey->Data, QStringLiteral("12 Oak St"));
    EXPECT_EQ(s.txtdataCellname, QStringLiteral("CENTRALKEY"));
    EXPECT_EQ(s.lblDataCellApply, QStringLiteral("12 OAK ST"));
}

// CENTRALKEY already exists here, so choosing ADDRESS adds only ADDRESS. No rule is added to the
// existing target, and its WEST direction is not spread to the others.
TEST_F(PromptEditorTest, AnAddressBesideAnExistingCentralKeyIsSavedAlone)
{
    clickOn(address);
    gPromptCell->Direction = direction::WEST;
    const auto existing = gPromptCell->datacells()->Add(QStringLiteral("CENTRALKEY"));
    existing->Direction = direction::NORTH;
    existing->Default = true;
    session = std::make_unique<PromptEditorSession>();
    session->Form_Load();

    session->lstDatacellTargetField_DblClick(field(QStringLiteral("ADDRESS")));
    EXPECT_EQ(session->lstDataCellNames.items,
              (QStringList{QStringLiteral("CENTRALKEY"), QStringLiteral("ADDRESS")}));
    EXPECT_EQ(existing->rules()->Count(), 0);
    EXPECT_EQ(gPromptCell->Direction, direction::WEST); // not spread
}

// A field is refused when any prompt already has it, and the message names that prompt. The prompt
// being edited counts too: the second LISTPRICE is refused with "LISTPRICE".
TEST_F(PromptEditorTest, AFieldAnyPromptAlreadyHasIsRefusedNamingThatPrompt)
{
    const auto beds = gPromptCells->Add(QStringLiteral("BEDS"));
    beds->datacells()->Add(QStringLiteral("GLA"));
    PromptEditorSession& s = open(listPrice);

    s.lstDatacellTargetField_DblClick(field(QStringLiteral("GLA")));
    s.lstDatacellTargetField_DblClick(field(QStringLiteral("LISTPRICE")));
    s.lstDatacellTargetField_DblClick(field(QStringLiteral("LISTPRICE")));

    EXPECT_EQ(boxes.messages(), (QStringList{QStringLiteral("GLA is already referenced in BEDS"),
                                             QStringLiteral("LISTPRICE is already referenced in LISTPRICE")}));
    // The first accepted field replaces the DEFAULT placeholder.
    EXPECT_EQ(s.lstDataCellNames.items, QStringList{QStringLiteral("LISTPRICE")});
    EXPECT_EQ(beds->datacells()->Count(), 1);
}

TEST_F(PromptEditorTest, SavingADataCellThatExistsKeepsItsRulesRelationAndBinding)
{
    clickOn(listPrice);
    // This target already exists before the dialog opens, with a direction, a relation, a type and
    // a rule that removes commas.
    const auto cell = gPromptCell->datacells()->Add(QStringLiteral("LISTPRICE"));
    cell->Default = true;
    cell->Direction = direction::EAST;
    cell->RelationShip = 2;
    cell->TargetType = QStringLiteral("5");
    const auto commas = AddRule(*cell->rules(), QStringLiteral("K1"), QStringLiteral("REMOVE SPECIFIED CHARACTER(S)"));
    commas->Parameter1 = QStringLiteral(",");
    commas->ruletype = QStringLiteral("REMOVE");
    session = std::make_unique<PromptEditorSession>();
    session->Form_Load();
    ASSERT_EQ(session->txtdataCellname, QStringLiteral("LISTPRICE"));

    session->imaSaveDataCell_Click();

    // Saving an existing target updates the same object, so its rules, relation and type survive.
    // EAST binds it to C2, the price cell.
    EXPECT_EQ(data(QStringLiteral("LISTPRICE")), cell); // the same cell, saved in place
    EXPECT_EQ(cell->rules()->Count(), 1);
    EXPECT_EQ(cell->RelationShip, 2);
    EXPECT_EQ(cell->TargetType, QStringLiteral("5"));
    EXPECT_EQ(cell->id, price->id);
    // The rule removes "," from "$250,000", so the Apply label shows "$250000".
    EXPECT_EQ(session->lblDataCellApply, QStringLiteral("$250000"));
}

TEST_F(PromptEditorTest, OpeningAndCancellingKeepsTaughtDirectionsAndDefaults)
{
    clickOn(listPrice);
    gPromptCell->Direction = direction::EAST;
    const auto first = gPromptCell->datacells()->Add(QStringLiteral("PRICEFLD"));
    first->Direction = direction::EAST;
    const auto second = gPromptCell->datacells()->Add(QStringLiteral("SELLINGPR"));
    second->Direction = direction::SAMECELL;
    second->Default = true;
    const auto report = gPromptCell->Orvcells()->Add(QStringLiteral("PRICE"));
    report->Direction = direction::EAST;
    const auto other = gPromptCell->Orvcells()->Add(QStringLiteral("LISTPRICE"));
    other->Direction = direction::EAST;
    other->Default = true;
    // gDefaultDirection is set to a value no target was taught, so the checks below show that
    // opening and cancelling did not apply it.
    gDefaultDirection = direction::NORTH;
    session = std::make_unique<PromptEditorSession>();
    session->Form_Load();

    // The name boxes open on the default targets, SELLINGPR and LISTPRICE. Compass 4 is SAMECELL,
    // the direction of SELLINGPR.
    EXPECT_EQ(session->txtdataCellname, QStringLiteral("SELLINGPR"));
    EXPECT_EQ(session->dataCompass, 4);
    EXPECT_EQ(session->txtOrvCellName, QStringLiteral("LISTPRICE"));
    session->imaCancel_Click();
    EXPECT_EQ(gPromptCell->Direction, direction::EAST);
    EXPECT_EQ(first->Direction, direction::EAST);
    EXPECT_EQ(second->Direction, direction::SAMECELL);
    EXPECT_EQ(report->Direction, direction::EAST);
    EXPECT_TRUE(second->Default);
    EXPECT_FALSE(first->Default);
    EXPECT_TRUE(other->Default); // bound to the page, still the default report cell
    EXPECT_FALSE(report->Default);
    // Opening binds the default report target to the page even though the dialog was then
    // cancelled.
    EXPECT_EQ(other->Data, QStringLiteral("$250,000"));

    // A single taught target keeps its direction too.
    gPromptCells = nullptr;
    clickOn(address);
    const auto only = gPromptCell->datacells()->Add(QStringLiteral("ADDRESS"));
    only->Direction = direction::SOUTH;
    session = std::make_unique<PromptEditorSession>();
    session->Form_Load();
    session->imaCancel_Click();
    EXPECT_EQ(only->Direction, direction::SOUTH);
    // The single target keeps SOUTH, and opening bound it to the street cell below the label.
    EXPECT_EQ(only->Data, QStringLiteral("12 Oak St"));
}

TEST_F(PromptEditorTest, TheDialogKeepsThePromptOfTheClickWhenAnotherSharesItsId)
{
    const auto older = gPromptCells->Add(QStringLiteral("OLDLABEL"));
    // OLDLABEL shares the clicked cell's id. The dialog still edits LISTPRICE, the prompt from the
    // click, and leaves OLDLABEL without targets.
    older->id = listPrice->id;
    older->Data = QStringLiteral("Old label:");
    PromptEditorSession& s = open(listPrice);
    EXPECT_EQ(s.lblPromptCellName, QStringLiteral("LISTPRICE"));
    s.imaOk_Click();
    EXPECT_EQ(QString(gPromptCell->Name), QStringLiteral("LISTPRICE"));
    EXPECT_EQ(older->datacells()->Count(), 0);
}

// OK stores what the tab shows, and the targets hold what the page gives
// them, rules applied, as the next capture would: what reads the page's
// values (the grids, the Databook save) has them at once.
TEST_F(PromptEditorTest, OkStoresTheShownTargetsAndMarksTheTargetsFound)
{
    PromptEditorSession& s = open(listPrice);
    s.lstDatacellTargetField_DblClick(field(QStringLiteral("LISTPRICE")));
    s.ckbDataCellKey = 0;
    const auto cell = data(QStringLiteral("LISTPRICE"));
    ASSERT_TRUE(cell);
    const auto rule = cell->rules()->Add(QStringLiteral("R1"));
    rule->Description = QStringLiteral("REMOVE ANY OF THE ITEMS WITHIN THIS LIST");
    // ParameterMemo lists the items on separate lines, "$" and ",". Removing both from "$250,000"
    // gives "250000".
    rule->ParameterMemo = QStringLiteral("$\r\n,");
    s.imaOk_Click();
    s.Form_Unload();

    EXPECT_EQ(s.answer(), kPromptDialogOk);
    EXPECT_EQ(gPromptDialogResult, kPromptDialogOk);
    // Item returns the same object as the current prompt, so OK does not store a copy.
    EXPECT_EQ(gPromptCells->Item(QStringLiteral("LISTPRICE")), gPromptCell.get());
    EXPECT_EQ(cell->Data, QStringLiteral("$250,000"));
    EXPECT_EQ(cell->DataRulesApplied, QStringLiteral("250000"));
    EXPECT_FALSE(cell->Key);
    EXPECT_TRUE(cell->found);
}

TEST_F(PromptEditorTest, DeleteAsksFirstAndNoKeepsTheDialogOpen)
{
    PromptEditorSession& s = open(listPrice);
    // The first delete gets No and the second gets Yes.
    boxes.answer(Answer::No).answer(Answer::Yes);

    // After No, the delete returns false and the session's answer stays Closed.
    // gPromptDialogResult is still set to Delete, and the prompt remains.
    EXPECT_FALSE(s.imaDelete_Click());
    EXPECT_EQ(s.answer(), kPromptDialogClosed);
    EXPECT_EQ(gPromptDialogResult, kPromptDialogDelete);
    EXPECT_TRUE(gPromptCells->Item(QStringLiteral("LISTPRICE")));

    // After Yes, the delete returns true and the prompt is removed. The confirmation text was
    // asked once per click.
    EXPECT_TRUE(s.imaDelete_Click());
    EXPECT_EQ(s.answer(), kPromptDialogDelete);
    EXPECT_FALSE(gPromptCells->Item(QStringLiteral("LISTPRICE")));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Delete this definition.  Are you sure?"),
                                          QStringLiteral("Delete this definition.  Are you sure?")}));
}

TEST_F(PromptEditorTest, DeletingTargetsLeavesADefaultAndAtLastThePlaceholder)
{
    clickOn(listPrice);
    const auto first = gPromptCell->datacells()->Add(QStringLiteral("PRICEFLD"));
    first->Direction = direction::EAST;
    const auto second = gPromptCell->datacells()->Add(QStringLiteral("SELLINGPR"));
    second->Direction = direction::EAST;
    AddRule(*first->rules(), QStringLiteral("K1"), QStringLiteral("UPPERCASE"));
    session = std::make_unique<PromptEditorSession>();
    session->Form_Load();
    PromptEditorSession& s = *session;
    // A deleted target's successor takes gDefaultDirection. SOUTH differs from the EAST that was
    // taught, so the effect is visible.
    gDefaultDirection = direction::SOUTH;

    // Deleting SELLINGPR at index 1 moves the selection to 0. PRICEFLD becomes the default with
    // direction SOUTH.
    s.lstDataCellNames.selected = 1;
    s.imaDeleteDataCell_Click();
    EXPECT_EQ(s.lstDataCellNames.items, QStringList{QStringLiteral("PRICEFLD")});
    EXPECT_EQ(s.lstDataCellNames.selected, 0);
    EXPECT_TRUE(first->Default);
    EXPECT_EQ(first->Direction, direction::SOUTH);

    // Deleting the last target recreates the DEFAULT placeholder with SOUTH, and it takes over
    // PRICEFLD's rule.
    s.lstDataCellNames.selected = 0;
    s.imaDeleteDataCell_Click();
    const auto placeholder = data(QStringLiteral("DEFAULT"));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->Direction, direction::SOUTH);
    EXPECT_EQ(placeholder->rules()->Count(), 1); // the deleted target's rules are not lost

    s.lstDataCellNames.selected = -1;
    s.imaDeleteDataCell_Click(); // nothing selected: nothing deleted
    EXPECT_TRUE(data(QStringLiteral("DEFAULT")));
}

TEST_F(PromptEditorTest, ABlankNameBoxAsksForANameAndCancelSavesNothing)
{
    PromptEditorSession& s = open(listPrice);
    // The scripted name form answers "" first and "LOT SIZE" second.
    forms.name(QString()).name(QStringLiteral("LOT SIZE"));
    s.txtdataCellname.clear();
    // An empty box asks for a name. The empty answer saves nothing, so only DEFAULT is listed.
    s.SaveDataCell();
    EXPECT_EQ(s.lstDataCellNames.items, QStringList{QStringLiteral("DEFAULT")});

    // A box of spaces counts as blank and asks again. The list shows "LOTSIZE", while the target
    // is stored under "LOT SIZE".
    s.txtdataCellname = QStringLiteral("  ");
    s.SaveDataCell();
    EXPECT_EQ(forms.asked.size(), 2);
    EXPECT_EQ(s.lstDataCellNames.items, QStringList{QStringLiteral("LOTSIZE")});
    EXPECT_TRUE(data(QStringLiteral("LOT SIZE")));
}

TEST_F(PromptEditorTest, TheCompassShowsEveryCodeAndReadsBackWhatItShows)
{
    // Codes with no image of their own fall back. DEFAULT and INDEX both show image 5; NOTFOUND
    // and SIBLINGS show image 0, the EAST image. An index of -1 reads back as DEFAULT.
    const std::pair<std::int16_t, int> shown[] = {
        {direction::EAST, 0}, {direction::SOUTH, 1}, {direction::WEST, 2},     {direction::NORTH, 3},
        {direction::DEFAULT, 5}, {direction::SAMECELL, 4}, {direction::INDEX, 5}, {direction::NOTFOUND, 0},
        {direction::SIBLINGS, 0},
    };
    for (const auto& [code, image] : shown)
        EXPECT_EQ(Direction2Array(code), image) << code;
    EXPECT_EQ(CompassDirection(-1), direction::DEFAULT);

    // A target taught DEFAULT is stored back as INDEX by OK; one of a word
    // direction as EAST.
    for (const auto& [taught, stored] : {std::pair{direction::DEFAULT, direction::INDEX},
                                         std::pair{direction::CHILD, direction::EAST}}) {
        gPromptCells = nullptr;
        clickOn(listPrice);
        gPromptCell->Direction = taught;
        const auto cell = gPromptCell->datacells()->Add(QStringLiteral("LISTPRICE"));
        cell->Direction = taught;
        session = std::make_unique<PromptEditorSession>();
        session->Form_Load();
        session->imaOk_Click();
        // Each case starts on a fresh prompt whose only target was taught the word direction. OK
        // stores DEFAULT back as INDEX and CHILD as EAST.
        EXPECT_EQ(cell->Direction, stored) << taught;
    }
}

} // namespace
} // namespace ff
