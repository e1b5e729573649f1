// The matching pass over a synthetic page: which cell a prompt is found at,
// what its targets hold, the hit and miss counts, and the match rules of
// SAMECELL prompts.
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/direction_codes.h"
#include "mining/match_rules.h"
#include "mining/matching_pass.h"
#include "mining/mining_host.h"
#include "mining/pass_globals.h"
#include "mining/target_binding.h"
#include "mining/synthetic_page.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace ff {
namespace {

using test::AddWebCell;

// Keeps every hit-and-miss caption shown, in order.
class RecordingHost final : public MiningHost {
public:
    // Only captions for the hit-and-miss label are recorded, in call order. Every caption,
    // recorded or not, still goes on to the base host, so caption() reads the latest one.
    void setCaption(const QString& label, const QString& caption) override
    {
        if (label == QLatin1String("lblHitMisses"))
            shown.push_back(caption);
        MiningHost::setCaption(label, caption);
    }
    // Tests clear this by hand before a pass whose captions they check, so the first entry is that
    // pass's first caption.
    std::vector<QString> shown;
};

class MatchingPass : public ::testing::Test {
protected:
    // ResetPassGlobals runs before and after each test, so the globals one test changes do not
    // carry over into the next.
    void SetUp() override
    {
        test::ResetPassGlobals();
    }
    void TearDown() override { SetUp(); }

    // Reads back the caption the host holds for the hit-and-miss label. A pass that never sets it
    // leaves whatever was there, as EmptyCollections checks.
    QString hitMisses() const { return host.caption(QStringLiteral("lblHitMisses")); }

    // Adds a prompt to the global prompt collection under the given name, with the label text it
    // looks for and a direction that defaults to EAST. The returned pointer lets the test read
    // found, Enabled and the targets after the pass.
    std::shared_ptr<PromptCell> prompt(const char* name, const char* text, std::int16_t direction = direction::EAST)
    {
        auto p = gPromptCells->Add(QString::fromLatin1(name));
        p->Data = QString::fromLatin1(text);
        p->Direction = direction;
        return p;
    }
    static std::shared_ptr<Rule> rule(const std::shared_ptr<PromptCell>& p, const char* description,
                                      const char* parameter = "")
    {
        // Rules are named R1, R2 and so on from the current count plus one, so each call adds a
        // new key. The parameter defaults to empty text.
        auto r = p->rules()->Add(QStringLiteral("R%1").arg(p->rules()->Count() + 1));
        r->Description = QString::fromLatin1(description);
        r->Parameter1 = QString::fromLatin1(parameter);
        return r;
    }

