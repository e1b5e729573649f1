// The frame and the detailed view: the node list of a small listing, the
// prompt list run again after a node click, repeated rule keys, and rules
// shown without their side effects.

#include "tree_fixture.h"

#include "cells/rules_engine.h"
#include "tree_viewer/detail_view.h"
#include "tree_viewer/tree_keys.h"

using namespace ff;
using namespace ff::test;

namespace {

// Builds the frame and then the detailed listing of each of the four kinds, under the group keys
// the frame creates.
class DetailView : public TreeViewerTest {
protected:
    void build()
    {
        BuildTreeFrame(tree);
        AddWebCellsDetail(tree, TreeKey(kWebCellGroup));
        AddPromptCellsDetail(tree, TreeKey(kPromptCellGroup));
        AddPromptProfilesDetail(tree, TreeKey(kPromptProfileGroup));
        AddDataProfilesDetail(tree, TreeKey(kDataProfileGroup));
    }
};

TEST_F(DetailView, ListsTheListingNodeByNode)
{
    AddListingModel();
    build();

    // Shorthands for the parent keys that many expected rows repeat. The fields of each row are
    // key, text, parent key, image and a flag that is false in every row here.
    const QString g6 = QStringLiteral("PROMPT CELL GROUP");
    const QString O = QStringLiteral("PROMPTCELL1ORVCELL1");
    const QString K = QStringLiteral("PROMPTCELL1DATACELL1");
    const std::vector<NodeRow> expected = {
        {"FIELDFERRY", "Fieldferry", "", "FIELDFERRY", false},
        {"PROMPT PROFILE GROUP", "PROMPT PROFILE GROUP", "FIELDFERRY", "PROMPTPROFILE", false},
        {"DATA PROFILE GROUP", "DATA PROFILE GROUP", "FIELDFERRY", "DATAPROFILE", false},
        {g6, g6, "FIELDFERRY", "PROMPT", false},
        {"WEBCELL GROUP", "WEBCELL GROUP", "FIELDFERRY", "WEB", false},
        {"WEB1", "[Name=x12]WEB1 - Cell.Data=Price", "WEBCELL GROUP", "WEB", false},
        {"WEBCELL1ALIGN",
         "Align=left, BgColor=#ffffff, FgColor=#000000, Bold=False, OriginalBgColor=#ffffff, "
         "OriginalFgColor=#000000, FontFace=Arial, FontSize=10pt, id=X12, Index=3, UniqueId=MS__ID3, CellType=TD",
         "WEB1", "", false},
        {"WEBCELL1DATA",
         ", Data=Price, Datarulesapplied=Price, DataOffset=, BreakText=Price, DivLeft=280, DivTop=40, "
         "DivWidth=80, DivHeight=18",
         "WEB1", "", false},
        {"PROMPT1", "PROMPT1 (PRICE)/LIST PRICE:", g6, "PROMPT", false},
        {"PROMPT1NAME",
         "Name:PRICE, Apply:LIST PRICE:, Direction:EAST, Id:X11, Data:List Price:, Datarulesapplied=LIST PRICE:, "
         "Index:2, BGColor:#ffffff, FgColor:#000000, Bold:True, FontFace:Arial, FontSize:10pt, "
         "BreakText:List Price:, DataText:$250,000, DataId:X12, CellType:TD",
         "PROMPT1", "", false},
        {"PromptCELL1RULER1R11", "Description:UPPERCASE", "PROMPT1", "PROMPTRULE", false},
        {"AR11",
         " Name=R1, PromptCellName=PRICE, Description=UPPERCASE, Parameter1=, Parameter2=, ParameterMemo=, "
         "Regexp=, RegReplace=, RuleType=FUNCTION",
         "PromptCELL1RULER1R11", "", false},
        {K, "Name:LISTPRICE TargetField:LISTPRICE/ApplyRules:$250,000", "PROMPT1", "DATA", false},
        {K + "NAME",
         "Name=LISTPRICE, PromptcellName=PRICE, Data=$250,000, Datarulesapplied=$250,000, Direction=EAST, "
         "RelationShip=2, Dataindex=, BreakText=$250,000, ID=X12",
         K, "", false},
        {K + "NAME2",
         "Name=LISTPRICE, Index=3, Key=False, Default=False, TargetField=LISTPRICE, TargetType=Currency, "
         "Found=True, CellType=TD",
         K, "", false},
        {O, "Name:PRICEFLD TargetField:PRICEFLD/ApplyRules:$250,000USD", "PROMPT1", "VRN", false},
        {O + "DATA",
         "Data=$250,000, Direction=EAST, BreakText=$250,000, ID=X12, Index=3, Name=PRICEFLD, "
         "PromptCellName=PRICE, CellType=TD",
         O, "", false},
        {O + "DATA2",
         "Data=$250,000, TargetField=PRICEFLD, TargetType=Currency, Found=True, BreakText=$250,000, "
         "Default=False, OrvCell=4, OrvRow=12, HOffset=0, Description=Sale price",
         O, "", false},
        {"ORVCELL1RULER11", "Name:R1", O, "ORVRULE", false},
        {"ORVCELL1RULER11NAME2",
         "Name=R1, PromptCellName=PRICE, CellName=PRICEFLD, Description=REMOVE ALL CELLS AFTER THIS CELL "
         "(SKIP CELLS), Parameter1=, Parameter2=, Parametermemo=, Regexp=, RegReplace=, RuleType=FUNCTION",
         O, "", false},
        {"ORVCELL1RULER22", "Name:R2", O, "ORVRULE", false},
        {"ORVCELL1RULER22NAME2",
         "Name=R2, PromptCellName=PRICE, CellName=PRICEFLD, Description=APPEND CHARACTER(S), Parameter1=USD, "
         "Parameter2=, Parametermemo=, Regexp=, RegReplace=, RuleType=FUNCTION",
         O, "", false},
    };
    EXPECT_EQ(Rows(tree), expected);

    // Only the root and the groups are open.
    for (const QTreeWidgetItem* item : tree.nodes())
        EXPECT_EQ(item->isExpanded(), !item->parent() || !item->parent()->parent())
            << KeyedTree::keyOf(item).toStdString();
    // PROMPT1's image is PROMPT, but its selected image is WEB.
    EXPECT_EQ(KeyedTree::selectedImageOf(tree.find("PROMPT1")), "WEB");
}

// A prompt profile shows its whole style on one line, with empty values for unset fields. A data
// profile shows one node per field, with Bold=False for the unset bool.
TEST_F(DetailView, ProfilesShowTheirStyle)
{
    auto pp = gPromptProfiles->Add(QStringLiteral("LABELS"));
    pp->BGColor = QStringLiteral("#ffffff");
    pp->Bold = true;
    pp->FontSize = QStringLiteral("10pt");
    auto dp = gDataProfiles->Add(QStringLiteral("VALUES"));
    dp->FGColor = QStringLiteral("#333333");
    build();

    EXPECT_EQ(ChildTexts(tree.find("PROMPTPROFILE1")),
              QStringList{"BgColor=#ffffff, Bold=True, FgColor=, FontFace=, FontSize=10pt, FontColor="});
    EXPECT_EQ(ChildTexts(tree.find("DATAPROFILE1")),
              (QStringList{"BgColor=", "Bold=False", "FgColor=#333333", "FontFace=", "FontSize=", "FontColor="}));
    EXPECT_EQ(tree.find("PROMPTPROFILE1")->parent(), tree.find("PROMPT PROFILE GROUP"));
}

// With no model, only the five frame nodes exist, and all of them are expanded.
TEST_F(DetailView, AnEmptyModelShowsTheFrameAlone)
{
    build();
    ASSERT_EQ(tree.count(), 5);
    for (const QTreeWidgetItem* item : tree.nodes())
        EXPECT_TRUE(item->isExpanded());
}

// Running the prompt listing again adds nodes only for the new prompt, BEDS: one prompt node and
// its NAME node. The existing prompts are not duplicated.
TEST_F(DetailView, ASecondPromptListingAddsOnlyTheNewPrompts)
{
    AddListingModel();
    build();
    const int before = tree.count();
    gPromptCells->Add(QStringLiteral("BEDS"));

    AddPromptCellsDetail(tree, TreeKey(kPromptCellGroup));

    ASSERT_EQ(tree.count(), before + 2); // the prompt node and its NAME node
    const QTreeWidgetItem* group = tree.find("PROMPT CELL GROUP");
    // The text after the slash is empty, because BEDS has no text.
    EXPECT_EQ(group->child(group->childCount() - 1)->text(0), "PROMPT2 (BEDS)/");
}

TEST_F(DetailView, RulesWhoseKeysRepeatAcrossPromptsMoveToTheNextNumber)
{
    // Two prompts, each with a data cell and a report cell at position 1
    // holding a rule R1: the data and report rule keys carry no prompt
    // number, nor does the prompt rule's detail key.
    for (const char* name : {"BEDS", "BATHS"}) {
        auto p = gPromptCells->Add(QString::fromLatin1(name));
        AddRule(*p->rules(), "R1", "UPPERCASE", name);
        AddRule(*p->datacells()->Add("FIELD")->rules(), "R1", "UPPERCASE", name);
        auto o = p->Orvcells()->Add("FIELD");
        AddRule(*o->rules(), "R1", "UPPERCASE", name);
        AddRule(*o->rules(), "R2", "LOWERCASE", name);
    }
    build();

    // The second prompt's keys take the next rule number. For example, the data cell's R1 becomes
    // DATACELL1RULER12, and the report cell's R2 moves from ORVCELL1RULER22 to ORVCELL1RULER23.
    for (const char* key : {"AR12", "DATACELL1RULER12", "DATACELL1RULER12NAME", "ORVCELL1RULER12",
                            "ORVCELL1RULER12NAME2", "ORVCELL1RULER23"})
        EXPECT_TRUE(tree.contains(key)) << key;
    // The moved keys still hang under the second prompt's own data cell and report cell.
    EXPECT_EQ(tree.find("DATACELL1RULER12")->parent(), tree.find("PROMPTCELL2DATACELL1"));
    EXPECT_EQ(tree.find("ORVCELL1RULER23")->parent(), tree.find("PROMPTCELL2ORVCELL1"));
}

// Rules are run only to compute display text. The report cell's "remove all cells after" leaves
// x13 in the page, and STORE A leaves register A as it was. The APPEND rule's result "USD" still
// appears in the node text.
TEST_F(DetailView, RulesRunWithoutActingOnThePageOrTheRegisters)
{
    auto prompt = AddListingModel();
    AddListingWebCell(QStringLiteral("x13"), QStringLiteral("Beds"), 4);
    AddRule(*prompt->datacells()->Item("LISTPRICE")->rules(), "R1", "STORE A", "PRICE");
    gRegisterA = QStringLiteral("kept");

    build();

    EXPECT_EQ(gWebCells->Count(), 2); // the report cell's "remove all cells after" did not run
    EXPECT_EQ(gRegisterA, "kept");
    EXPECT_EQ(tree.find("PROMPTCELL1ORVCELL1")->text(0),
              "Name:PRICEFLD TargetField:PRICEFLD/ApplyRules:$250,000USD");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Values out of range show as empty: a Direction of 99, and a web cell whose Name is an empty
// string.
TEST_F(DetailView, FieldsOutOfRangeShowEmpty)
{
    auto p = gPromptCells->Add(QStringLiteral("LOT"));
    p->Direction = 99;
    AddListingWebCell(QString(), QStringLiteral("Lot size"), 1)->Name = QString();
    build();

    EXPECT_TRUE(tree.find("PROMPT1NAME")->text(0).contains(", Direction:, Id:"));
    EXPECT_TRUE(tree.find("WEB1")->text(0).startsWith("[Name=]WEB1"));
}

} // namespace
