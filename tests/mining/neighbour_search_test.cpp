// The value-cell search on web cells: sides, ties, style relations, the
// non-geometric directions, and the index agreeing with the page walk.
#include "common/number_text.h"
#include "databook/number_converters.h"
#include "mining/direction_codes.h"
#include "mining/neighbour_search.h"
#include "mining/web_cell_geometry.h"
#include "mining/web_cell_index.h"
#include "support/scripted_dialogs.h"
#include "mining/synthetic_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace ff {
namespace {

using test::AddWebCell;

// Cell globals are reset before and after each test. dialogs records any dialog shown, which the
// type-mismatch test expects to be none.
class NeighbourSearch : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    test::ScriptedDialogs dialogs;
};

TEST(WebCellGeometry, ReferencePointRoundsHalvesToEven)
{
    // Worked centre: left 10 plus half of width 5 is 12.5, which rounds to the even 12. Top 11
    // plus 2.5 is 13.5, which rounds to 14.
    webcell c;
    c.divleft = QStringLiteral("10");
    c.divwidth = QStringLiteral("5"); // 12.5
    c.divtop = QStringLiteral("11");
    c.divheight = QStringLiteral("5"); // 13.5
    EXPECT_EQ(WebCellCentreX(c), 12);
    EXPECT_EQ(WebCellCentreY(c), 14);

    struct { const char* top; int y; } reads[] = {
        {"1.5", 2}, {"-", 0}, {"abc", 0}, {"", 0}, {"40000", 40000}, {" 7px", 7}, {"1.2.3", 0},
        // Centres as the page walk writes them: halves go to the even neighbour.
        {"2.5", 2}, {"121.5", 122}, {"120.5", 120}, {".5", 0}, {"3.25", 3}, {"1.55", 2}};
    // With the height empty, the centre is the top as read. A leading space and trailing letters
    // after a number are accepted, text with no number or two dots gives 0, and halves round to
    // even.
    for (const auto& r : reads) {
        c.divtop = QString::fromLatin1(r.top);
        c.divheight = QString();
        EXPECT_EQ(WebCellCentreY(c), r.y) << r.top;
    }
}

// The walk keeps a box's centre and size as numbers: each reads as the text
// the walk always wrote, and places its cell as that text does.
TEST(WebCellGeometry, BoxNumbersReadAndPlaceAsTheirTexts)
{
    const std::int64_t twices[] = {0,       1,        2,        3,        5,        240,     241,
                                   243,     -1,       -3,       -240,     1999999,  2000001, 19999998,
                                   19999999, 20000000, 20000001, 33554431};
    const std::int64_t sizes[] = {0, 1, 7, 999999999, 1000000000, -4};
    for (const std::int64_t t : twices) {
        for (const std::int64_t size : sizes) {
            webcell c;
            c.divleft = BoxText::halves(t);
            c.divtop = BoxText::halves(t);
            c.divwidth = BoxText::whole(size);
            c.divheight = BoxText::whole(size);
            const QString centre = HalvesToText(t), sizeText = QString::number(size);
            ASSERT_EQ(c.divleft.text(), centre);
            ASSERT_EQ(c.divwidth.text(), sizeText);
            // The expected centre is recomputed from the texts alone, as CLong of the centre plus
            // half the size, rounded half to even. A number-backed field must therefore place its
            // cell exactly as its text would.
            const double expected = RoundHalfEven(double(CLong(centre)) + CLong(sizeText) / 2.0);
            EXPECT_EQ(WebCellCentreX(c), std::int32_t(expected)) << t << " " << size;
            EXPECT_EQ(WebCellCentreY(c), std::int32_t(expected)) << t << " " << size;
        }
    }
    // Any other text set outright is kept as it is, copies included.
    for (const char* text : {"", "0", "140", "-7", "007", "-0", "12.5", ".5", "abc", "1.677722E+07", " 5",
                             "123456789012345678901"}) {
        BoxText field(QString::fromLatin1(text));
        const BoxText copy = field;
        EXPECT_EQ(field.text(), QString::fromLatin1(text));
        EXPECT_EQ(copy.text(), QString::fromLatin1(text));
    }
}

