// The page tree's adding rules and key lists, as the page walk and the
// relation rules use them.
#include "platform/browser/page_tree_ops.h"

#include "common/app_error.h"

#include <gtest/gtest.h>
#include <vector>

namespace ff {
namespace {

QStringList Keys(const KeyList& l) { return l.keys(); }

TEST(PageTreeOps, AddNodeOnAnEmptyTreeMakesTheRootFirst)
{
    PageTree tree;
    PageTreeNode* n = TreeAddNode(&tree, "BODY", "A", "[A]HTMLTABLE");
    ASSERT_TRUE(n);
    ASSERT_EQ(tree.count(), 2);
    EXPECT_EQ(tree.nodeAt(1)->key(), "BODY");
    EXPECT_EQ(tree.nodeAt(1)->text(), "ROOT");
    EXPECT_TRUE(tree.nodeAt(1)->expanded());
    EXPECT_EQ(n->parent(), tree.nodeAt(1));
    EXPECT_TRUE(n->expanded());

    // An unknown parent adds nothing.
    EXPECT_EQ(TreeAddNode(&tree, "NOPE", "B", "b"), nullptr);
    EXPECT_EQ(tree.count(), 2);
}

TEST(PageTreeOps, AddNodeWithATakenKeyOnlyReplacesItsText)
{
    PageTree tree;
    TreeAddNode(&tree, "R", "A", "a");
    TreeAddNode(&tree, "R", "B", "b");
    PageTreeNode* again = TreeAddNode(&tree, "B", "A", "a2"); // other parent
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), "a2");
    EXPECT_EQ(again->parent()->key(), "R"); // not moved
    EXPECT_EQ(tree.count(), 3);
}

// The page walk labels nodes with texts made on first read: the text reads
// as if given whole, later changes to the page's string do not reach it,
// and TreeAddNode on the taken key replaces it.
TEST(PageTreeOps, LabelledNodesReadTheirTextMadeOnDemand)
{
    PageTree tree;
    TreeAddNode(&tree, "BODY", "A", "[A]HTMLTABLE");
    PageTreeNode* a = tree.find("A");
    QString data = QStringLiteral("Price:");
    QString type = QStringLiteral("HTMLTABLECELL");
    PageTreeNode* withData = tree.addLabelledChild(a, "A1", type, &data);
    PageTreeNode* plain = tree.addLabelledChild(a, "A2", type, nullptr);
    data.append(QStringLiteral(" changed"));
    type.clear();
    EXPECT_EQ(withData->text(), "[A1]HTMLTABLECELL Data:Price:");
    EXPECT_EQ(plain->text(), "[A2]HTMLTABLECELL");
    EXPECT_EQ(tree.find("A2"), plain);
    EXPECT_TRUE(NodeExists(&tree, "A2"));

    PageTreeNode* unread = tree.addLabelledChild(a, "A3", QStringLiteral("HTMLSPAN"), nullptr);
    EXPECT_EQ(TreeAddNode(&tree, "A", "A3", "new"), unread);
    EXPECT_EQ(unread->text(), "new");
}

// A cleared tree's nodes are taken again by the next tree in order of
// adding, whatever their places were: a node that had siblings, children or
// top nodes after it must bring none of them into its new place.
TEST(PageTreeOps, ATreeRebuiltInAnotherShapeHoldsOnlyItsOwnLinks)
{
    PageTree tree;
    PageTreeNode* t = tree.addTop("T", "t");
    for (const char* k : {"A", "B", "C"})
        tree.addLabelledChild(t, k, QStringLiteral("HTMLTD"), nullptr);
    tree.addChild(tree.find("C"), "C1", "c1");
    tree.addTop("U", "u");
    tree.clear();

    // Slots of T, A, B, C, C1 and U, now one chain and a second top node.
    PageTreeNode* x = tree.addTop("X", "x");
    PageTreeNode* y = tree.addLabelledChild(x, "Y", QStringLiteral("HTMLDIV"), nullptr); // A's slot
    tree.addLabelledChild(y, "Z", QStringLiteral("HTMLSPAN"), nullptr);                   // B's slot
    tree.addTop("W", "w");                                                                // C's slot
    EXPECT_EQ(Keys(TreeChildKeys(&tree, "X")), QStringList({"Y"}));
    EXPECT_EQ(Keys(TreeChildKeys(&tree, "Y")), QStringList({"Z"}));
    EXPECT_TRUE(TreeChildKeys(&tree, "Z").isEmpty());
    EXPECT_TRUE(TreeChildKeys(&tree, "W").isEmpty());
    EXPECT_EQ(Keys(TreeSiblingKeys(&tree, "X")), QStringList({"W"}));
    EXPECT_EQ(tree.topNodes().size(), 2u);
    EXPECT_EQ(*tree.topNodes().begin(), x);
    EXPECT_EQ(tree.count(), 4);
}

