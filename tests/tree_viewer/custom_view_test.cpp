// The field chooser and the custom view it steers: boxes mark the print
// templates (and never unmark them), groups tick their fields without
// choosing them, and the view shows the chosen fields only.

#include "tree_fixture.h"

#include "tree_viewer/custom_view.h"
#include "tree_viewer/detail_view.h"
#include "tree_viewer/field_chooser.h"
#include "tree_viewer/tree_keys.h"

using namespace ff;
using namespace ff::test;

namespace {

// Fixture for the chooser and the custom view. It owns its own chooser widget, tree and
// FieldChooser, apart from the viewer tree in TreeViewerTest. Tests tick boxes through click() and
// then call build() to render the custom view into the base fixture's tree.
class CustomView : public TreeViewerTest {
protected:
    // The user changes the box of a node of the chooser: a field node
    // (group text and field text) or a group node (field text empty).
    void click(const QString& group, const QString& field, Qt::CheckState state = Qt::Checked)
    {
        // Matches on column 0 text and does not break out of the loop, so if two groups share a
        // text, the last one wins.
        QTreeWidgetItem* node = nullptr;
        const QTreeWidgetItem* root = chooserTree.find("FIELDFERRY");
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == group)
                node = root->child(i);
        // A fatal assertion inside a void helper returns only from click(), so the calling test
        // carries on after the failure is recorded.
        ASSERT_NE(node, nullptr) << group.toStdString();
        // An empty field text selects the group node itself, which is how the tests tick a whole
        // group.
        if (!field.isEmpty()) {
            // Reuses the name of the QString parameter for the group node, so from here on "group"
            // means the item, not the text.
            QTreeWidgetItem* group = node;
            node = nullptr;
            for (int i = 0; i < group->childCount(); ++i)
                if (group->child(i)->text(0) == field)
                    node = group->child(i);
            ASSERT_NE(node, nullptr) << field.toStdString();
        }
        // The state is set before the handler runs, so the handler reads the new check state from
        // the node.
        node->setCheckState(0, state);
        chooser.TVWWebCell_NodeCheck(node);
    }

    void build()
    {
        // The frame comes first. The four display calls hang their nodes under the group keys it
        // creates, such as "WEBCELL GROUP".
        BuildTreeFrame(tree);
        DisplayCustomWebCells(tree, TreeKey(kWebCellGroup));
        DisplayCustomPromptCells(tree, TreeKey(kPromptCellGroup));
        DisplayCustomPromptProfiles(tree, TreeKey(kPromptProfileGroup));
        DisplayCustomDataProfiles(tree, TreeKey(kDataProfileGroup));
    }

    std::vector<NodeRow> viewRows()
    {
        const std::vector<NodeRow> all = Rows(tree);
        // The frame is the root plus four groups, five rows in all, as the empty-model detail test
        // counts. Dropping the first five rows leaves only the view's own nodes.
        return {all.begin() + 5, all.end()}; // after the frame
    }

    // Members are initialised in declaration order. The keyed tree takes the widget's address and
    // the chooser takes the tree, so these three must stay in this order.
    QTreeWidget chooserWidget;
    KeyedTree chooserTree{&chooserWidget};
    FieldChooser chooser{chooserTree};

    void SetUp() override
    {
        TreeViewerTest::SetUp();
        // The base SetUp runs first, and only then does the chooser build its nodes.
        chooser.build();
    }
};

// Seven groups in a fixed order. fields[i] holds the field count of the i-th group in that same
// order.
TEST_F(CustomView, ChooserHasAGroupPerKindAndANodePerField)
{
    const QTreeWidgetItem* root = chooserTree.find("FIELDFERRY");
    EXPECT_EQ(ChildTexts(root), (QStringList{"WEBCELL", "PROFILEPROMPTCELL", "PROFILEDATACELL", "PROMPTCELL",
                                             "DATACELL", "ORVCELL", "RULECELL"}));
    const int fields[] = {24, 8, 8, 16, 14, 16, 8};
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_EQ(root->child(i)->childCount(), fields[i]) << i;
    // Field nodes are keyed by group name, "KEY" and a number. Some nodes, such as ORVCELLKEY12,
    // show the group name as their text.
    EXPECT_EQ(chooserTree.find("WEBCELLKEY18")->text(0), "BreakText");
    EXPECT_EQ(chooserTree.find("ORVCELLKEY12")->text(0), "ORVCELL");
    for (const QTreeWidgetItem* item : chooserTree.nodes())
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
}