TEST(WebCellGeometry, DirectionWordsAndStyle)
{
    // Codes 0 to 15 have words and come back valid; 16 and -1 come back invalid.
    EXPECT_EQ(Direction2Name(0).toString(), QStringLiteral("EAST"));
    EXPECT_EQ(Direction2Name(4).toString(), QStringLiteral("DEFAULT"));
    EXPECT_EQ(Direction2Name(15).toString(), QStringLiteral("SIBLINGS"));
    EXPECT_FALSE(Direction2Name(16).isValid());
    EXPECT_FALSE(Direction2Name(-1).isValid());

    webcell a, b;
    a.setOriginalFgColor(QStringLiteral("#ff0000"));
    b.setOriginalFgColor(QStringLiteral("#FF0000"));
    // Styles compare the original foreground colour text as written, so letter case alone makes
    // two styles.
    EXPECT_FALSE(SameWebCellStyle(a, b)); // a colour's case makes another style
    b.setOriginalFgColor(a.OriginalFgColor());
    b.setFGColor(QStringLiteral("other")); // current colours play no part
    EXPECT_TRUE(SameWebCellStyle(a, b));
}

// One search on a page whose first cell is the label L at (100, 100) in style "A". The listed
// cells follow it in page order.
struct SearchCase {
    const char* what;
    // cells after the label "L" at (100, 100): name, x, y, style letter
    std::vector<std::tuple<const char*, int, int, const char*>> cells;
    int direction;
    int relation;
    const char* expected; // name, or nullptr for no cell
};

TEST_F(NeighbourSearch, CasesGiveTheSameCellWithAndWithoutIndex)
{
    // Trace for SAMESTYLE: P at 120 in style B lies ahead of Q at 130 in style A. The nearest east
    // cell is not of the label's style, so the search returns nothing and Q is never reached.
    const std::vector<SearchCase> cases = {
        {"east: of two at distance 40 the later wins",
         {{"P", 140, 100, "B"}, {"Q", 140, 100, "B"}}, direction::EAST, relation::ANYSTYLE, "Q"},
        {"east: a cell one pixel above the row is never a neighbour",
         {{"P", 120, 99, "B"}}, direction::EAST, relation::ANYSTYLE, nullptr},
        {"west and default skip the row above as well",
         {{"P", 80, 99, "B"}}, direction::WEST, relation::ANYSTYLE, nullptr},
        {"south: one pixel beside the column is never a neighbour",
         {{"P", 101, 150, "B"}, {"Q", 100, 190, "B"}}, direction::SOUTH, relation::ANYSTYLE, "Q"},
        {"texts of the label's own box are never neighbours",
         {{"P", 100, 100, "B"}}, direction::CHILDREN, relation::ANYSTYLE, nullptr},
        {"different style: nearer differently styled cell later in page order wins",
         {{"P", 150, 100, "A"}, {"Q", 130, 100, "B"}}, direction::EAST, relation::DIFFERENTSTYLE, "Q"},
        {"different style: a same-style first cell bounds the search",
         {{"P", 130, 100, "A"}, {"Q", 150, 100, "B"}}, direction::EAST, relation::DIFFERENTSTYLE, nullptr},
        {"a relation outside 0..2 searches as different style",
         {{"P", 130, 100, "A"}, {"Q", 120, 100, "B"}}, direction::EAST, 9, "Q"},
        {"same style: the nearer cell of another style is passed over",
         {{"P", 130, 100, "A"}, {"Q", 120, 100, "B"}}, direction::EAST, relation::SAMESTYLE, "P"},
        {"same style: a farther cell behind the first one is out of reach",
         {{"P", 120, 100, "B"}, {"Q", 130, 100, "A"}}, direction::EAST, relation::SAMESTYLE, nullptr},
        {"any style takes the nearest", {{"P", 130, 100, "A"}, {"Q", 120, 100, "A"}}, direction::EAST,
         relation::ANYSTYLE, "Q"},
        {"default searches like east", {{"P", 130, 100, "B"}, {"Q", 100, 120, "B"}}, direction::DEFAULT,
         relation::DIFFERENTSTYLE, "P"},
        {"north", {{"P", 100, 60, "B"}, {"Q", 100, 140, "B"}}, direction::NORTH, relation::DIFFERENTSTYLE, "P"},
        {"children: nearest in any direction", {{"P", 300, 100, "B"}, {"Q", 90, 110, "B"}}, direction::CHILDREN,
         relation::DIFFERENTSTYLE, "Q"},
        {"a code without a word searches every direction", {{"P", 100, 300, "B"}, {"Q", 90, 90, "B"}}, 42,
         relation::ANYSTYLE, "Q"},
        {"index: the next cell in page order", {{"P", 300, 300, "B"}, {"Q", 100, 120, "B"}}, direction::INDEX,
         relation::ANYSTYLE, "P"},
    };
    for (const SearchCase& c : cases) {
        // Every case runs twice, once as a plain walk and once with an index scope over the page,
        // and both must name the same cell.
        for (const bool indexed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (indexed ? " (indexed)" : " (walk)"));
            ResetCellGlobals();
            WebCells& cells = *gWebCells;
            const auto label = AddWebCell(cells, QStringLiteral("L"), 100, 100, {}, QStringLiteral("A"));
            for (const auto& [name, x, y, style] : c.cells)
                AddWebCell(cells, QString::fromLatin1(name), x, y, {}, QString::fromLatin1(style));
            // The scope exists only for the indexed run and is dropped at the end of it, so a walk
            // run never has an index.
            std::optional<WebCellIndexScope> scope;
            if (indexed)
                scope.emplace(cells);
            const auto got = WebCellByDirection(cells, label, c.direction, c.relation);
            if (c.expected)
                EXPECT_EQ(got ? QString(got->Name) : QStringLiteral("(none)"), QString::fromLatin1(c.expected));
            else
                EXPECT_EQ(got, nullptr) << "found " << (got ? QString(got->Name).toStdString() : "");
        }
    }
}

