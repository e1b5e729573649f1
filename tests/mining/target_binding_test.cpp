// Binding targets to value cells, the default targets of a prompt, and the
// copies of web cells into prompts and targets.
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/cell_copies.h"
#include "mining/direction_codes.h"
#include "mining/pass_globals.h"
#include "mining/target_binding.h"
#include "mining/web_cell_index.h"
#include "mining/synthetic_page.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

using test::AddWebCell;

// TearDown calls SetUp, so the pass globals are reset after each test too;
// LocateBindsEachTargetInItsDirection also calls SetUp between its cases to rebuild the page from
// nothing.
class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetPassGlobals();
    }
    void TearDown() override { SetUp(); }

    // Label "PRICE:" at (100, 100), then the given cells in page order.
    std::shared_ptr<PromptCell> pageWithPrompt(
        const std::vector<std::tuple<const char*, int, int>>& cells)
    {
        // The label is always the first cell added, so its Index is "1". Every other cell takes
        // style "B" (bold), so it differs in style from the plain label, as the DIFFERENTSTYLE
        // relation that target() gives by default asks.
        AddWebCell(*gWebCells, QStringLiteral("L"), 100, 100, QStringLiteral("Price:"));
        for (const auto& [name, x, y] : cells)
            AddWebCell(*gWebCells, QString::fromLatin1(name), x, y, QStringLiteral("value %1").arg(QLatin1String(name)),
                       QStringLiteral("B"));
        const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
        // The prompt's id names the label's web cell. The tests that set it to NOWHERE show that
        // no target binds when no web cell carries the id.
        prompt->id = QStringLiteral("L");
        return prompt;
    }

    // Adds a target to the prompt's own datacells with only a direction and a relation set;
    // TargetField stays empty.
    std::shared_ptr<datacell> target(const std::shared_ptr<PromptCell>& prompt, const char* name,
                                     std::int16_t direction, std::int16_t relation = relation::DIFFERENTSTYLE)
    {
        const auto cell = prompt->datacells()->Add(QString::fromLatin1(name));
        cell->Direction = direction;
        cell->RelationShip = relation;
        return cell;
    }

    test::ScriptedDialogs dialogs;
};

TEST_F(Binding, LocateBindsEachTargetInItsDirection)
{
    // Each case runs twice, once with a WebCellIndexScope and once without, and both runs must
    // bind the same cell. In the first case A and B both sit 40 points east of the label, and B,
    // added later, wins. DEFAULT searches east only; the south retry appears in RebindDataCells,
    // not here.
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int, int>> cells;
        std::int16_t direction;
        const char* expected; // bound web cell, or nullptr
    } cases[] = {
        {"east: the later of two equally near", {{"A", 140, 100}, {"B", 140, 100}}, direction::EAST, "B"},
        {"south", {{"A", 140, 100}, {"B", 100, 130}}, direction::SOUTH, "B"},
        {"samecell: the label itself", {{"A", 140, 100}}, direction::SAMECELL, "L"},
        {"index: the next cell in page order", {{"A", 500, 500}}, direction::INDEX, "A"},
        {"default searches east", {{"A", 100, 130}, {"B", 160, 100}}, direction::DEFAULT, "B"},
        {"default with nothing east stays unbound here", {{"A", 100, 130}}, direction::DEFAULT, nullptr},
        {"west with nothing there", {{"A", 140, 100}}, direction::WEST, nullptr},
    };
    for (const Case& c : cases) {
        for (const bool indexed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (indexed ? " (indexed)" : ""));
            // Cell names repeat from case to case, so the globals are reset before each page is
            // built again.
            SetUp();
            const auto prompt = pageWithPrompt(c.cells);
            const auto cell = target(prompt, "SALEPRICE", c.direction);
            // The index lives only while the scope does, that is, across the one LocateDataCell
            // call of the indexed run.
            std::optional<WebCellIndexScope> scope;
            if (indexed)
                scope.emplace(*gWebCells);
            LocateDataCell(QStringLiteral("L"), *gWebCells, cell, prompt);
            if (c.expected) {
                EXPECT_TRUE(cell->found);
                EXPECT_EQ(cell->id, QString::fromLatin1(c.expected));
                // The bound target copies the web cell's Index. For example, B in the first case
                // is the third cell added (L, A, B), so both sides read "3".
                EXPECT_EQ(cell->Index, gWebCells->Item(QString::fromLatin1(c.expected))->Index);
            } else {
                EXPECT_FALSE(cell->found);
                EXPECT_EQ(cell->id, QString());
            }
        }
    }
}

