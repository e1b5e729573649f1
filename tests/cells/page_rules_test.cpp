// The rules that read, walk and change the page's web cells and page tree.

#include "cells/cell_globals.h"
#include "cells/page_reading_rules.h"
#include "cells/prompt_cell.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "cells/web_cell_neighbours.h"
#include "cells/web_cells.h"
#include "platform/browser/current_page.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace ff {
namespace {

using test::ScriptedDialogs;

// Web cells named C1, C2 ... with the texts in page order and Index "1", "2" ...
void SetPage(const QStringList& texts)
{
    // Clears the cell globals first, so gWebCells holds only this page, in the order given.
    ResetCellGlobals();
    int i = 0;
    for (const QString& t : texts) {
        const QString name = QStringLiteral("C%1").arg(++i);
        auto cell = gWebCells->Add(name);
        cell->id = name;
        cell->Data = t;
        // Index is the 1-based page position as text; the walking rules find the owner's place and
        // its neighbours by it.
        cell->Index = QString::number(i);
    }
}

// Each web cell as "Index=Data" in collection order, so a test sees both which cells were removed
// and how the rest were renumbered.
QStringList PageTexts()
{
    QStringList out;
    for (const auto& c : *gWebCells)
        out << c->Index + QLatin1Char('=') + c->Data;
    return out;
}

QString ApplyNamed(const QString& rule, const QString& text, const QString& p1 = {}, const QString& p2 = {},
            const RuleOwner& owner = {})
{
    // Runs the named rule as a FUNCTION on a DATACELL with a fixed break text and the other fields
    // empty, returning the rule's output.
    return ApplyRule(QStringLiteral("<td>break</td>"), text, QString(), rule, QStringLiteral("FUNCTION"), QString(),
                     p1, p2, QString(), QStringLiteral("DATACELL"), owner);
}

// The owning cell bound to the web cell at that Index; the id "C" plus the index matches the names
// SetPage gives.
RuleOwner OwnerAt(const QString& index, const QString& data = {})
{
    RuleOwner o;
    o.Index = index;
    o.id = QStringLiteral("C") + index;
    o.Data = data;
    return o;
}

struct WalkCase {
    const char* name;
    QStringList page;
    const char* prompt;
    const char* rule;
    const char* p1;
    const char* p2;
    const char* ownerIndex;
    const char* text;
    const char* expected;
};

class FieldWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(FieldWalk, Yields)
{
    const WalkCase& c = GetParam();
    ScriptedDialogs dialogs;
    SetPage(c.page);
    // The prompt's Data is what the SKIP rules look for among the page texts; case is ignored, as
    // "price" finds "Price".
    gPromptCell->Data = QString::fromUtf8(c.prompt);
    EXPECT_EQ(ApplyNamed(QString::fromUtf8(c.rule), QString::fromUtf8(c.text), QString::fromUtf8(c.p1),
                  QString::fromUtf8(c.p2), OwnerAt(QString::fromUtf8(c.ownerIndex))),
              QString::fromUtf8(c.expected));
}

const QStringList kListing{QStringLiteral("Price"), QStringLiteral("$250,000"), QStringLiteral("Taxes")};

// With the prompt "price" matching the Price cell, SKIP A FIELD gives the next cell, $250,000, and
// SKIP THIS MANY FIELDS 1 goes one cell further, to Taxes. Past the last cell, or with no matching
// cell, the result is empty. The FIRST FIELD rules walk from the owner's own Index, so from 2
// "$250,000" itself counts, and blank or tab-only cells are passed over. EXTRACT DATA WITHIN TEXT
// stops at p2, ANY ends at the tab here, a missing end runs to the close, and a missing start
// gives empty.
INSTANTIATE_TEST_SUITE_P(
    Page, FieldWalk,
    ::testing::Values(
        WalkCase{"SkipAField", kListing, "price", "SKIP A FIELD", "", "", "", "x", "$250,000"},
        WalkCase{"SkipAFieldLastCell", kListing, "Taxes", "SKIP A FIELD", "", "", "", "x", ""},
        WalkCase{"SkipAFieldNoMatch", kListing, "Beds", "SKIP A FIELD", "", "", "", "x", ""},
        WalkCase{"SkipOneMore", kListing, "price", "SKIP THIS MANY FIELDS", "1", "", "", "x", "Taxes"},
        WalkCase{"SkipZero", kListing, "price", "SKIP THIS MANY FIELDS", "0", "", "", "x", "$250,000"},
        WalkCase{"SkipPastEnd", kListing, "price", "SKIP THIS MANY FIELDS", "5", "", "", "x", ""},
        WalkCase{"AppendAtOffset", kListing, "", "APPEND SKIPPING THIS MANY FIELDS", "2", "", "1", "v:", "v:Taxes"},
        WalkCase{"FirstWithDataSkipsBlank", {"Lot", "  ", "\t", "0.25 ac"}, "", "APPEND FIRST FIELD WITH DATA", "",
                 "", "2", "L=", "L=0.25 ac"},
        WalkCase{"FirstWithDataOwnText", kListing, "", "APPEND FIRST FIELD WITH DATA", "", "", "2", "", "$250,000"},
        WalkCase{"FirstAllNumbers", {"Year built: 1995", " 1995 "}, "", "APPEND FIRST FIELD WITH ALL NUMBERS", "",
                 "", "1", "", "1995"},
        WalkCase{"EmptyIndexFindsNothing", kListing, "", "APPEND FIRST FIELD WITH DATA", "", "", "", "t", "t"},
        WalkCase{"DataFollows", {}, "Sq Ft: 1,850", "DATA FOLLOWS THIS CHARACTER", ":", "", "", "ignored",
                 " 1,850"},
        WalkCase{"WithinLine", {}, "", "EXTRACT DATA WITHIN TEXT", ":", "\r\n", "", "Price: 250,000\r\nTaxes",
                 " 250,000"},
        WalkCase{"WithinAny", {}, "", "EXTRACT DATA WITHIN TEXT", ":", "ANY", "", "Beds: 3\tBaths", " 3"},
        WalkCase{"WithinMissingEnd", {}, "", "EXTRACT DATA WITHIN TEXT", ":", "-", "", "Beds: 3", " 3"},
        WalkCase{"WithinMissingStart", {}, "", "EXTRACT DATA WITHIN TEXT", "#", "-", "", "Beds: 3", ""},
        WalkCase{"Occurrences", {}, "", "EXTRACT MULTIPLE OCCURANCES", "#", "", "", "#12\r\n#34", "12,34"},
        WalkCase{"TranslateFirstOnly", {}, "", "TRANSLATE CHARACTERS", "&", "and", "", "A&B&C", "AandB&C"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldWalkGap, RemovedCellsEndTheFirstFieldWalk)
{
    ScriptedDialogs dialogs;
    // After this, the Indexes are 1, 7 and 3: the walk from owner 1 finds no Index 2, stops there,
    // and returns the text unchanged without reaching "12".
    SetPage({QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("12")});
    gWebCells->Item(QStringLiteral("C2"))->Index = QStringLiteral("7");
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND FIRST FIELD WITH DATA"), QStringLiteral("t"), {}, {},
                  OwnerAt(QStringLiteral("1"))),
              QStringLiteral("t"));
}

TEST(PageChange, RemovePriorKeepsTheOffsetCellsAndRenumbers)
{
    ScriptedDialogs dialogs;
    const QStringList page{"a", "b", "c", "d", "e", "f"};
    struct Case {
        const char* index;
        const char* p1;
        QStringList expected;
    } cases[] = {
        {"5", "1", {"1=d", "2=e", "3=f"}},
        {"5", "0", {"1=e", "2=f"}},
        {"5", "9", {"1=a", "2=b", "3=c", "4=d", "5=e", "6=f"}},
        {"0", "0", {"1=a", "2=b", "3=c", "4=d", "5=e", "6=f"}},
        {"", "0", {"1=a", "2=b", "3=c", "4=d", "5=e", "6=f"}},
    };
    // Six cells with owner Index 5: p1 1 keeps one cell before the owner, leaving d to f
    // renumbered 1 to 3, while p1 0 keeps only e and f. An offset reaching past the first cell, an
    // Index of 0 or an empty Index leave the page whole. Every run returns its text and leaves
    // gWebCell empty.
    for (const auto& c : cases) {
        SetPage(page);
        EXPECT_EQ(ApplyNamed(QStringLiteral("REMOVE ALL CELLS PRIOR TO THIS CELL (SKIP CELLS)"), QStringLiteral("t"),
                      QString::fromUtf8(c.p1), {}, OwnerAt(QString::fromUtf8(c.index))),
                  QStringLiteral("t"));
        EXPECT_EQ(PageTexts(), c.expected) << c.index << " " << c.p1;
        EXPECT_TRUE(gWebCell.isEmpty());
    }
}

TEST(PageChange, RemoveAfterStartsAfterTheCellsOwnWebCell)
{
    ScriptedDialogs dialogs;
    SetPage({"a", "b", "c", "d"});
    // Removal starts after the owner's own web cell at Index 2, so cells 3 and 4 go.
    EXPECT_EQ(ApplyNamed(QStringLiteral("REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)"), QStringLiteral("t"), {}, {},
                  OwnerAt(QStringLiteral("2"))),
              QStringLiteral("t"));
    EXPECT_EQ(PageTexts(), (QStringList{"1=a", "2=b"}));

    // A cell bound to no web cell removes nothing.
    SetPage({"a", "b"});
    ApplyNamed(QStringLiteral("REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)"), QStringLiteral("t"));
    EXPECT_EQ(PageTexts().size(), 2);
}

TEST(PageReading, ValuesAfterRepeatedLabelsAndFollowingFields)
{
    ScriptedDialogs dialogs;
    SetPage({"Room:", "12x14", "Room:", "10x11", "Room:", "9x9"});
    gPromptCell->Data = QStringLiteral("Room:");
    // Each Room: label contributes the cell after it; the expected text shows p1 once, after the
    // given text, with the later values run together.
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND FIELDS WITH SAME PROMPT"), QStringLiteral("12x14"), QStringLiteral(" / ")),
              QStringLiteral("12x14 / 10x119x9"));