    // host is declared before installed, so it is built first and outlives the scope that installs
    // it, because members are destroyed in reverse order.
    RecordingHost host;
    MiningHostScope installed{host};
    test::ScriptedDialogs dialogs;
};

TEST_F(MatchingPass, FirstMatchingCellBindsLaterOnesOnlyCount)
{
    WebCells& page = *gWebCells;
    AddWebCell(page, QStringLiteral("A"), 10, 10, QStringLiteral("Price:"));
    AddWebCell(page, QStringLiteral("B"), 60, 10, QStringLiteral("$100"), QStringLiteral("B"));
    // The padded copy of the label counts as a second hit. E differs only in case, and with the
    // case step off it is a miss.
    AddWebCell(page, QStringLiteral("C"), 10, 30, QStringLiteral("  Price:  "));
    AddWebCell(page, QStringLiteral("D"), 60, 30, QStringLiteral("$200"), QStringLiteral("B"));
    AddWebCell(page, QStringLiteral("E"), 10, 50, QStringLiteral("PRICE:"));
    const auto price = prompt("PRICE", "Price:");
    const auto sale = price->datacells()->Add(QStringLiteral("SALEPRICE"));
    sale->Direction = direction::EAST;
    const auto missing = prompt("BEDS", "Beds");
    const auto target = missing->datacells()->Add(QStringLiteral("BEDROOMS"));

    UpdatePromptCells();

    EXPECT_TRUE(price->found);
    EXPECT_FALSE(price->Enabled);
    // SALEPRICE takes $100, east of A, the first hit. The $200 east of the second hit, C, is never
    // read.
    EXPECT_EQ(sale->Data, QStringLiteral("$100"));
    EXPECT_TRUE(sale->found);
    // "Beds" appears on no cell, so neither BEDS nor its target is found, and all five cells count
    // as misses for it.
    EXPECT_FALSE(missing->found);
    EXPECT_FALSE(target->found);
    EXPECT_EQ(hitMisses(), QStringLiteral("H:2 M:8")); // PRICE: 2 hits, 3 misses; BEDS: 5 misses
}

TEST_F(MatchingPass, PageCutWhileBindingLeavesLaterPromptsTheCellsLeft)
{
    WebCells& page = *gWebCells;
    AddWebCell(page, QStringLiteral("A"), 10, 10, QStringLiteral("Price:"));
    AddWebCell(page, QStringLiteral("B"), 60, 10, QStringLiteral("$100"), QStringLiteral("B"));
    AddWebCell(page, QStringLiteral("C"), 10, 30, QStringLiteral("Beds:"));
    AddWebCell(page, QStringLiteral("D"), 60, 30, QStringLiteral("3"), QStringLiteral("B"));
    const auto price = prompt("PRICE", "Price:");
    const auto sale = price->datacells()->Add(QStringLiteral("SALEPRICE"));
    sale->Direction = direction::EAST;
    // The cut rule sits on the target, so it acts while SALEPRICE is bound at B and removes C and
    // D before BEDS is tried.
    auto cut = sale->rules()->Add(QStringLiteral("CUT"));
    cut->Description = QStringLiteral("REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)");
    const auto beds = prompt("BEDS", "Beds:");
    const auto rooms = beds->datacells()->Add(QStringLiteral("BEDROOMS"));
    rooms->Direction = direction::EAST;

    UpdatePromptCells();
    EXPECT_EQ(sale->Data, QStringLiteral("$100"));
    EXPECT_EQ(gWebCells->Count(), 2);
    EXPECT_FALSE(beds->found);
    EXPECT_TRUE(rooms->Data.isEmpty());
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:5")); // PRICE over 4 cells, BEDS over the 2 left
    UpdatePromptCells(); // and again over the cut page
    // PRICE now hits A and misses B, and BEDS misses both cells: one hit and three misses in all.
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:3"));
}

// A label found by its rule on a listing other than the one it was taught
// on: its targets count their fields from the cell it was found at, which
// does not read as the prompt's own text ("$1,250,000").
TEST_F(MatchingPass, FieldsAreCountedFromTheCellThePromptWasFoundAt)
{
    WebCells& page = *gWebCells;
    const char* const listing[] = {"$1,480,000", "4", "3", "2,100", "456 Oak Ave", "San Francisco, CA 94117"};
    for (int i = 0; i < 6; ++i)
        AddWebCell(page, QStringLiteral("C%1").arg(i), 10, 10 + 20 * i, QString::fromLatin1(listing[i]));
    // The prompt's own text is on no cell. It is found by its MATCH LEFT CHARACTERS rule at C0,
    // the one hit among six cells.
    const auto price = prompt("PRICE", "$1,250,000", direction::INDEX);
    rule(price, "MATCH LEFT CHARACTERS", "$");
    const auto beds = price->datacells()->Add(QStringLiteral("BEDROOM"));
    beds->Direction = direction::INDEX;
    const auto address = price->datacells()->Add(QStringLiteral("ADDRESS"));
    address->Direction = direction::INDEX;
    // BEDROOM takes the next field after C0, which is C1 ("4"). ADDRESS skips three more fields
    // past that and lands on C4.
    address->rules()->Add(QStringLiteral("R1"))->Description = QStringLiteral("SKIP THIS MANY FIELDS");
    address->rules()->Item(QStringLiteral("R1"))->Parameter1 = QStringLiteral("3");

    UpdatePromptCells();

    EXPECT_TRUE(price->found);
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:5"));
    EXPECT_EQ(beds->DataRulesApplied, QStringLiteral("4"));
    EXPECT_EQ(address->DataRulesApplied, QStringLiteral("456 Oak Ave"));
}

TEST_F(MatchingPass, PromptRulesRewriteBothSidesAndEmptyNeverMatches)
{
    WebCells& page = *gWebCells;
    AddWebCell(page, QStringLiteral("A"), 10, 10, QStringLiteral("price:"));
    AddWebCell(page, QStringLiteral("B"), 60, 10, QStringLiteral("$100"), QStringLiteral("B"));
    const auto ruled = prompt("PRICE", "PRICE:");
    // The UPPERCASE rule, typed FUNCTION, rewrites the cell's "price:" as well as the prompt text,
    // so both read "PRICE:" and the prompt is found.
    rule(ruled, "UPPERCASE")->ruletype = QStringLiteral("FUNCTION");
    // An empty prompt text is never found, even on a page that has cells.
    const auto empty = prompt("EMPTY", "");
    const auto plain = prompt("PLAIN", "PRICE:");

    UpdatePromptCells();
    EXPECT_TRUE(ruled->found);
    EXPECT_FALSE(empty->found);
    EXPECT_FALSE(plain->found); // the case step is off: "price:" is not "PRICE:"

    // Turning the case step on with choice 1, the choice the upper-case road uses below, lets the
    // plain prompt match "price:".
    gAutoTrimPromptCase = true;
    gPromptCaseChoice = 1;
    UpdatePromptCells();
    EXPECT_TRUE(plain->found);
}

// Labels compare on one line: a prompt stored with the markup's line breaks
// and indentation finds the label as the page shows it, and a label the page
// shows preformatted finds itself, through the page's text table (no rules,
// each case step) and through the prompt's rules alike.
TEST_F(MatchingPass, LabelsCompareOnOneLine)
{
    struct Case {
        const char* cell;   // the label's web cell as the walk made it
        const char* prompt; // the prompt's label as its layout holds it
    };
    // The first two cases fold the markup's newlines, indentation and tab into single spaces. The
    // last two keep a line break inside the cell's own text.
    const Case cases[] = {
        {"Year Built:", "\n      Year\n      Built:\n    "},
        {"Year Built:", "Year\tBuilt:"},
        {"Year\n  Built:", "Year\n  Built:"}, // shown preformatted, taught so
        {"Year\n  Built:", "Year Built:"},
    };
    // TextTable runs with the case step off and the two case roads with choice 1 or 3. Rules keeps
    // the case step off but puts an UPPERCASE rule on the prompt.
    enum class Road { TextTable, UpperCaseTable, LowerCaseTable, Rules };
    for (const Road road : {Road::TextTable, Road::UpperCaseTable, Road::LowerCaseTable, Road::Rules}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.prompt) + " on " + c.cell + ", road " + std::to_string(int(road)));
            // Each round resets the globals before building its page and prompt, so no round sees
            // the previous round's cells or prompts.
            test::ResetPassGlobals();
            gAutoTrimPromptCase = road == Road::UpperCaseTable || road == Road::LowerCaseTable;
            gPromptCaseChoice = road == Road::LowerCaseTable ? 3 : 1;
            WebCells& page = *gWebCells;
            // An unrelated cell comes first, so the label is found at the second cell rather than
            // the first.
            AddWebCell(page, QStringLiteral("A"), 10, 10, QStringLiteral("Lot:"));
            AddWebCell(page, QStringLiteral("B"), 10, 30, QString::fromLatin1(c.cell));
            // The value sits east on the label's row in another style, so the EAST target reads
            // "1997" only if the label was found at B.
            AddWebCell(page, QStringLiteral("C"), 60, 30, QStringLiteral("1997"), QStringLiteral("B"));
            const auto built = prompt("YEARBUILT", c.prompt);
            if (road == Road::Rules)
                rule(built, "UPPERCASE")->ruletype = QStringLiteral("FUNCTION");
            const auto year = built->datacells()->Add(QStringLiteral("YEARBUILT"));
            year->Direction = direction::EAST;