// Labelled nodes are filed by key only when the tree is next searched or
// added to by key; until then nothing may tell them apart from the others.
TEST(PageTreeOps, LabelledNodesAreFoundAndHoldTheirKeysBeforeAnyLookup)
{
    const auto addedLabelled = [](PageTree& tree) {
        PageTreeNode* top = tree.addTop("T", "top");
        PageTreeNode* a = tree.addLabelledChild(top, "A", QStringLiteral("HTMLTABLE"), nullptr);
        tree.addLabelledChild(a, "A-S2", QStringLiteral("HTMLTABLE"), nullptr);
        return a;
    };
    {
        PageTree tree;
        PageTreeNode* a = addedLabelled(tree);
        // A checked add of a key only a labelled node holds is refused.
        try {
            tree.addTop("A-S2", "again");
            ADD_FAILURE() << "a taken key was added";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), err::NodeKeyNotUnique);
        }
        EXPECT_EQ(tree.count(), 3);
        // Checked and labelled adds mixed keep the hash whole.
        PageTreeNode* b = tree.addChild(a, "B", "b");
        PageTreeNode* b1 = tree.addLabelledChild(b, "B1", QStringLiteral("HTMLTD"), nullptr);
        EXPECT_THROW(tree.addChild(a, "B1", "again"), AppError);
        EXPECT_EQ(tree.find("A"), a);
        EXPECT_EQ(tree.find("B1"), b1);
        EXPECT_EQ(TreeAddNode(&tree, "B1", "C", "c"), tree.nodeAt(6));
        EXPECT_EQ(Keys(TreeChildKeys(&tree, "A")), QStringList({"A-S2", "B"}));
    }
    {
        // Cleared before any lookup, then built again: the old nodes are gone
        // from the hash and their keys free.
        // The new nodes take the old ones' room and nothing else of them.
        PageTree tree;
        PageTreeNode* old = addedLabelled(tree);
        old->setBold(true);
        old->setImage("img");
        TreeAddNode(&tree, "A", "A2", "a2");
        tree.clear();
        EXPECT_EQ(tree.find("A"), nullptr);
        EXPECT_EQ(tree.count(), 0);
        EXPECT_TRUE(tree.topNodes().empty());
        PageTreeNode* a = addedLabelled(tree);
        EXPECT_EQ(tree.find("A"), a);
        EXPECT_EQ(tree.find("A2"), nullptr);
        EXPECT_EQ(tree.find("A-S2")->parent(), a);
        EXPECT_EQ(a->children().size(), 1u);
        EXPECT_FALSE(a->bold());
        EXPECT_FALSE(a->expanded());
        EXPECT_TRUE(a->image().isEmpty());
        EXPECT_EQ(a->text(), "[A]HTMLTABLE");
        EXPECT_EQ(a->number(), 2);
        EXPECT_EQ(tree.topNodes().size(), 1u);
    }
    {
        // Rebuilt from the very same strings, as a second walk of one page
        // does, with and without data and with texts read in between.
        const QString key = QStringLiteral("K"), type = QStringLiteral("HTMLTD"),
                      data = QStringLiteral("d");
        const struct {
            const QString* data;
            bool read;
            const char* text;
        } rounds[] = {{&data, true, "[K]HTMLTD Data:d"},
                      {nullptr, false, "[K]HTMLTD"},
                      {&data, false, "[K]HTMLTD Data:d"},
                      {&data, true, "[K]HTMLTD Data:d"},
                      {nullptr, true, "[K]HTMLTD"}};
        PageTree tree;
        for (const auto& r : rounds) {
            tree.clear();
            PageTreeNode* n = tree.addLabelledChild(tree.addTop("T", "t"), key, type, r.data);
            if (r.read) {
                EXPECT_EQ(n->text(), r.text);
            }
            EXPECT_EQ(tree.find("K"), n);
        }
        EXPECT_EQ(tree.nodeAt(2)->text(), "[K]HTMLTD");
    }
    {
        // A tree of more nodes than one block holds: numbers, keys and
        // parents hold across blocks, cleared and built again smaller and
        // larger with other keys of the same lengths.
        PageTree tree;
        for (int round : {2, 1, 3}) {
            const auto key = [round](int i) { return QStringLiteral("%1-%2").arg(round).arg(i); };
            tree.clear();
            PageTreeNode* top = tree.addTop("T", "top");
            PageTreeNode* parent = top;
            const int n = 700 * round;
            for (int i = 1; i < n; ++i)
                parent = tree.addLabelledChild(i % 100 ? parent : top, key(i), QStringLiteral("HTMLDIV"),
                                               nullptr);
            ASSERT_EQ(tree.count(), n);
            for (int i : {1, 255, 256, 257, n - 1}) {
                const PageTreeNode* node = tree.find(key(i));
                ASSERT_TRUE(node) << i;
                EXPECT_EQ(node->key(), key(i));
                EXPECT_EQ(node->text(), "[" + key(i) + "]HTMLDIV");
                EXPECT_EQ(node->number(), i + 1);
                EXPECT_EQ(tree.nodeAt(i + 1), node);
                EXPECT_EQ(node->parent()->key(), i % 100 && i != 1 ? key(i - 1) : "T");
            }
        }
    }
}

