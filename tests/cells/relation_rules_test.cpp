// The relation rules read the page tree around the current prompt's node.
#include "cells/relation_rules.h"

#include "cells/cell_globals.h"
#include "cells/rules_engine.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_tree_ops.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Builds one page tree and its web cells for every case. Nodes are added with TreeAddNode, and
// each node's cell data is set through gWebCells. The prompt cell's id picks the node that the
// relation rules start from.
class RelationRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both global sets are cleared before the tree is built, so nodes or cells left by another
        // test cannot add children or data here.
        ResetCellGlobals();
        ResetBrowserGlobals();
        // BODY > P > (A, B, C); A > (A1 with no web cell, A2); C > C1 > C1x.
        PageTree* t = &CurrentPage().tree;
        TreeAddNode(t, "BODY", "P", "[P]");
        // Children are added in this order, so they are numbered in it. P's children are A=1, B=2
        // and C=3, which is why CHILD # 3 on P appends C's "2".
        for (auto [parent, key] : std::vector<std::pair<QString, QString>>{
                 {"P", "A"}, {"P", "B"}, {"P", "C"}, {"A", "A1"}, {"A", "A2"}, {"C", "C1"},
                 {"C1", "C1X"}})
            TreeAddNode(t, parent, key, "[" + key + "]");
        // A1 is given no web cell, B holds an empty text, and A2's text keeps its blanks. These
        // three shapes are the missing, blank and untrimmed cases the tests rely on.
        for (auto [name, data] : std::vector<std::pair<QString, QString>>{
                 {"P", "Label"}, {"A", "3"}, {"B", ""}, {"C", "2"}, {"A2", " a2 "}, {"C1", "c1"},
                 {"C1X", "deep"}})
            gWebCells->Add(name)->Data = data;
        // P is the default starting node; the table test sets its own node for each case.
        gPromptCell->id = "P";
    }
    void TearDown() override
    {
        ResetBrowserGlobals();
        ResetCellGlobals();
    }
    // Runs one relation rule of type APPEND with P1 as its parameter, for a DATACELL. The owner's
    // Data is what the numbered-child cases expect back when no such child can be read, for
    // example a non-numeric index or an unknown prompt node.
    static QString Apply(const QString& rule, const QString& p1, const QString& text = "T")
    {
        RuleOwner owner;
        owner.Data = "own data";
        return ApplyRule(QString(), text, QString(), rule, "APPEND", QString(), p1, QString(),
                         QString(), "DATACELL", owner);
    }
};

// Worked trace for the first row: P's children A, B and C hold "3", "" and "2". They are joined
// with ", " to give "3, , 2", which is appended to "T". A blank cell in the middle keeps its
// place, but blanks before the first value are dropped, as the SIBLINGS row shows.
TEST_F(RelationRulesTest, RulesAppendTheRelatedCellsTexts)
{
    const struct {
        const char* rule;
        const char* p1;
        const char* prompt;
        const char* result;
    } cases[] = {
        {"APPEND CHILDREN (DATA RELATIONSHIPS)", ", ", "P", "T3, , 2"},
        {"APPEND CHILDREN (DATA RELATIONSHIPS)", ", ", "A", "T a2 "}, // A1 has no cell
        {"APPEND CHILDREN (DATA RELATIONSHIPS)", ", ", "B", "T"},     // a leaf
        {"APPEND CHILD # (DATA RELATIONSHIPS)", "3", "P", "T2"},
        {"APPEND CHILD # (DATA RELATIONSHIPS)", "x", "P", "own data"}, // no child 0
        {"APPEND CHILD # (DATA RELATIONSHIPS)", "2", "P", "T"},       // blank child: second handling
        {"APPEND GRANDCHILD # (DATA RELATIONSHIPS)", "2", "P", "T a2 "},
        {"APPEND GRANDCHILD # (DATA RELATIONSHIPS)", "0", "P", "T"},
        {"APPEND GRANDCHILDREN (DATA RELATIONSHIPS)", "|", "P", "T a2 |c1"},
        {"APPEND GREAT-GRANDCHILD # (DATA RELATIONSHIPS)", "1", "P", "Tdeep"},
        {"APPEND GREAT-GRANDCHILDREN (DATA RELATIONSHIPS)", "/", "P", "Tdeep"},
        {"APPEND SIBLING # (DATA RELATIONSHIPS)", "1", "B", "T"}, // B's own (blank) text
        {"APPEND SIBLING # (DATA RELATIONSHIPS)", "2", "B", "T2"},
        {"APPEND SIBLING # (DATA RELATIONSHIPS)", "1", "A", "T"},
        {"APPEND SIBLING # (DATA RELATIONSHIPS)", "x", "A", "T"},
        {"APPEND SIBLINGS (DATA RELATIONSHIPS)", "+", "A", "T2"}, // B is blank: dropped before C
        {"APPEND CHILDREN (DATA RELATIONSHIPS)", ", ", "NOSUCH", "T"},
        {"APPEND CHILD # (DATA RELATIONSHIPS)", "1", "NOSUCH", "own data"},
        // Numbers past the whole-number range read as no number at all.
        {"APPEND CHILD # (DATA RELATIONSHIPS)", "4294967297", "P", "own data"},
        {"APPEND SIBLING # (DATA RELATIONSHIPS)", "-3e9", "A", "T"},
        {"APPEND GRANDCHILD # (DATA RELATIONSHIPS)", "1e308", "P", "T"},
    };
    // Each case moves the prompt to its own node, and a failure names the rule, the parameter and
    // that node.
    for (const auto& c : cases) {
        gPromptCell->id = c.prompt;
        EXPECT_EQ(Apply(c.rule, c.p1), c.result) << c.rule << " " << c.p1 << " on " << c.prompt;
    }
}

// A KeyList keeps each key once, at its first place, so the list is B, A1, A, C. B is a leading
// blank and is skipped, and A1 has no cell, which leaves "3,2".
TEST_F(RelationRulesTest, JoinsSkipLeadingBlanksAndMissingCells)
{
    KeyList keys;
    for (const char* k : {"B", "A1", "A", "B", "C"})
        keys.add(k);
    EXPECT_EQ(JoinRelationData(keys, ","), "3,2");
    // With no key list at all, the joined text is empty.
    EXPECT_EQ(JoinRelationData(std::nullopt, ","), "");
    KeyList trimmed;
    for (const char* k : {"B", "A2", "B", "C"})
        trimmed.add(k);
    EXPECT_EQ(JoinTrimmedData(trimmed, ";"), "a2;2"); // B listed once
    // ExistingWebCellKeys drops A1, which has no cell. It keeps B although B's text is blank.
    const KeyList existing = ExistingWebCellKeys(keys);
    EXPECT_EQ(existing.keys(), QStringList({"B", "A", "C"}));
}

} // namespace
} // namespace ff