            UpdatePromptCells();
            EXPECT_TRUE(built->found);
            EXPECT_EQ(year->Data, QStringLiteral("1997"));
        }
    }
}

TEST_F(MatchingPass, EmptyCollections)
{
    // A pass with no prompts leaves the caption as it was.
    host.setCaption(QStringLiteral("lblHitMisses"), QStringLiteral("before"));
    UpdatePromptCells();
    EXPECT_EQ(hitMisses(), QStringLiteral("before"));

    const auto p = prompt("PRICE", "Price:");
    // Both flags are set beforehand to show that the pass clears them on a prompt it cannot find
    // on an empty page. The caption then shows zero hits and zero misses.
    p->Enabled = true;
    p->found = true;
    UpdatePromptCells();
    EXPECT_FALSE(p->found);
    EXPECT_FALSE(p->Enabled);
    EXPECT_EQ(hitMisses(), QStringLiteral("H:0 M:0"));
}

TEST_F(MatchingPass, SamecellPromptsBindAtEveryAcceptedCellAndStayUnfound)
{
    WebCells& page = *gWebCells;
    for (int i = 1; i <= 14; ++i)
        AddWebCell(page, QStringLiteral("C%1").arg(i), i * 10, 10, QStringLiteral("text %1").arg(i));
    // The text is empty; this prompt is matched by its field-number rule instead.
    const auto byNumber = prompt("NUMBER", "", direction::SAMECELL);
    rule(byNumber, "MATCH FIELD NUMBER", "12");
    const auto t1 = byNumber->datacells()->Add(QStringLiteral("T"));
    t1->Direction = direction::SAMECELL;
    // A SAMECELL prompt without rules accepts every cell, so its target is rewritten at each cell
    // and ends with the last.
    const auto norules = prompt("EVERY", "", direction::SAMECELL);
    const auto t2 = norules->datacells()->Add(QStringLiteral("T"));
    t2->Direction = direction::SAMECELL;

    UpdatePromptCells();
    EXPECT_EQ(t1->Data, QStringLiteral("text 12"));
    EXPECT_FALSE(byNumber->found);
    EXPECT_EQ(t2->Data, QStringLiteral("text 14")); // the last cell of the page decides
    // The counts cover the page's 14 cells once: the one cell carrying field 12 is the hit and the
    // other 13 are misses.
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:13"));
    EXPECT_EQ(gWebCell.peek(), page.itemnumber(14)); // the walk ends on the last cell

    // An Index with a fraction reads rounded down: on a page where two cells
    // carry field 12, both are hits and the later one's text stays.
    gWebCells = std::make_shared<WebCells>();
    for (int i = 1; i <= 14; ++i)
        AddWebCell(*gWebCells, QStringLiteral("C%1").arg(i), i * 10, 10, QStringLiteral("text %1").arg(i));
    // Cell 3's Index reads as 12, so cells 3 and 12 both hit. The captions show H:1 M:2 after
    // misses at cells 1 and 2, then H:2 M:10 after misses at cells 1, 2 and 4 to 11, and the pass
    // ends at H:2 M:12.
    gWebCells->itemnumber(3)->Index = QStringLiteral("12.5");
    host.shown.clear();
    UpdatePromptCells();
    EXPECT_EQ(t1->Data, QStringLiteral("text 12"));
    EXPECT_EQ(hitMisses(), QStringLiteral("H:2 M:12"));
    ASSERT_GE(host.shown.size(), 2U);
    EXPECT_EQ(host.shown[0], QStringLiteral("H:1 M:2")); // shown at each hit, misses so far
    EXPECT_EQ(host.shown[1], QStringLiteral("H:2 M:10"));

    // The same where the cells read as their places up to the one that
    // carries field 12 again.
    gWebCells = std::make_shared<WebCells>();
    for (int i = 1; i <= 14; ++i)
        AddWebCell(*gWebCells, QStringLiteral("C%1").arg(i), i * 10, 10, QStringLiteral("text %1").arg(i));
    // Here cells 12 and 13 both carry field 12, and the later one, 13, leaves its text in the
    // target.
    gWebCells->itemnumber(13)->Index = QStringLiteral("12.5");
    UpdatePromptCells();
    EXPECT_EQ(t1->Data, QStringLiteral("text 13"));
    EXPECT_EQ(hitMisses(), QStringLiteral("H:2 M:12"));
}