// A is 30 points below the label and nothing lies east, so only the EAST target stays unbound; the
// SOUTH target and the SOUTH report cell both take A's text.
TEST_F(Binding, MissingEastNeighbourLeavesOnlyThatTargetUnbound)
{
    const auto prompt = pageWithPrompt({{"A", 100, 130}});
    const auto east = target(prompt, "LISTPRICE", direction::EAST);
    const auto south = target(prompt, "SALEPRICE", direction::SOUTH);
    const auto report = prompt->Orvcells()->Add(QStringLiteral("SALESPRICE"));
    report->Direction = direction::SOUTH;
    report->Default = true;
    for (const auto& c : prompt->datacells()->NewEnum())
        LocateDataCell(QStringLiteral("L"), *gWebCells, c, prompt);
    LocateOrvCell(QStringLiteral("L"), *gWebCells, report, prompt);
    EXPECT_FALSE(east->found);
    EXPECT_TRUE(south->found);
    EXPECT_EQ(south->Data, QStringLiteral("value A"));
    EXPECT_TRUE(report->found);
    EXPECT_TRUE(report->Default); // the target shown first stays the appraiser's choice
    EXPECT_EQ(report->Data, QStringLiteral("value A"));

    // A prompt id no web cell carries leaves every target untouched.
    const auto other = target(prompt, "OTHER", direction::SOUTH);
    // The label id is looked up among the web cells; with no cell carrying it, the target keeps
    // found false.
    LocateDataCell(QStringLiteral("NOWHERE"), *gWebCells, other, prompt);
    EXPECT_FALSE(other->found);
}

// The DEFAULT target finds nothing east, so it is tried south, binds A, and keeps SOUTH as its
// Direction. The prompt records the bound cell's id and text, and gDataCells is left pointing at
// this prompt's datacells with gDataCell empty.
TEST_F(Binding, RebindRetriesDefaultAsSouthAndKeepsIt)
{
    const auto prompt = pageWithPrompt({{"A", 100, 130}});
    const auto cell = target(prompt, "SALEPRICE", direction::DEFAULT);
    const auto lost = target(prompt, "AREA", direction::WEST);
    RebindDataCells(prompt);
    EXPECT_TRUE(cell->found);
    EXPECT_EQ(cell->Direction, direction::SOUTH);
    EXPECT_EQ(cell->id, QStringLiteral("A"));
    EXPECT_EQ(cell->PromptCellName, QStringLiteral("PRICE"));
    EXPECT_EQ(prompt->DataId, QStringLiteral("A"));
    EXPECT_EQ(prompt->DataText, QStringLiteral("value A"));
    EXPECT_FALSE(lost->found);
    EXPECT_EQ(gDataCells.peek(), prompt->datacells());
    EXPECT_TRUE(gDataCell.isEmpty());

    prompt->id = QStringLiteral("NOWHERE"); // no label: nothing is bound
    const auto fresh = target(prompt, "NEW", direction::SOUTH);
    RebindDataCells(prompt);
    EXPECT_FALSE(fresh->found);
}

// NextDirection runs through 0, 1, 2, 3 and back to 0, maps 4 to 1, keeps 5, and sends 6, 7 and -1
// to 0.
TEST_F(Binding, DirectionTables)
{
    const std::pair<int, int> next[] = {{3, 0}, {0, 1}, {1, 2}, {2, 3}, {4, 1}, {5, 5}, {6, 0}, {7, 0}, {-1, 0}};
    for (const auto& [from, to] : next)
        EXPECT_EQ(NextDirection(static_cast<std::int16_t>(from)), to) << from;

    // default data cell direction, default report cell direction (-1: none) -> highlight direction
    const std::tuple<int, int, int> defaults[] = {
        {direction::WEST, direction::SOUTH, direction::SOUTH}, {direction::SOUTH, direction::WEST, direction::SOUTH},
        {direction::WEST, direction::NORTH, direction::NORTH}, {direction::WEST, -1, direction::WEST},
        {-1, direction::NORTH, direction::NORTH},              {-1, -1, direction::EAST},
        {direction::INDEX, direction::INDEX, direction::INDEX}};
    for (const auto& [data, orv, expected] : defaults) {
        // A non-default SOUTH data cell comes before the flagged one, so the Default flag picks
        // the cell, not its place. With no default at all the result is EAST, and with only one
        // default it is that cell's direction. The second row shows a SOUTH data default winning
        // over a WEST report default.
        PromptCell prompt;
        if (data >= 0) {
            prompt.datacells()->Add(QStringLiteral("NOTDEFAULT"))->Direction = direction::SOUTH;
            auto d = prompt.datacells()->Add(QStringLiteral("D"));
            d->Default = true;
            d->Direction = static_cast<std::int16_t>(data);
        }
        if (orv >= 0) {
            auto o = prompt.Orvcells()->Add(QStringLiteral("O"));
            o->Default = true;
            o->Direction = static_cast<std::int16_t>(orv);
        }
        EXPECT_EQ(PromptDefaultDirection(prompt), expected) << data << " " << orv;
    }
}