TEST(PageTreeOps, NodeWithEmptyTextCountsAsMissing)
{
    PageTree tree;
    TreeAddNode(&tree, "R", "A", "a");
    tree.add("A", "E", "");
    tree.add("E", "E1", "child of empty");
    EXPECT_TRUE(NodeExists(&tree, "A"));
    EXPECT_FALSE(NodeExists(&tree, "E"));
    EXPECT_FALSE(NodeExists(&tree, "missing"));
    EXPECT_TRUE(TreeChildKeys(&tree, "E").isEmpty());
    EXPECT_TRUE(TreeSiblingKeys(&tree, "E").isEmpty());
    // TreeAddNode under it adds nothing either.
    EXPECT_EQ(TreeAddNode(&tree, "E", "X", "x"), nullptr);
    // And a taken key whose node has no text is refused like the control did.
    EXPECT_THROW(TreeAddNode(&tree, "A", "E", "e"), AppError);
}

TEST(PageTreeOps, KeyListsFollowTreeOrder)
{
    PageTree tree;
    TreeAddNode(&tree, "R", "P", "p");
    for (auto [parent, key] : std::vector<std::pair<QString, QString>>{
             {"P", "A"}, {"P", "B"}, {"P", "C"}, {"A", "A1"}, {"A", "A2"}, {"B", "B1"},
             {"A1", "A1x"}, {"B1", "B1x"}, {"B1", "B1y"}})
        ASSERT_TRUE(TreeAddNode(&tree, parent, key, key.toLower()));

    EXPECT_EQ(Keys(TreeChildKeys(&tree, "P")), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(TreeChildKeys(&tree, "C").isEmpty()); // a leaf: empty, never missing
    EXPECT_EQ(Keys(TreeGrandChildKeys(&tree, "P")), QStringList({"A1", "A2", "B1"}));
    EXPECT_EQ(Keys(TreeGreatGrandChildKeys(&tree, "P")), QStringList({"A1x", "B1x", "B1y"}));

    const struct {
        const char* key;
        QStringList siblings;
    } siblingCases[] = {
        {"A", {"B", "C"}}, {"B", {"B", "C"}}, {"C", {"B", "C"}}, {"B1", {}}, {"R", {}}};
    for (const auto& c : siblingCases)
        EXPECT_EQ(Keys(TreeSiblingKeys(&tree, c.key)), c.siblings) << c.key;

    KeyList target = TreeChildKeys(&tree, "A");
    AppendKeys(target, TreeChildKeys(&tree, "B1"));
    EXPECT_EQ(Keys(target), QStringList({"A1", "A2", "B1x", "B1y"}));
}

TEST(PageTreeOps, ClearEmptiesAndToleratesMissingTrees)
{
    TreeClear(nullptr);
    PageTree tree;
    TreeClear(&tree);
    TreeAddNode(&tree, "R", "A", "a");
    TreeClear(&tree);
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_FALSE(NodeExists(&tree, "A"));
    // The next addition starts a new root.
    TreeAddNode(&tree, "R2", "B", "b");
    EXPECT_EQ(tree.nodeAt(1)->key(), "R2");
}

// A labelled node keeps its type as a number among the types seen so far;
// past the numbers there are, a node writes its text at once. Either way it
// reads "[key]type" and its data as the walk labels it. (Last here: the
// numbers are the process's, and the nodes of later tests would all write
// their texts at once.)
TEST(PageTreeOps, LabelledNodesOfEveryTypeReadTheirOwnText)
{
    PageTree tree;
    PageTreeNode* top = tree.addTop("T", "top");
    const QString data = QStringLiteral("d");
    std::vector<PageTreeNode*> nodes;
    const int types = 70000; // more than a node can number
    for (int i = 0; i < types; ++i)
        nodes.push_back(tree.addLabelledChild(top, QStringLiteral("K%1").arg(i), QStringLiteral("TYPE%1").arg(i),
                                              i % 2 ? &data : nullptr));
    for (int i : {0, 1, 2, 40000, types - 2, types - 1})
        EXPECT_EQ(nodes[size_t(i)]->text(),
                  QStringLiteral("[K%1]TYPE%1").arg(i) + (i % 2 ? QStringLiteral(" Data:d") : QString()))
            << i;
    // An empty type and one seen before, after the numbers ran out.
    EXPECT_EQ(tree.addLabelledChild(top, "E", QString(), &data)->text(), "[E] Data:d");
    EXPECT_EQ(tree.addLabelledChild(top, "F", QStringLiteral("TYPE3"), nullptr)->text(), "[F]TYPE3");
}

} // namespace
} // namespace ff