    SetPage({"Area", "approx", "-3", " 42 sq ft"});
    // From the owner at Index 1, the first later cell with a number is "-3", the minus sign kept,
    // and the first with a letter is "approx".
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND FIRST FIELD WITH A NUMBER"), QStringLiteral("v"), {}, {},
                  OwnerAt(QStringLiteral("1"), QStringLiteral("Area"))),
              QStringLiteral("v-3"));
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND FIRST FIELD WITH A LETTER"), QStringLiteral("v"), {}, {},
                  OwnerAt(QStringLiteral("1"), QStringLiteral("Area"))),
              QStringLiteral("vapprox"));
    // p1 is the character sought; " 42 sq ft" is the first cell holding a 4 and is appended whole,
    // leading space included.
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND FIRST FIELD WITH A CHARACTER"), QStringLiteral("v"), QStringLiteral("4"),
                  {}, OwnerAt(QStringLiteral("1"), QStringLiteral("Area"))),
              QStringLiteral("v 42 sq ft"));

    RuleOwner own = OwnerAt(QStringLiteral("1"), QStringLiteral("Pri"));
    own.BreakText = QStringLiteral("<b>Pri</b>");
    // With owner Data "Pri", MATCH LEFT CHARACTERS on "Price: 100" gives "Pri", and DISPLAY HTML
    // returns the owner's BreakText instead of the text.
    EXPECT_EQ(ApplyNamed(QStringLiteral("MATCH LEFT CHARACTERS"), QStringLiteral("Price: 100"), QStringLiteral("abc"), {}, own),
              QStringLiteral("Pri"));
    EXPECT_EQ(ApplyNamed(QStringLiteral("DISPLAY HTML"), QStringLiteral("x"), {}, {}, own), QStringLiteral("<b>Pri</b>"));
    own.Data = QStringLiteral("No 12");
    EXPECT_EQ(ApplyNamed(QStringLiteral("MATCH RIGHT CHARACTERS"), QStringLiteral("Lot 12"), QStringLiteral("ab"), {}, own),
              QStringLiteral("12"));
}