// A data cell named DEFAULT takes the flag even when it is not first; with no such name, the first
// cell, PRICE, takes it. An empty collection is left empty.
TEST_F(Binding, EnsureAndObtainDefaultTargets)
{
    gDataCells->Add(QStringLiteral("PRICE"));
    gDataCells->Add(QStringLiteral("DEFAULT"));
    EnsureDefaultDataCell();
    EXPECT_TRUE(gDataCells->Item(QStringLiteral("DEFAULT"))->Default);
    EXPECT_FALSE(gDataCells->Item(QStringLiteral("PRICE"))->Default);

    // A fresh collection replaces the global, so the flag set by the previous step is gone.
    gDataCells = std::make_shared<datacells>();
    gDataCells->Add(QStringLiteral("PRICE"));
    gDataCells->Add(QStringLiteral("AREA"));
    EnsureDefaultDataCell();
    EXPECT_TRUE(gDataCells->Item(QStringLiteral("PRICE"))->Default);
    EXPECT_EQ(ObtainDefaultDataCell(), gDataCells->Item(QStringLiteral("PRICE")));

    gDataCells = std::make_shared<datacells>();
    EnsureDefaultDataCell(); // no cells: nothing happens
    EXPECT_EQ(gDataCells->Count(), 0);

    const auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    gDataCells = prompt->datacells();
    // Reset leaves gDefaultDirection at INDEX, and the cell ObtainDefaultDataCell makes in an
    // empty collection takes that direction and the name DEFAULT.
    ASSERT_EQ(gDefaultDirection, direction::INDEX);
    const auto made = ObtainDefaultDataCell();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(QString(made->Name), QStringLiteral("DEFAULT"));
    EXPECT_EQ(made->Direction, direction::INDEX);
    EXPECT_TRUE(made->Default);
    EXPECT_EQ(prompt->datacells()->Count(), 1);

    // The report cell made next takes the new global direction, SOUTH. Once its flag is cleared by
    // hand, asking again returns that same cell and sets the flag back.
    gDefaultDirection = direction::SOUTH;
    gOrvCells = prompt->Orvcells();
    const auto orv = ObtainDefaultOrvCell();
    EXPECT_EQ(orv->Direction, direction::SOUTH);
    orv->Default = false;
    EXPECT_EQ(ObtainDefaultOrvCell(), orv); // the only one takes the flag and the direction
    EXPECT_TRUE(orv->Default);
}

// A TargetField of only blanks counts as none, so B stays not found. The call also leaves gOrvCell
// empty.
TEST_F(Binding, MarkFoundNeedsATargetField)
{
    Orvcells cells;
    cells.Add(QStringLiteral("A"))->TargetField = QStringLiteral("SALESPRICE");
    cells.Add(QStringLiteral("B"))->TargetField = QStringLiteral("   ");
    MarkOrvCellsFound(cells);
    EXPECT_TRUE(cells.itemnumber(1)->found);
    EXPECT_FALSE(cells.itemnumber(2)->found);
    EXPECT_TRUE(gOrvCell.isEmpty());
}

// The prompt's name comes from the clicked cell's text ("List Price:" gives LISTPRICE), and its id
// is the cell's id. The prompt is also marked found.
TEST_F(Binding, PromptMadeFromAClickedCell)
{
    const auto cell = AddWebCell(*gWebCells, QStringLiteral("MS__ID1"), 10, 10, QStringLiteral("List Price:"));
    const auto prompt = AddOrEditPromptCellByRules(*gPromptCells, *cell);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(gPromptCells->Item(QStringLiteral("LISTPRICE")), prompt);
    EXPECT_EQ(prompt->Data, QStringLiteral("List Price:"));
    EXPECT_EQ(prompt->id, QStringLiteral("MS__ID1"));
    EXPECT_TRUE(prompt->found);

    // Bold only ever turns on.
    prompt->Bold = true;
    WebCell2PromptCell(*cell, prompt);
    EXPECT_TRUE(prompt->Bold);
    // Asking again finds the same prompt by its text.
    EXPECT_EQ(AddOrEditPromptCellByRules(*gPromptCells, *cell), prompt);
    EXPECT_EQ(gPromptCells->Count(), 1);
}

