#pragma once
// The nearest-neighbour question of the page geometry over plain boxes.
//
// A value cell is "the nearest cell on the wanted side of the label that
// passes the style test, among those not farther than the first cell in page
// order that lies on that side"; of equally near cells the later one wins.
// ScanClosest answers it the direct way, by walking every box in page order
// (it is the reference the index must agree with, and the road for one-off
// questions). NeighbourIndex answers it from boxes sorted by row and column,
// in logarithmic time for a page laid out in rows, so binding every target
// of a page no longer walks the page once per target.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ff {

// One box as the search sees it: its reference point, and numbers that stand
// for its element id and its text style (equal numbers, equal texts).
struct NeighbourBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t style = 0;
    std::int32_t id = 0;
};

// Distance of two reference points as the geometry defines it: each square
// rounded to single precision, the sum in double, the root in single.
inline float NeighbourDistance(std::int64_t dx, std::int64_t dy)
{
    const float sx = static_cast<float>(static_cast<double>(dx) * static_cast<double>(dx));
    const float sy = static_cast<float>(static_cast<double>(dy) * static_cast<double>(dy));
    return static_cast<float>(std::sqrt(static_cast<double>(sx) + static_cast<double>(sy)));
}

// Which candidates a direction keeps: 0 and 4 the same row, not to the left;
// 1 the same column, not above; 2 the same row, not to the right; 3 the same
// column, not below; any other code every box (the caller handles the codes
// that are not geometric, SAMECELL and INDEX).
enum class NeighbourSide { East, South, West, North, Any };
NeighbourSide SideOfDirection(std::int32_t direction);

// The walk in page order. pointOf(i) gives candidate i's reference point as a
// pair, sameId(i) whether its id equals the label's, sameStyle(i) whether it
// has the label's text style. Returns the chosen position or -1.
template <class PointOf, class SameId, class SameStyle>
int ScanClosest(int count, std::int64_t x0, std::int64_t y0, std::int32_t relation,
                std::int32_t direction, PointOf&& pointOf, SameId&& sameId, SameStyle&& sameStyle)
{
    const NeighbourSide side = SideOfDirection(direction);
    float best = 0;
    int result = -1;
    for (int i = 0; i < count; ++i) {
        const auto [cx, cy] = pointOf(i);
        const std::int64_t x = cx;
        const std::int64_t y = cy;
        switch (side) {
        case NeighbourSide::East:
            if (sameId(i) || y < y0 || x < x0 || y > y0) continue;
            break;
        case NeighbourSide::South:
            if (sameId(i) || y < y0 || x < x0 || x > x0) continue;
            break;
        case NeighbourSide::West:
            if (sameId(i) || y < y0 || x > x0 || y > y0) continue;
            break;
        case NeighbourSide::North:
            if (sameId(i) || x < x0 || x > x0 || y > y0) continue;
            break;
        case NeighbourSide::Any:
            break;
        }
        const float d = NeighbourDistance(x - x0, y - y0);
        if (d == 0) continue;   // the label's own box and every text of it
        if (best == 0) best = d; // the first candidate on the side bounds the search
        if (d > best) continue;
        bool accept = false;
        switch (relation) {
        case 0: accept = !sameStyle(i); break;
        case 1: accept = sameStyle(i); break;
        case 2: accept = true; break;
        default: break;
        }
        if (accept) {
            best = d;
            result = i;
        }
    }
    return result;
}

// ScanClosest over plain boxes.
int ScanClosestBox(const std::vector<NeighbourBox>& boxes, const NeighbourBox& label,
                   std::int32_t relation, std::int32_t direction);

class NeighbourIndex {
public:
    NeighbourIndex() = default;
    explicit NeighbourIndex(std::vector<NeighbourBox> boxes);

    int size() const { return static_cast<int>(boxes_.size()); }
    const NeighbourBox& box(int position) const { return boxes_[static_cast<std::size_t>(position)]; }

    // Gives boxes new style numbers (position, style): the answers become
    // those of an index built over the boxes so restyled.
    void restyle(const std::vector<std::pair<std::int32_t, std::int32_t>>& styles);

    // The same answer as ScanClosestBox over the boxes given at construction.
    int closest(const NeighbourBox& label, std::int32_t relation, std::int32_t direction) const;
    // The same, with the id test made by the caller: sameId(position) tells
    // whether that box has the label's id (the boxes' id numbers are unused).
    using SameId = std::function<bool(std::int32_t position)>;
    int closest(const NeighbourBox& label, std::int32_t relation, std::int32_t direction,
                const SameId& sameId) const;

private:
    // Boxes of one row (or column), sorted along it, line after line.
    struct LineSet {
        std::vector<std::int32_t> coord; // position along the line
        std::vector<std::int32_t> pos;   // page-order position of the box
        std::vector<std::int32_t> style;
        std::vector<std::int32_t> nextOtherStyle; // next entry of another style (end if none)
        std::vector<std::int32_t> prevOtherStyle; // previous one (-1 if none)
        std::vector<std::int32_t> minPosFrom;     // entry of least pos in [i, line end)
        std::vector<std::int32_t> minPosUpTo;     // entry of least pos in [line begin, i]
        // The lines in the set's order, found by binary search on their keys
        // (LineKey): a hash of lines held a heap node for each, as much as
        // the entries of a line of two boxes. A line ends where the next
        // begins; lineBegins ends with the set's end.
        std::vector<std::uint64_t> lineKeys;
        std::vector<std::int32_t> lineBegins;
        // The entries [begin, end) of the line of a key; begin == end when
        // the set has no such line.
        std::pair<std::int32_t, std::int32_t> line(std::uint64_t key) const;
    };
    static LineSet buildLines(const std::vector<NeighbourBox>& boxes, bool rows, bool byStyle);
    // The runs of one style on the line [begin, end) of the set, from its
    // entries' styles.
    static void linkStyleRuns(LineSet& set, std::int32_t begin, std::int32_t end);
    // The line sets and the x order are made on first use: a pass that only
    // looks east never sorts by column.
    const LineSet& lineSet(bool rows, bool byStyle) const;
    void ensureByX() const;
    int closestOnLine(const NeighbourBox& label, std::int32_t relation, bool rows, bool forward,
                      const SameId& sameId) const;
    int closestAnywhere(const NeighbourBox& label, std::int32_t relation) const;

    std::vector<NeighbourBox> boxes_;
    // Rows, rows by style, columns, columns by style.
    mutable std::unique_ptr<LineSet> lineSets_[4];
    // Every box sorted by (x, y, pos), with the ranges of equal x.
    mutable bool byXBuilt_ = false;
    mutable std::vector<std::int32_t> byX_;
    mutable std::vector<std::pair<std::int32_t, std::int32_t>> xGroups_; // [begin, end) into byX_
    int firstOffLabel0_ = -1; // first position whose point differs from box 0's
};

} // namespace ff