// A fake neighbour search: each web cell's east neighbour is named in a table.
void SetNeighbours(const QHash<QString, QString>& east)
{
    // Replaces the engine's shared neighbour search: byDirection ignores its two int arguments and
    // returns the table's cell or null, and sameStyle accepts any pair.
    RuleNeighbourSearch().byDirection = [east](const WebCells& cells, const std::shared_ptr<webcell>& cell, int,
                                               int) -> std::shared_ptr<webcell> {
        const QString next = east.value(QString(cell->Name));
        return next.isEmpty() ? nullptr : cells.Item(next);
    };
    RuleNeighbourSearch().sameStyle = [](const webcell&, const webcell&) { return true; };
}

TEST(PageReading, SiblingWalks)
{
    ScriptedDialogs dialogs;
    SetPage({"X", "A", "B", "C"});
    SetNeighbours({{"C1", "C2"}, {"C2", "C3"}, {"C3", "C4"}});
    const RuleOwner x = OwnerAt(QStringLiteral("1"), QStringLiteral("X"));
    // APPEND SIBLINGS starts from the owner's Data and follows the east chain to its end, joining
    // with p1; APPEND A SIBLING takes only one step.
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND SIBLINGS"), QStringLiteral("ignored"), QStringLiteral(" "), {}, x),
              QStringLiteral("X A B C"));
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND A SIBLING"), QStringLiteral("ignored"), QStringLiteral(", "), {}, x),
              QStringLiteral("X, A"));

    // Two cells that are each other's nearest neighbour: the walk ends.
    SetNeighbours({{"C1", "C2"}, {"C2", "C1"}});
    // C2 pointing back to C1 ends the walk after A instead of looping.
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND SIBLINGS"), QStringLiteral("t"), QStringLiteral(" "), {}, x),
              QStringLiteral("X A"));

    SetNeighbours({});
    // With no neighbour at all, the owner's Data is still followed by the separator.
    EXPECT_EQ(ApplyNamed(QStringLiteral("APPEND SIBLINGS"), QStringLiteral("t"), QStringLiteral(" "), {}, x),
              QStringLiteral("X "));
    // Clears the shared search so the fake does not reach later tests.
    RuleNeighbourSearch() = {};
}