TEST_F(NeighbourSearch, SamecellAndIndexEnds)
{
    WebCells empty;
    auto label = std::make_shared<webcell>();
    // SAMECELL gives the label back even from an empty collection, yet FindClosestNeighbor with
    // SAMECELL finds nothing. A null label finds nothing east.
    EXPECT_EQ(WebCellByDirection(empty, label, direction::SAMECELL, 0), label); // no look at the collection
    EXPECT_EQ(FindClosestNeighbor(empty, label, 0, direction::SAMECELL), nullptr);
    EXPECT_EQ(WebCellByDirection(empty, nullptr, direction::EAST, 0), nullptr);

    WebCells& cells = *gWebCells;
    AddWebCell(cells, QStringLiteral("A"), 10, 10);
    const auto last = AddWebCell(cells, QStringLiteral("B"), 20, 10);
    // INDEX steps to the next cell in page order and finds none after the last.
    EXPECT_EQ(WebCellByDirection(cells, last, direction::INDEX, 0), nullptr); // last cell of the page
    EXPECT_EQ(WebCellByDirection(cells, cells.Item(QStringLiteral("A")), direction::INDEX, 0), last);
}

TEST_F(NeighbourSearch, IndexThatIsNoNumberRaisesTypeMismatchWithoutAMessage)
{
    WebCells& cells = *gWebCells;
    const auto label = AddWebCell(cells, QStringLiteral("A"), 10, 10);
    // An Index that reads as no number raises an AppError with TypeMismatch, and no dialog is
    // shown.
    label->Index = QStringLiteral("x");
    try {
        WebCellByDirection(cells, label, direction::INDEX, 0);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Random pages: the indexed search must return the very cell the walk does,
// for every direction and relation, also after the page loses cells.
TEST_F(NeighbourSearch, IndexedSearchEqualsWalkOnRandomPages)
{
    // Seed 7 fixes the pages. Coordinates step by 10 across and 7 down on 5 to 24 places, so rows,
    // columns and equal distances repeat.
    std::mt19937 random(7);
    int nonEmpty = 0;
    for (int page = 0; page < 40; ++page) {
        ResetCellGlobals();
        WebCells& cells = *gWebCells;
        const int count = 5 + static_cast<int>(random() % 90);
        const int span = 4 + page % 20;
        std::uniform_int_distribution<int> coord(0, span);
        const char* styles[] = {"A", "B", "C0C0C0"};
        for (int i = 0; i < count; ++i) {
            auto c = AddWebCell(cells, QStringLiteral("C%1").arg(i), coord(random) * 10, coord(random) * 7, {},
                                QString::fromLatin1(styles[random() % 3]));
            // One cell in five gets a width from 0 to 6, sometimes with ".5", so its centre is not
            // the plain grid place.
            if (random() % 5 == 0) // boxes with odd sizes and texts that do not read as numbers
                c->divwidth = QString::number(random() % 7) + (random() % 2 ? QStringLiteral(".5") : QString());
            if (random() % 17 == 0)
                c->id = QStringLiteral("C0"); // a repeated id
        }
        WebCellIndexScope scope(cells);
        for (int round = 0; round < 2; ++round) {
            // all is taken again each round, so labels come only from cells still on the page.
            const QList<std::shared_ptr<webcell>> all = cells.NewEnum();
            for (int q = 0; q < 12; ++q) {
                const auto label = all[static_cast<int>(random() % all.size())];
                for (int direction = -1; direction <= 16; ++direction) {
                    // These two codes are not searched by place; SamecellAndIndexEnds covers them.
                    if (direction == direction::SAMECELL || direction == direction::INDEX)
                        continue;
                    for (int relation = -1; relation <= 3; ++relation) {
                        const auto indexed = FindClosestNeighbor(cells, label, relation, direction);
                        const auto walked = FindClosestNeighborByWalk(cells, *label, relation, direction);
                        ASSERT_EQ(indexed, walked) << "page " << page << " direction " << direction
                                                   << " relation " << relation;
                        nonEmpty += indexed != nullptr;
                    }
                }
            }
            // The rules that cut the page remove cells mid-pass.
            for (int k = 0; k < 3 && cells.Count() > 2; ++k)
                cells.Delete(QString(cells.itemnumber(1 + static_cast<int>(random() % cells.Count()))->Name));
        }
    }
    // Checks that enough answers name a cell, so the test cannot pass on agreeing nulls alone.
    EXPECT_GT(nonEmpty, 3000);
}

// A repeat capture takes the last pass's index back with the cells, after
// some cells read their look again. Looks are shared among cells as the
// walk shares them, so the cell a style was first numbered by is often one
// that changes.
TEST_F(NeighbourSearch, AKeptIndexSearchesAsTheWalkAfterLooksAreReadAgain)
{
    std::mt19937 random(11);
    int changed = 0;
    for (int page = 0; page < 30; ++page) {
        ResetCellGlobals();
        WebCells& cells = *gWebCells;
        const int count = 5 + static_cast<int>(random() % 70);
        std::uniform_int_distribution<int> coord(0, 4 + page % 12);
        // Three shared looks, each light or bold: six styles.
        std::vector<std::shared_ptr<webcell>> looks;
        for (const char* fg : {"A", "C0C0C0", "808080"})
            looks.push_back(AddWebCell(cells, QStringLiteral("K%1").arg(looks.size()), 0, 0, {}, QString::fromLatin1(fg)));
        auto restyle = [&](webcell& c) {
            // The K cells are in all too, so the cells that own the looks may themselves be
            // restyled later.
            c.setLook(looks[random() % looks.size()]->sharedLook());
            c.Bold = random() % 2;
        };
        for (int i = 0; i < count; ++i)
            restyle(*AddWebCell(cells, QStringLiteral("C%1").arg(i), coord(random) * 10, coord(random) * 7));
        const QList<std::shared_ptr<webcell>> all = cells.NewEnum();
        std::uint64_t serial = 0; // of the index that answered
        auto compare = [&] {
            // Each compare opens its own scope and notes the serial of the index that answered.
            WebCellIndexScope scope(cells);
            serial = ActiveWebCellIndex(cells)->serial();
            for (int q = 0; q < 10; ++q) {
                const auto label = all[static_cast<int>(random() % all.size())];
                for (const int direction : {direction::EAST, direction::SOUTH, direction::WEST, direction::NORTH,
                                            direction::CHILDREN})
                    for (const int relation : {relation::DIFFERENTSTYLE, relation::SAMESTYLE}) {
                        ASSERT_EQ(FindClosestNeighbor(cells, label, relation, direction),
                                  FindClosestNeighborByWalk(cells, *label, relation, direction))
                            << "page " << page << " direction " << direction << " relation " << relation;
                    }
            }
        };
        compare();
        ASSERT_FALSE(HasFatalFailure());
        const std::uint64_t built = serial;
        for (int round = 0; round < 3; ++round) {
            std::vector<const webcell*> readAgain;
            // One to eight cells per round read their look again, and a cell may be picked twice.
            for (int k = static_cast<int>(random() % 8); k >= 0; --k) {
                webcell& c = *all[static_cast<int>(random() % all.size())];
                restyle(c);
                readAgain.push_back(&c);
            }
            changed += static_cast<int>(readAgain.size());
            // True means the last index is kept for these cells. The compare that follows must
            // agree with the walk and report the same serial.
            ASSERT_TRUE(KeepLastWebCellIndexFor(cells, readAgain));
            compare();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(serial, built); // the very index, kept
        }
    }
    EXPECT_GT(changed, 200);
}

// The index is let go of, not kept, once it may no longer stand for the
// cells: one of them was moved, is not the page's, or the page lost cells.
TEST_F(NeighbourSearch, AKeptIndexGoesWhenItNoLongerStandsForTheCells)
{
    // Three ways the cells stop matching the index: B's left moves from 50 to 75, a cell belongs
    // to no page, or C is deleted and A is handed in as the changed cell.
    const std::vector<std::pair<const char*, std::function<const webcell*(WebCells&)>>> changes = {
        {"a cell's box moved", [](WebCells& cells) {
             webcell& c = *cells.Item(QStringLiteral("B"));
             c.divleft = QStringLiteral("75");
             return &c;
         }},
        {"a cell of another page", [](WebCells&) {
             // Static, so the pointer stays valid after the lambda returns.
             static webcell stranger;
             return &stranger;
         }},
        {"a cell cut from the page", [](WebCells& cells) {
             cells.Delete(QStringLiteral("C"));
             return cells.Item(QStringLiteral("A")).get();
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ResetCellGlobals();
        WebCells& cells = *gWebCells;
        const auto label = AddWebCell(cells, QStringLiteral("A"), 10, 10);
        AddWebCell(cells, QStringLiteral("B"), 50, 10, {}, QStringLiteral("B"));
        AddWebCell(cells, QStringLiteral("C"), 90, 10);
        std::uint64_t built = 0;
        {
            WebCellIndexScope scope(cells);
            built = ActiveWebCellIndex(cells)->serial();
        }
        const webcell* readAgain = change(cells);
        // The index is not kept, so the next scope builds one with another serial, and its answer
        // must still match the walk.
        EXPECT_FALSE(KeepLastWebCellIndexFor(cells, {readAgain}));
        WebCellIndexScope scope(cells);
        EXPECT_NE(ActiveWebCellIndex(cells)->serial(), built);
        EXPECT_EQ(FindClosestNeighbor(cells, label, relation::DIFFERENTSTYLE, direction::EAST),
                  FindClosestNeighborByWalk(cells, *label, relation::DIFFERENTSTYLE, direction::EAST));
    }
}

} // namespace
} // namespace ff