TEST_F(MatchingPass, MatchRulesTable)
{
    // Within keeps the cell's case. Left and right accept a cell equal to the upper-cased start or
    // end of the parameter. Characters ignores the parameter's padding. Only the first match rule
    // of a prompt is used.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> rules; // description, parameter
        const char* cellText;
        bool expected;
    } cases[] = {
        {"within: exact case", {{"MATCH WITHIN CHARACTERS", "Bedrooms Baths"}}, "Baths", true},
        {"within: other case", {{"MATCH WITHIN CHARACTERS", "Bedrooms Baths"}}, "baths", false},
        {"left: upper-cased left part", {{"MATCH LEFT CHARACTERS", "Beds/Baths"}}, "BEDS", true},
        {"left: the cell keeps its case", {{"MATCH LEFT CHARACTERS", "Beds/Baths"}}, "Beds", false},
        {"left: longer than the parameter", {{"MATCH LEFT CHARACTERS", "Beds/Baths"}}, "BEDS/BATHS/GARAGE", false},
        {"right: mirror of left", {{"MATCH RIGHT CHARACTERS", "Beds/Baths"}}, "BATHS", true},
        {"characters", {{"MATCH CHARACTERS", " Garage "}}, "Garage", true},
        {"the first match kind decides",
         {{"MATCH WITHIN CHARACTERS", "X Y"}, {"MATCH CHARACTERS", "Z"}}, "Z", false},
        {"the first match kind decides (2)",
         {{"MATCH WITHIN CHARACTERS", "X Y"}, {"MATCH CHARACTERS", "Z"}}, "X", true},
        {"blank text never matches", {{"MATCH WITHIN CHARACTERS", "Bedrooms"}}, "   ", false},
        {"no match rule", {{"UPPERCASE", ""}}, "A", false},
    };
    // Each case builds a standalone PromptCell outside the global collection and asks
    // CharacterMatch about one cell text against that prompt's rules.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PromptCell p;
        for (const auto& [d, param] : c.rules) {
            auto r = p.rules()->Add(QStringLiteral("R%1").arg(p.rules()->Count() + 1));
            r->Description = QString::fromLatin1(d);
            r->Parameter1 = QString::fromLatin1(param);
        }
        EXPECT_EQ(CharacterMatch(p, QString::fromLatin1(c.cellText)), c.expected);
    }

    // This rule yields its parameter through FirstMatchParameter but is no match kind, so
    // MatchKind returns a null string.
    PromptCell appendFirst;
    auto r = appendFirst.rules()->Add(QStringLiteral("R1"));
    r->Description = QStringLiteral("APPEND FIRST FIELD MATCHING REGULAR EXPRESSION");
    r->Parameter1 = QStringLiteral("P1");
    EXPECT_EQ(FirstMatchParameter(appendFirst), QStringLiteral("P1"));
    EXPECT_EQ(MatchKind(appendFirst), QString());
}

TEST_F(MatchingPass, LayoutCounts)
{
    const auto a = prompt("A", "a");
    rule(a, "UPPERCASE");
    a->datacells()->Add(QStringLiteral("D1"))->rules()->Add(QStringLiteral("X"));
    a->datacells()->Add(QStringLiteral("D2"));
    const auto b = prompt("B", "b");
    b->Orvcells()->Add(QStringLiteral("O1"))->rules()->Add(QStringLiteral("Y"));
    b->Orvcells()->itemnumber(1)->rules()->Add(QStringLiteral("Z"));
    // Totals come back as text: two prompts, one prompt rule (A's UPPERCASE), two data cells, one
    // ORV cell, one data rule (X) and two ORV rules (Y and Z).
    EXPECT_EQ(TotalPromptCells(), QStringLiteral("2"));
    EXPECT_EQ(TotalPromptRules(), QStringLiteral("1"));
    EXPECT_EQ(TotalDataCells(), QStringLiteral("2"));
    EXPECT_EQ(TotalOrvCells(), QStringLiteral("1"));
    EXPECT_EQ(TotalDataRules(), QStringLiteral("1"));
    EXPECT_EQ(TotalOrvRules(), QStringLiteral("2"));
}

} // namespace
} // namespace ff