// The page tree of
//   P (prompt, "Rooms")
//     K1 "3"   K2 ""   K3 (no text, no web cell)   K4 "2"
//       K3 holds G1 "x" which holds GG1 "deep"
class RelationRulesOnPageTree : public ::testing::Test {
protected:
    // Web cells go only to P, K1, K2, K4, G1 and GG1, so K3 sits in the tree without one;
    // gPromptCell's id picks the node that the relation rules start from.
    void SetUp() override
    {
        ResetCellGlobals();
        ResetBrowserGlobals();
        PageTree& t = CurrentPage().tree;
        t.addTop(QStringLiteral("ROOTKEY"), QStringLiteral("ROOT"));
        t.add(QStringLiteral("ROOTKEY"), QStringLiteral("P"), QStringLiteral("[P]"));
        for (const char* k : {"K1", "K2", "K3", "K4"})
            t.add(QStringLiteral("P"), QString::fromUtf8(k), QStringLiteral("[k]"));
        t.add(QStringLiteral("K3"), QStringLiteral("G1"), QStringLiteral("[g]"));
        t.add(QStringLiteral("G1"), QStringLiteral("GG1"), QStringLiteral("[gg]"));
        for (auto [k, d] : {std::pair{"P", "Rooms"}, {"K1", "3"}, {"K2", ""}, {"K4", "2"}, {"G1", "x"},
                            {"GG1", "deep"}})
            gWebCells->Add(QString::fromUtf8(k))->Data = QString::fromUtf8(d);
        gPromptCell->id = QStringLiteral("P");
    }
    void TearDown() override { ResetBrowserGlobals(); }
    ScriptedDialogs dialogs;
};

TEST_F(RelationRulesOnPageTree, AppendRelatedText)
{
    struct Case {
        const char* prompt;
        const char* rule;
        const char* p1;
        const char* expected;
    } cases[] = {
        {"P", "APPEND CHILDREN (DATA RELATIONSHIPS)", ", ", "t3, , 2"},
        {"K1", "APPEND CHILDREN (DATA RELATIONSHIPS)", ", ", "t"},
        {"P", "APPEND CHILD # (DATA RELATIONSHIPS)", "1", "t3"},
        {"P", "APPEND CHILD # (DATA RELATIONSHIPS)", "3", "t"},          // K3 has no web cell
        {"P", "APPEND CHILD # (DATA RELATIONSHIPS)", "0", "own"},        // none: the cell's own Data
        {"NOPE", "APPEND CHILD # (DATA RELATIONSHIPS)", "1", "own"},
        {"P", "APPEND GRANDCHILD # (DATA RELATIONSHIPS)", "1", "tx"},
        {"P", "APPEND GRANDCHILD # (DATA RELATIONSHIPS)", "x", "t"},
        {"P", "APPEND GREAT-GRANDCHILDREN (DATA RELATIONSHIPS)", "-", "tdeep"},
        {"P", "APPEND GREAT-GRANDCHILD # (DATA RELATIONSHIPS)", "2", "t"},
        {"K2", "APPEND SIBLING # (DATA RELATIONSHIPS)", "1", "t"},       // K2 itself, blank
        {"K2", "APPEND SIBLING # (DATA RELATIONSHIPS)", "3", "t2"},
        {"K1", "APPEND SIBLINGS (DATA RELATIONSHIPS)", "|", "t2"},       // blank K2 drops out, K3 has no cell
        {"K4", "APPEND SIBLINGS (DATA RELATIONSHIPS)", "|", "t"},
        {"NOPE", "APPEND SIBLINGS (DATA RELATIONSHIPS)", "|", "t"},
    };
    // P's children give "3", "" and "2" joined by p1, with K3 dropping out for lack of a web cell.
    // The # rules count from 1; CHILD # 0 and an unknown prompt give the owner's Data, while
    // SIBLINGS of an unknown prompt leave the text. SIBLINGS takes the nodes after the prompt's,
    // so from K1 only K4's "2" remains, and K4 has none. SIBLING # 1 is K2 itself.
    for (const auto& c : cases) {
        gPromptCell->id = QString::fromUtf8(c.prompt);
        RuleOwner own;
        own.Data = QStringLiteral("own");
        EXPECT_EQ(ApplyNamed(QString::fromUtf8(c.rule), QStringLiteral("t"), QString::fromUtf8(c.p1), {}, own),
                  QString::fromUtf8(c.expected))
            << c.prompt << " " << c.rule << " " << c.p1;
    }
}

} // namespace
} // namespace ff