TEST_F(CustomView, ShowsTheChosenFieldsOfTheExample)
{
    AddListingModel();
    // Ticks three fields: NAME and DATA of web cells, and NAME of prompt cells.
    click("WEBCELL", "NAME");
    click("WEBCELL", "DATA");
    click("PROMPTCELL", "NAME");
    build();

    // The custom view shows short texts, such as "NAME=x12" against the detail view's long list.
    // Field node keys join the cell kind, the cell number and the field name.
    const std::vector<NodeRow> expected = {
        {"WEB1", "WEB1 - Price", "WEBCELL GROUP", "WEB", false},
        {"WEBCELL1NAME", "NAME=x12", "WEB1", "", false},
        {"WEBCELL1DATA", "Data=Price", "WEB1", "", false},
        {"PROMPT1", "PROMPT1 (PRICE)", "PROMPT CELL GROUP", "PROMPT", false},
        {"PROMPT1NAME", "Name:PRICE", "PROMPT1", "", false},
    };
    EXPECT_EQ(viewRows(), expected);
}

// Marks are only ever set. Clearing TITLE leaves it chosen, with an empty value. Ticking and
// clearing the ORVCELL group changes boxes but chooses no field. DIVFONTFAMILY and the prompt
// cell's DEFAULT are offered but mark nothing.
TEST_F(CustomView, AMarkOnceMadeStays)
{
    AddListingModel();
    click("WEBCELL", "TITLE");
    click("WEBCELL", "TITLE", Qt::Unchecked); // ticked, then cleared again
    click("ORVCELL", "");                      // the group: every field's box, no field chosen
    click("ORVCELL", "", Qt::Unchecked);
    click("WEBCELL", "DIVFONTFAMILY");         // marks nothing
    click("PROMPTCELL", "DEFAULT");            // marks nothing

    const QTreeWidgetItem* orvGroup = chooserTree.find("ORVCELLS");
    // After the group box is cleared, the field boxes it ticked are cleared as well.
    EXPECT_EQ(orvGroup->child(11)->checkState(0), Qt::Unchecked);
    build();

    EXPECT_EQ(ChildTexts(tree.find("WEB1")), QStringList{"Title="});
    // PROMPT1 has no children, because the prompt's DEFAULT box chose nothing.
    EXPECT_EQ(ChildTexts(tree.find("PROMPT1")), QStringList{});
    // The orvcell print field stays empty, because neither group click set it.
    EXPECT_EQ(TreePrintTemplates().OrvCellPrint.orvcell, "");
}

// A group box ticks only its own children. Fields in other groups, such as DATACELLKEY1, stay
// unchecked.
TEST_F(CustomView, GroupBoxesTickTheirFields)
{
    click("ORVCELL", "");
    const QTreeWidgetItem* orvGroup = chooserTree.find("ORVCELLS");
    for (int i = 0; i < orvGroup->childCount(); ++i)
        EXPECT_EQ(orvGroup->child(i)->checkState(0), Qt::Checked) << i;
    EXPECT_EQ(chooserTree.find("DATACELLKEY1")->checkState(0), Qt::Unchecked);
}

// Each template stores its mark in its own form: the text "True", a bool, or "PRINT". A mark also
// applies only to the clicked group. Both profile kinds have a FontSize, but only the data
// profile's is set here.
TEST_F(CustomView, MarksAreTextsOrTrue)
{
    click("RULECELL", "NAME");
    click("DATACELL", "KEY");
    click("WEBCELL", "BreakText");
    click("PROFILEDATACELL", "FONTSIZE");
    const PrintTemplates& t = TreePrintTemplates();
    EXPECT_EQ(t.RuleCellPrint.Name, "True");
    EXPECT_TRUE(t.DataCellPrint.Key);
    EXPECT_EQ(t.WebCellPrint.BreakText, "PRINT");
    EXPECT_EQ(t.ProfileDataCellPrint.FontSize, "PRINT");
    EXPECT_EQ(t.ProfilePromptCellPrint.FontSize, "");
}

