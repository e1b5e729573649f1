// Copies of the page tree, the mini tree and the text-child readers.
#include "mining/element_text_children.h"
#include "mining/page_tree_view.h"

#include "platform/browser/page_tree_ops.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(PageTreeView, CopyExpandsEveryChildAndKeepsBoldOnlyWhereExpanded)
{
    // Node A is collapsed but bold, A1 is expanded and bold, and the top node T2 is bold but
    // collapsed. This shows that bold survives only where the source node was expanded.
    PageTree source;
    TreeAddNode(&source, "R", "A", "a");
    source.add("A", "A1", "a1");
    source.find("A")->setExpanded(false);
    source.find("A")->setBold(true);
    source.find("A1")->setBold(true);
    source.find("A1")->setExpanded(true);
    source.addTop("T2", "second top");
    source.find("T2")->setBold(true); // not expanded: the copy is not bold

    PageTree copy;
    // The target starts with an OLD node, so the test sees TreeCopy clear the target before
    // copying.
    TreeAddNode(&copy, "X", "OLD", "old");
    TreeCopy(source, copy);
    ASSERT_EQ(copy.count(), source.count());
    EXPECT_FALSE(copy.find("OLD"));
    EXPECT_TRUE(copy.find("A")->expanded()); // a child: always expanded
    // A is bold in the source but was collapsed there, so its copy loses bold even though the copy
    // expands it.
    EXPECT_FALSE(copy.find("A")->bold());
    EXPECT_TRUE(copy.find("A1")->bold());
    EXPECT_EQ(copy.find("A1")->parent()->key(), "A");
    EXPECT_FALSE(copy.find("T2")->expanded());
    EXPECT_FALSE(copy.find("T2")->bold());

    // In the widget copy, column 0 holds the node's text and Qt::UserRole holds its key. The two
    // top items are the parent of A and T2.
    QTreeWidget widget;
    TreeCopy(source, &widget);
    ASSERT_EQ(widget.topLevelItemCount(), 2);
    QTreeWidgetItem* a = widget.topLevelItem(0)->child(0);
    EXPECT_EQ(a->text(0), "a");
    EXPECT_EQ(a->data(0, Qt::UserRole).toString(), "A");
    // A1's bold becomes the item's font.
    EXPECT_TRUE(a->child(0)->font(0).bold());
}

// Positions n are one-based and count every child node, elements included. In elementFirst, child
// 1 is <b> and child 2 is the text. A position held by an element (textFirst, 2), out of range
// (9), or in an empty cell gives "".
TEST(ElementTextChildren, PositionsCountEveryChildNode)
{
    PageDocument doc;
    PageNode* html = doc.addElement(nullptr, "html");
    PageNode* body = doc.addElement(html, "body");
    PageNode* elementFirst = doc.addElement(body, "td");
    doc.addElement(elementFirst, "b");
    doc.addText(elementFirst, "second");
    PageNode* textFirst = doc.addElement(body, "td");
    doc.addText(textFirst, "first");
    doc.addElement(textFirst, "br");
    PageNode* empty = doc.addElement(body, "td");
    doc.finish();

    const struct {
        PageNode* e;
        int n;
        const char* text;
    } cases[] = {{elementFirst, 2, "second"}, {textFirst, 2, ""}, {textFirst, 1, "first"},
                 {textFirst, 9, ""},          {empty, 1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextOfChildNode(c.e, c.n), c.text);
        EXPECT_EQ(TextOfChildAt(c.e, c.n), c.text);
    }
    // HasTextChild is true although elementFirst's text is not its first child.
    EXPECT_TRUE(HasTextChild(elementFirst));
    EXPECT_FALSE(HasTextChild(empty));
    // FirstChildText skips the leading <b> and returns the first text child.
    EXPECT_EQ(FirstChildText(elementFirst), "second");
    EXPECT_TRUE(IsTextChildAt(textFirst, 1));
    EXPECT_FALSE(IsTextChildAt(empty, 1));
    EXPECT_NO_THROW(CrawlDocumentNodes(&doc));
}

TEST(PageTreeView, MiniTreeHangsNodesUnderTheirAnchor)
{
    PageDocument doc;
    PageNode* html = doc.addElement(nullptr, "html");
    PageNode* td = doc.addElement(html, "td");
    PageNode* b = doc.addElement(td, "b");
    PageNode* text = doc.addText(td, "after b");
    doc.finish();

    PageTree mini;
    // Mini-tree keys are the node's uniqueID, upper-cased and put in brackets.
    const QString tdKey = "[" + td->uniqueID().toUpper() + "]";
    const QString bKey = "[" + b->uniqueID().toUpper() + "]";
    ASSERT_TRUE(Add2MiniTree(td, &mini, tdKey, "td"));
    // Adding under an anchor key not yet in the tree returns null and adds nothing.
    EXPECT_EQ(Add2MiniTree(text, &mini, "[T]", "t"), nullptr); // anchor B not in the tree
    ASSERT_TRUE(Add2MiniTree(b, &mini, bKey, "b"));
    PageTreeNode* t = Add2MiniTree(text, &mini, bKey, "t"); // key taken
    ASSERT_TRUE(t);
    EXPECT_EQ(t->key(), bKey + "(3)");
    EXPECT_EQ(t->parent()->key(), bKey);
    // The node's text is its label, then " Key:" with the anchor, then " NodeId:" with its own
    // key.
    EXPECT_EQ(t->text(), "t Key:" + bKey + " NodeId:" + bKey + "(3)");
}

} // namespace
} // namespace ff
