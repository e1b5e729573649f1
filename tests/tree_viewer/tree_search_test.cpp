// The viewer's search and reset: the field prefixes, the four ways the two
// boxes compare, and marks that stay until Reset.

#include "tree_fixture.h"

#include "tree_viewer/prompt_cell_view.h"
#include "tree_viewer/tree_search.h"

using namespace ff;
using namespace ff::test;

namespace {

class TreeSearch : public TreeViewerTest {
protected:
    // Returns the texts of bold nodes in node order; bold is how a search marks a hit.
    QStringList boldTexts() const
    {
        QStringList texts;
        for (const QTreeWidgetItem* item : tree.nodes())
            if (KeyedTree::isBold(item))
                texts << item->text(0);
        return texts;
    }
};

TEST_F(TreeSearch, TargetFieldsFindsTheFieldLabelFollowedByTheText)
{
    AddListingModel();
    DisplayPromptCellNodes(tree);
    // The prompt view makes some nodes bold itself, so those marks are cleared first and only the
    // search's marks are counted.
    ResetTreeMarks(tree); // the view's own bold

    // The padding is trimmed, and with a field prefix the lower-case text still marks upper-case
    // values under both spellings of the label, "TargetField:" and "Targetfield:".
    const int marked = SearchTree(tree, QStringLiteral(" pricefld "),
                                  {SearchFieldPrefix(true, false, false), /*matchCase=*/true, /*partial=*/false});

    // The report cell's field and its two rules' "Targetfield:" nodes; the
    // data cell's target is LISTPRICE.
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(boldTexts(),
              (QStringList{"TargetField:PRICEFLD", "Targetfield:PRICEFLD", "Targetfield:PRICEFLD"}));
    for (const QTreeWidgetItem* item : tree.nodes())
        if (KeyedTree::isBold(item)) {
            EXPECT_TRUE(item->isExpanded());
        }
    // The last hit in node order becomes the current item.
    EXPECT_EQ(widget.currentItem()->text(0), "Targetfield:PRICEFLD");

    // Reset clears every bold mark and the selection, and collapses every node, not only the ones
    // that were marked.
    ResetTreeMarks(tree);
    EXPECT_TRUE(boldTexts().isEmpty());
    EXPECT_TRUE(widget.selectedItems().isEmpty());
    for (const QTreeWidgetItem* item : tree.nodes())
        EXPECT_FALSE(item->isExpanded());
}

TEST_F(TreeSearch, AValueHoldingTheTextFurtherOnIsNotFound)
{
    const auto root = tree.addRoot("R", "Root");
    tree.addChild(root.item, "1", "TargetField:LISTPRICEFLD");
    tree.addChild(root.item, "2", "Data:PRICEFLD");
    // A prefix match needs the text to follow the label directly, so "LISTPRICEFLD" misses. The
    // flags (false, true, true) give "DATA:", which finds "Data:PRICEFLD".
    EXPECT_EQ(SearchTree(tree, "pricefld", {SearchFieldPrefix(true, false, false), false, false}), 0);
    EXPECT_EQ(SearchTree(tree, "pricefld", {SearchFieldPrefix(false, true, true), false, false}), 1);
}

TEST_F(TreeSearch, BoxesDecideHowTextsCompare)
{
    struct Case {
        const char* what;
        QString text;
        bool matchCase, partial;
        // A node counts as marked when it is expanded or bold.
        QStringList marked; // in node order
        bool bold;
    };
    const Case cases[] = {
        {"whole text, any case", "name:", false, false, {"Name:"}, true},
        {"part, any case", "name:", false, true, {"Name:", "Name:PRICE", "PromptCellName:PRICE"}, true},
        {"whole trimmed text, exact case: the first only", "price", true, false, {"price "}, false},
        {"part, exact case", "PRICE", true, true, {"Name:PRICE", "PromptCellName:PRICE"}, true},
        {"empty part, any case: every text not empty", "", false, true,
         {"Root", "Name:", "Name:PRICE", "PromptCellName:PRICE", "price ", "price", "  "}, true},
        {"empty part, exact case: every text not blank", "", true, true,
         {"Root", "Name:", "Name:PRICE", "PromptCellName:PRICE", "price ", "price"}, true},
    };
    for (const Case& c : cases) {
        // Marks stay between searches, so each case starts from a fresh tree.
        tree.clear();
        const auto root = tree.addRoot("R", "Root");
        for (const char* text : {"Name:", "Name:PRICE", "PromptCellName:PRICE", "price ", "price", "  ", ""})
            tree.addChild(root.item, QString::fromLatin1(text), QString::fromLatin1(text));

        // An empty prefix compares a node's whole text.
        SearchTree(tree, c.text, {QString(), c.matchCase, c.partial});

        QStringList marked;
        for (const QTreeWidgetItem* item : tree.nodes())
            if (item->isExpanded() || KeyedTree::isBold(item))
                marked << item->text(0);
        // Root is expanded by a mark only.
        EXPECT_EQ(marked, c.marked) << c.what;
        EXPECT_EQ(boldTexts().size(), c.bold ? c.marked.size() : 0) << c.what;
        EXPECT_EQ(widget.currentItem()->text(0), c.marked.last()) << c.what;
    }
}

TEST_F(TreeSearch, MarksOfEarlierSearchesStay)
{
    const auto root = tree.addRoot("R", "Root");
    tree.addChild(root.item, "1", "Beds");
    tree.addChild(root.item, "2", "Baths");
    // A search that finds nothing, like "garage", removes no earlier mark.
    SearchTree(tree, "beds", {});
    SearchTree(tree, "baths", {});
    SearchTree(tree, "garage", {});
    EXPECT_EQ(boldTexts(), (QStringList{"Beds", "Baths"}));
}

TEST_F(TreeSearch, PrefixesComeFromTheFirstOptionSet)
{
    // The first flag that is set picks the prefix: with the second and third both set, "DATA:"
    // wins, and with none set the prefix is empty.
    EXPECT_EQ(SearchFieldPrefix(false, false, false), "");
    EXPECT_EQ(SearchFieldPrefix(false, true, true), "DATA:");
    EXPECT_EQ(SearchFieldPrefix(false, false, true), "APPLYRULES:");
}

} // namespace
