// The summary view: one short node per item, data-cell rules under their
// prompt (their cell has no node here), images that the image list holds,
// and rule keys kept unique across prompts.

#include "tree_fixture.h"

#include "tree_viewer/detail_view.h"
#include "tree_viewer/image_list.h"
#include "tree_viewer/summary_view.h"
#include "tree_viewer/tree_keys.h"

using namespace ff;
using namespace ff::test;

namespace {

// The frame is built first, then each of the four summaries is added under its group's key; the
// frame's group keys ("WEBCELL GROUP", "PROMPT CELL GROUP", "DATA PROFILE GROUP") are the parents
// the rows below expect.
class SummaryView : public TreeViewerTest {
protected:
    void build()
    {
        BuildTreeFrame(tree);
        AddWebCellsSummary(tree, TreeKey(kWebCellGroup));
        AddPromptCellsSummary(tree, TreeKey(kPromptCellGroup));
        AddPromptProfilesSummary(tree, TreeKey(kPromptProfileGroup));
        AddDataProfilesSummary(tree, TreeKey(kDataProfileGroup));
    }
};

TEST_F(SummaryView, ListsTheListingShortly)
{
    auto prompt = AddListingModel();
    AddRule(*prompt->datacells()->Item("LISTPRICE")->rules(), "R1", "", "PRICE");
    gDataProfiles->Add(QStringLiteral("VALUES"));
    build();

    const std::vector<NodeRow> all = Rows(tree);
    // The frame's five nodes come first in node order, so skipping five leaves only the summary
    // items.
    const std::vector<NodeRow> items(all.begin() + 5, all.end()); // after the frame
    // The data cell LISTPRICE gets no row; its rule hangs straight under PROMPT1. A rule's text is
    // "-" followed by its description, so the rule with an empty description reads "-".
    const std::vector<NodeRow> expected = {
        {"WEB1", "WEB1 - Price", "WEBCELL GROUP", "WEB", false},
        {"PROMPT1", "PROMPT1 (PRICE)", "PROMPT CELL GROUP", "PROMPT", false},
        {"PROMPT1applyrules", "applyrules:Applyrules:LIST PRICE:", "PROMPT1", "", false},
        {"DATACELL1RULE1", "-", "PROMPT1", "DATARULE", false},
        {"PROMPTCELL1ORVCELL1", "Name:PRICEFLD TargetField:PRICEFLD", "PROMPT1", "VRN", false},
        {"ORVCELL1RULE1", "-REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)", "PROMPTCELL1ORVCELL1", "ORVRULE", false},
        {"ORVCELL1RULE2", "-APPEND CHARACTER(S)", "PROMPTCELL1ORVCELL1", "ORVRULE", false},
        {"DATAPROFILE1", "DATAPROFILE1", "DATA PROFILE GROUP", "DATAPROFILE", false},
    };
    EXPECT_EQ(items, expected);
    // An image is either empty or a name that FieldferryImages16 holds.
    for (const NodeRow& row : items)
        EXPECT_TRUE(row.image.isEmpty() || FieldferryImages16().contains(row.image)) << row.image.toStdString();
}

// Both prompts have a data cell FIELD and a report cell FIELD, each holding a rule R1, so only the
// numbering keeps their keys apart.
TEST_F(SummaryView, RuleKeysStayUniqueAcrossPrompts)
{
    for (const char* name : {"BEDS", "BATHS"}) {
        auto p = gPromptCells->Add(QString::fromLatin1(name));
        AddRule(*p->datacells()->Add("FIELD")->rules(), "R1", "UPPERCASE", name);
        AddRule(*p->Orvcells()->Add("FIELD")->rules(), "R1", "UPPERCASE", name);
    }
    build();

    // The second prompt's data rule is numbered 2 rather than 1: rule numbers go on counting
    // across prompts, so the two rules named R1 get different keys.
    EXPECT_EQ(tree.find("DATACELL1RULE2")->parent(), tree.find("PROMPT2"));
    EXPECT_EQ(tree.find("ORVCELL1RULE2")->parent(), tree.find("PROMPTCELL2ORVCELL1"));
}

} // namespace