// FIRST's "Area" does not match. SECOND matches "Price:" through its UPPERCASE rule, which applies
// to both sides, and it comes before THIRD, whose text already reads "PRICE:". The SAMECELL prompt
// then matches by a DataId equal to the cell's Index "57", whatever the text. Without a DataId it
// matches when its Data begins with that Index. A blank cell text matches nothing.
TEST_F(Binding, MatchingPromptsByRulesAndBySamecell)
{
    const auto first = gPromptCells->Add(QStringLiteral("FIRST"));
    first->Data = QStringLiteral("Area");
    const auto second = gPromptCells->Add(QStringLiteral("SECOND"));
    second->Data = QStringLiteral("price:");
    auto upper = second->rules()->Add(QStringLiteral("R1"));
    upper->Description = QStringLiteral("UPPERCASE");
    upper->ruletype = QStringLiteral("FUNCTION");
    const auto third = gPromptCells->Add(QStringLiteral("THIRD"));
    third->Data = QStringLiteral("PRICE:");

    webcell cell;
    cell.Data = QStringLiteral("Price:");
    cell.Index = QStringLiteral("57");
    EXPECT_EQ(ScanPromptCells4Match(cell), QStringLiteral("SECOND")); // first in order wins

    const auto same = gPromptCells->Add(QStringLiteral("SAME"));
    same->Direction = direction::SAMECELL;
    same->DataId = QStringLiteral("57");
    gPromptCells->Delete(QStringLiteral("SECOND"));
    gPromptCells->Delete(QStringLiteral("THIRD"));
    cell.Data = QStringLiteral("anything");
    EXPECT_EQ(ScanPromptCells4Match(cell), QStringLiteral("SAME"));
    same->DataId.clear();
    same->Data = QStringLiteral("57 beds");
    EXPECT_EQ(ScanPromptCells4Match(cell), QStringLiteral("SAME")); // its text begins with the Index
    cell.Data = QStringLiteral("  ");
    EXPECT_EQ(ScanPromptCells4Match(cell), QString());
}

// With gAutoTrimDataSpaces on, Data keeps its blanks and only DataRulesApplied is trimmed.
// BreakText and Celltype are upper-cased, the Index fills both Index and DataIndex, PromptCellName
// is cleared, and found and Enabled are both set.
TEST_F(Binding, CopiesIntoTargets)
{
    webcell cell;
    cell.id = QStringLiteral(" ms__id4 ");
    cell.uniqueid = QStringLiteral("MS__ID4");
    cell.BreakText = QStringLiteral("<b>Price</b> $100");
    cell.setCelltype(QStringLiteral("td"));
    cell.Data = QStringLiteral(" $100 ");
    cell.Index = QStringLiteral("4");
    auto data = std::make_shared<datacell>();
    data->PromptCellName = QStringLiteral("PRICE");
    gAutoTrimDataSpaces = true;
    WebCell2DataCell(cell, data);
    EXPECT_EQ(data->id, QStringLiteral("MS__ID4"));
    EXPECT_EQ(data->BreakText, QStringLiteral("<B>PRICE</B> $100"));
    EXPECT_EQ(data->Celltype, QStringLiteral("TD"));
    EXPECT_EQ(data->Data, QStringLiteral(" $100 "));
    EXPECT_EQ(data->DataRulesApplied, QStringLiteral("$100"));
    EXPECT_EQ(data->Index, QStringLiteral("4"));
    EXPECT_EQ(data->DataIndex, QStringLiteral("4"));
    EXPECT_EQ(data->PromptCellName, QString());
    EXPECT_TRUE(data->found && data->Enabled);

    webcell source, destination;
    source.Index = QStringLiteral("5");
    destination.Index = QStringLiteral("3");
    // When the destination already has an Index, the result is the source's Index plus the offset:
    // 5 + 10 = 15. With an empty destination Index the source's Index "5" is copied as it is, and
    // no offset is added.
    CopyWebCell(source, destination, 10);
    EXPECT_EQ(destination.Index, QStringLiteral("15"));
    destination.Index.clear();
    CopyWebCell(source, destination, 10);
    EXPECT_EQ(destination.Index, QStringLiteral("5"));
}

} // namespace
} // namespace ff