// Marks live in the shared print templates, not in the widget. A chooser built afresh shows every
// box clear, yet the field still counts as chosen.
TEST_F(CustomView, MarksOutliveTheChooser)
{
    click("PROMPTCELL", "NAME");
    QTreeWidget otherWidget;
    KeyedTree otherTree(&otherWidget);
    FieldChooser(otherTree).build(); // the viewer opened again
    EXPECT_EQ(otherTree.find("PROMPTCELLKEY1")->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(IsFieldChosen(TreePrintTemplates().PromptCellPrint.Name));
}

TEST_F(CustomView, CellsAndRulesHangWhereTheirNamesAllow)
{
    AddListingModel();
    click("DATACELL", "DEFAULT");
    click("RULECELL", "PARAMETER1");
    // With no Name chosen for the data cell, its Default field and the report cell's rule fields
    // hang directly under the prompt. Rule field keys carry both the report cell number and the
    // rule number.
    build();

    // No Name chosen: the data cell has no node; its field and its report
    // cell's rule fields hang under the prompt.
    const std::vector<NodeRow> underPrompt = {
        {"PROMPT1", "PROMPT1 (PRICE)", "PROMPT CELL GROUP", "PROMPT", false},
        {"PROMPTCELL1DATACELL1DEFAULT", "Default=False", "PROMPT1", "", false},
        {"ORVCELL1RULE1PARAMETER1", "Parameter1=", "PROMPT1", "", false},
        {"ORVCELL1RULE2PARAMETER1", "Parameter1=USD", "PROMPT1", "", false},
    };
    std::vector<NodeRow> rows = viewRows();
    // The first row is the prompt's group-level row, so the comparison starts from the prompt node
    // itself.
    EXPECT_EQ(std::vector<NodeRow>(rows.begin() + 1, rows.end()), underPrompt);

    click("DATACELL", "NAME");
    click("ORVCELL", "NAME");
    click("RULECELL", "DESCRIPTION");
    // Cleared so the second build starts from an empty tree instead of adding nodes beside those
    // from the first build.
    tree.clear();
    build();
    const QTreeWidgetItem* orv = tree.find("PROMPTCELL1ORVCELL1");
    // Once Name is chosen, the report cell gets its own node with image "VRN". Its rules list each
    // description with a leading "-", ahead of their chosen fields.
    EXPECT_EQ(orv->text(0), "Name:PRICEFLD TargetField:PRICEFLD");
    EXPECT_EQ(KeyedTree::imageOf(orv), "VRN");
    EXPECT_EQ(ChildTexts(orv), (QStringList{"Name=PRICEFLD", "-REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)",
                                            "Parameter1=", "-APPEND CHARACTER(S)", "Parameter1=USD"}));
    EXPECT_EQ(ChildTexts(tree.find("PROMPTCELL1DATACELL1")), (QStringList{"Default=False", "Name=LISTPRICE"}));
}

// Two prompts each have a data cell holding rule R1. The second prompt's rule node key uses rule
// number 2, which keeps it apart from the first prompt's key.
TEST_F(CustomView, RuleKeysStayUniqueAcrossPrompts)
{
    for (const char* name : {"BEDS", "BATHS"})
        AddRule(*gPromptCells->Add(QString::fromLatin1(name))->datacells()->Add("FIELD")->rules(), "R1",
                "UPPERCASE", name);
    click("DATACELL", "NAME");
    click("RULECELL", "DESCRIPTION");
    click("RULECELL", "NAME");
    build();

    // Under the second prompt's data cell, the rule's description line comes before its Name
    // field.
    EXPECT_EQ(ChildTexts(tree.find("PROMPTCELL2DATACELL1")), (QStringList{"Name=FIELD", "-UPPERCASE", "Name=R1"}));
    EXPECT_TRUE(tree.contains("DATACELL1RULE2NAME"));
}

// Checks which profile fields the custom view prints. ENABLED is ticked but never shown. The
// prompt profile group key is passed with spaces and in lower case, and the nodes still land under
// "PROMPT PROFILE GROUP".
TEST_F(CustomView, ProfilesShowTheirChosenFields)
{
    for (const char* name : {"LABELS", "HEADINGS"}) {
        auto p = gPromptProfiles->Add(QString::fromLatin1(name));
        p->FontSize = QStringLiteral("10pt");
    }
    gDataProfiles->Add(QStringLiteral("VALUES"))->Bold = false;
    click("PROFILEPROMPTCELL", "NAME");
    click("PROFILEPROMPTCELL", "FONTSIZE");
    click("PROFILEPROMPTCELL", "ENABLED"); // offered, never shown
    click("PROFILEDATACELL", "BOLD");
    BuildTreeFrame(tree);
    DisplayCustomPromptProfiles(tree, QStringLiteral(" prompt profile group "));
    DisplayCustomDataProfiles(tree, TreeKey(kDataProfileGroup));

    // Prompt profiles put their numbered node and their field nodes side by side under the group.
    // The data profile nests its field node under DATAPROFILE1.
    EXPECT_EQ(ChildTexts(tree.find("PROMPT PROFILE GROUP")),
              (QStringList{"PROFILEPROMPTCELLS1", "Name=LABELS", "FontSize=10pt", "PROFILEPROMPTCELLS2",
                           "Name=HEADINGS", "FontSize=10pt"}));
    EXPECT_EQ(ChildTexts(tree.find("DATAPROFILE1")), QStringList{"Bold=False"});
}

} // namespace
