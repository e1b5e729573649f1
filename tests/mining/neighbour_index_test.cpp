// The index must give exactly the walk's answer, ties and bounds included.
#include "mining/neighbour_index.h"

#include <gtest/gtest.h>

#include <random>

namespace ff {
namespace {

// One question to the neighbour search: the boxes in page order, the label box, a relation and a
// direction code, and the expected position in boxes, or -1 for none.
struct Case {
    const char* what;
    std::vector<NeighbourBox> boxes;
    NeighbourBox label;
    // As the cases use it, relation 0 asks for a style other than the label's, 1 for the same
    // style and 2 for any style; an unknown value such as 5 accepts nothing.
    int relation;
    // In these cases codes 0 to 3 search east, south, west and north, 4 searches like east, and 12
    // and 7 search in every direction.
    int direction;
    int expected;
};

// Styles: 0 the label's, 1 another. Ids: 100 the label's.
const NeighbourBox kLabel{100, 100, 0, 100};

// Worked tie: east of (100, 100), boxes 0 and 2 both sit at distance 40, and box 2, later in page
// order, is the answer; box 1 lies west. In the any-direction case, box 2 shares the label's point
// and is skipped, leaving box 1 at about 14.1, nearer than box 0.
std::vector<Case> Cases()
{
    return {
        {"east: equal distances, the later one wins",
         {{140, 100, 1, 1}, {60, 100, 1, 2}, {140, 100, 1, 3}}, kLabel, 0, 0, 2},
        {"east: one pixel off the row is never a neighbour",
         {{120, 101, 1, 1}, {120, 99, 1, 2}}, kLabel, 2, 0, -1},
        {"south: one pixel off the column is never a neighbour",
         {{101, 130, 1, 1}, {100, 160, 1, 2}}, kLabel, 2, 1, 1},
        {"texts of the label's own box are never neighbours",
         {{100, 100, 1, 1}, {100, 100, 1, 2}}, kLabel, 2, 9, -1},
        {"different style: same-style cell first in page order bounds the search",
         {{130, 100, 0, 1}, {150, 100, 1, 2}}, kLabel, 0, 0, -1},
        {"different style: nearer different cell later in page order is chosen",
         {{150, 100, 0, 1}, {130, 100, 1, 2}}, kLabel, 0, 0, 1},
        {"same style", {{130, 100, 1, 1}, {150, 100, 0, 2}}, kLabel, 1, 2, -1},
        {"west", {{80, 100, 1, 1}, {60, 100, 1, 2}, {120, 100, 1, 3}}, kLabel, 2, 2, 0},
        {"north", {{100, 80, 1, 1}, {100, 120, 1, 2}}, kLabel, 2, 3, 0},
        {"the label's id is skipped on a compass side",
         {{120, 100, 1, 100}, {140, 100, 1, 2}}, kLabel, 2, 0, 1},
        {"any direction takes the nearest point at all",
         {{300, 300, 1, 1}, {110, 90, 1, 2}, {100, 100, 1, 3}}, kLabel, 2, 12, 1},
        {"any direction ignores ids", {{110, 100, 1, 100}}, kLabel, 2, 7, 0},
        {"an unknown relation accepts nothing", {{120, 100, 1, 1}}, kLabel, 5, 0, -1},
        {"default searches like east", {{120, 100, 1, 1}, {80, 100, 1, 2}}, kLabel, 0, 4, 0},
    };
}

TEST(NeighbourIndex, CasesAgreeWithTheWalk)
{
    // Each case goes to the plain scan and to an index built over the same boxes, and both must
    // give the expected position.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ScanClosestBox(c.boxes, c.label, c.relation, c.direction), c.expected);
        NeighbourIndex index(c.boxes);
        EXPECT_EQ(index.closest(c.label, c.relation, c.direction), c.expected);
    }
}

// Random pages on a small grid, so that rows, columns, shared points, equal
// distances and repeated ids and styles all occur often.
TEST(NeighbourIndex, RandomBoxesGiveTheWalksAnswer)
{
    // A fixed seed makes every run alike, so a failure reproduces. Coordinates start at minus a
    // third of the span, so negative points occur, and ids up to count + 5 repeat and may equal a
    // label's.
    std::mt19937 random(20261212);
    int compared = 0;
    for (int page = 0; page < 300; ++page) {
        const int span = 3 + page % 25;
        const int count = 1 + static_cast<int>(random() % 120);
        std::uniform_int_distribution<int> coord(-span / 3, span);
        std::uniform_int_distribution<int> style(0, page % 4);
        std::uniform_int_distribution<int> id(0, count + 5);
        std::vector<NeighbourBox> boxes;
        for (int i = 0; i < count; ++i)
            boxes.push_back({coord(random), coord(random), style(random), id(random)});
        NeighbourIndex index(boxes);
        for (int q = 0; q < 40; ++q) {
            // Odd queries use a box of the page as the label, so its own point and id are present.
            // Even queries use a random box that may match no box on the page.
            NeighbourBox label = q % 2 ? boxes[random() % boxes.size()]
                                       : NeighbourBox{coord(random), coord(random), style(random), id(random)};
            // Codes from -1 to 16 include ones with no direction, and relations from -1 to 3
            // include ones outside 0 to 2.
            for (int direction = -1; direction <= 16; ++direction) {
                if (direction == 5 || direction == 6)
                    continue; // not geometric
                for (int relation = -1; relation <= 3; ++relation) {
                    const int expected = ScanClosestBox(boxes, label, relation, direction);
                    const int got = index.closest(label, relation, direction);
                    ASSERT_EQ(got, expected) << "page " << page << " label (" << label.x << ","
                                             << label.y << ") direction " << direction
                                             << " relation " << relation;
                    ++compared;
                }
            }
        }
    }
    // The loops alone ask 300 × 40 × 16 × 5 = 960,000 questions, so this only checks that they
    // ran.
    EXPECT_GT(compared, 100000);
}

// Boxes given new styles after the index answered (and so made its lines):
// it answers as one built over the restyled boxes.
TEST(NeighbourIndex, RestyledBoxesGiveTheWalksAnswer)
{
    std::mt19937 random(20261214);
    int compared = 0;
    for (int page = 0; page < 120; ++page) {
        const int span = 3 + page % 13;
        const int count = 2 + static_cast<int>(random() % 80);
        std::uniform_int_distribution<int> coord(0, span);
        std::uniform_int_distribution<int> style(0, 1 + page % 3);
        std::vector<NeighbourBox> boxes;
        for (int i = 0; i < count; ++i)
            boxes.push_back({coord(random), coord(random), style(random), i});
        NeighbourIndex index(boxes);
        auto compare = [&] {
            for (int q = 0; q < 12; ++q) {
                const NeighbourBox label = boxes[random() % boxes.size()];
                for (const int direction : {0, 1, 2, 3, 9})
                    for (const int relation : {0, 1, 2}) {
                        ASSERT_EQ(index.closest(label, relation, direction),
                                  ScanClosestBox(boxes, label, relation, direction))
                            << "page " << page << " direction " << direction << " relation " << relation;
                        ++compared;
                    }
            }
        };
        // Some pages restyle before any question: no lines are made yet.
        if (page % 4 != 0)
            compare();
        for (int round = 0; round < 3; ++round) {
            std::vector<std::pair<std::int32_t, std::int32_t>> styles;
            // Each round makes one to six restyles. A position may come up twice, and boxes keeps
            // the later style, which the index must also end with.
            for (int k = static_cast<int>(random() % 6); k >= 0; --k) {
                const auto position = static_cast<std::int32_t>(random() % boxes.size());
                // A style new to the page now and then, and a box restyled twice.
                const std::int32_t now = random() % 5 == 0 ? 10 + round : style(random);
                styles.emplace_back(position, now);
                boxes[static_cast<std::size_t>(position)].style = now;
            }
            // The scan reads the restyled boxes directly, while the index learns of them only
            // through restyle.
            index.restyle(styles);
            compare();
        }
    }
    // Each compare asks 12 × 5 × 3 = 180 questions and each page runs three or four, so at least
    // 64,800 questions are asked.
    EXPECT_GT(compared, 50000);
}

TEST(NeighbourIndex, EmptyPageFindsNothing)
{
    // With no boxes, every direction answers -1.
    NeighbourIndex index{std::vector<NeighbourBox>{}};
    for (int direction : {0, 1, 2, 3, 4, 9})
        EXPECT_EQ(index.closest(kLabel, 2, direction), -1);
}

TEST(NeighbourDistance, IsExactOnARowAndUsesSinglePrecision)
{
    // Exact float equality holds here: a pure row offset gives its own length, and 3 and 4 give
    // exactly 5.
    EXPECT_EQ(NeighbourDistance(40, 0), 40.0f);
    EXPECT_EQ(NeighbourDistance(-3, 4), 5.0f);
    EXPECT_EQ(NeighbourDistance(0, 0), 0.0f);
}

} // namespace
} // namespace ff
