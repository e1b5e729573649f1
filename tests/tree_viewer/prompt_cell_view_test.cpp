// The prompt-cell view: the shape and texts of one prompt's subtree, the
// keys counted from the nodes before them, and prompt names that look like
// generated keys.

#include "tree_fixture.h"

#include "tree_viewer/prompt_cell_view.h"

using namespace ff;
using namespace ff::test;

namespace {

class PromptCellView : public TreeViewerTest {};

TEST_F(PromptCellView, ShowsEveryFieldOfThePromptAndItsCells)
{
    AddListingModel();
    DisplayPromptCellNodes(tree);

    const QTreeWidgetItem* root = tree.first();
    ASSERT_EQ(RowOf(root), (NodeRow{"PROMPTCELLS", "Prompt Cells", "", "", true}));
    const QTreeWidgetItem* prompt = root->child(0);
    ASSERT_EQ(RowOf(prompt).text, "PRICE");
    EXPECT_TRUE(KeyedTree::isBold(prompt));

    EXPECT_EQ(ChildTexts(prompt),
              (QStringList{"ApplyRules:", "BGColor:#ffffff", "Bold:True", "BreakText:List Price:", "Celltype:TD",
                           "Dataid:X12", "DataText:$250,000", "Direction:0", "Enabled:False", "FGColor:#000000",
                           "FontFace:Arial", "FontSize:10pt", "Id:X11", "Index:2", "Prompt Rules 1", "OrvCells:1",
                           "Data Cells:1"}));
    QStringList keys;
    for (int i = 0; i < prompt->childCount(); ++i)
        keys << KeyedTree::keyOf(prompt->child(i));
    EXPECT_EQ(keys, (QStringList{"A2", "A3BGColor", "A4Bold", "A5BreakText", "A6Celltype", "A7Dataid",
                                 "A8DataText", "A9Direction", "A10Enabled", "A11FGColor", "A12FontFace",
                                 "A13FontSize", "A14id", "A15Index", "A16Rules", "A27OrvCells", "A69dataCells"}));

    const QTreeWidgetItem* promptRules = tree.find("A16Rules");
    EXPECT_EQ(ChildTexts(promptRules),
              (QStringList{"Description:UPPERCASE", "Name:R1", "Parameter1:", "Parameter2:", "ParameterMemo:",
                           "Promptcellname:PRICE", "Regexp:", "RegReplace:", "Ruletype:FUNCTION", "Targetfield:"}));

    // Report cells: the name node holds the rules group; the fields stand
    // beside it under the group.
    const QTreeWidgetItem* orvGroup = tree.find("A27OrvCells");
    ASSERT_EQ(orvGroup->childCount(), 20);
    EXPECT_EQ(orvGroup->child(0)->text(0), "Name:PRICEFLD");
    EXPECT_EQ(orvGroup->child(1)->text(0), "ApplyRules:$250,000USD");
    EXPECT_EQ(orvGroup->child(15)->text(0), "OrvCell:4");
    EXPECT_EQ(orvGroup->child(19)->text(0), "TargetType:Currency");
    const QTreeWidgetItem* orvRules = orvGroup->child(0)->child(0);
    EXPECT_EQ(orvGroup->child(0)->childCount(), 1);
    EXPECT_EQ(orvRules->text(0), "Appraisal Rules 2");
    EXPECT_EQ(orvRules->childCount(), 20);
    EXPECT_EQ(orvRules->child(10)->text(0), "Description:APPEND CHARACTER(S)");

    // Data cells: the rules group stands beside the fields, here empty.
    const QTreeWidgetItem* dataGroup = tree.find("A69dataCells");
    ASSERT_EQ(dataGroup->childCount(), 19);
    EXPECT_EQ(dataGroup->child(13)->text(0), "Name:LISTPRICE");
    EXPECT_EQ(dataGroup->child(18)->text(0), "Data Rules 0");
    EXPECT_EQ(dataGroup->child(18)->childCount(), 0);

    for (const QTreeWidgetItem* item : tree.nodes()) {
        EXPECT_TRUE(item->isExpanded()) << item->text(0).toStdString();
        EXPECT_TRUE(KeyedTree::imageOf(item).isEmpty());
    }
}

TEST_F(PromptCellView, NamesLikeGeneratedKeysDoNotCollide)
{
    // "A2" and "A5" are keys the view makes for field nodes; "PROMPTCELLS"
    // is its root's key.
    for (const char* name : {"A2", "PROMPTCELLS", "5BED", "-LOT", "A5"})
        gPromptCells->Add(QString::fromLatin1(name));
    DisplayPromptCellNodes(tree);

    EXPECT_EQ(ChildTexts(tree.first()), (QStringList{"A2", "PROMPTCELLS", "5BEDA", "-LOTA", "A5"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(tree.first()->child(2)->childCount(), 17); // 14 fields and three groups each
}

TEST_F(PromptCellView, TwoPromptsShowingTheSameTextShareOneNode)
{
    gPromptCells->Add(QStringLiteral("5BED"));
    gPromptCells->Add(QStringLiteral("BATHS"))->Name = QStringLiteral("5BED"); // renamed in place
    DisplayPromptCellNodes(tree);

    EXPECT_EQ(dialogs.messages(), QStringList{"Key 5BEDA is not unique."});
    ASSERT_EQ(tree.first()->childCount(), 1);
    EXPECT_EQ(tree.first()->child(0)->childCount(), 34); // both prompts' parts
}

TEST_F(PromptCellView, RebuildingGivesTheSameNodes)
{
    AddListingModel();
    DisplayPromptCellNodes(tree);
    const auto first = Rows(tree);
    DisplayPromptCellNodes(tree);
    EXPECT_EQ(Rows(tree), first);
}

TEST_F(PromptCellView, TheRootStandsAloneWithoutPrompts)
{
    DisplayPromptCellNodes(tree);
    EXPECT_EQ(tree.count(), 1);
}

} // namespace
