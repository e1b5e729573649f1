/*
 * Finds, for a label box, the nearest other box on one side of it or anywhere around it, filtered
 * by whether its style matches the label's, with ties going to the latest page position. Boxes are
 * held in page order. Tables of rows and of columns, each optionally split by style, are built on
 * first use; each is sorted along its line and carries running minima of page position and links
 * past runs of one style. closestOnLine walks those tables away from the label's point, and
 * closestAnywhere scans x-sorted columns outward until no nearer box can remain. restyle changes
 * box styles in place, patching built row and column tables and dropping the style-split ones.
 */
#include "mining/neighbour_index.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace ff {

namespace {

// A signed 32-bit number as an unsigned one of the same order.
std::uint64_t Ordered(std::int32_t v) { return static_cast<std::uint32_t>(v) ^ 0x80000000U; }

// A line's key: its row or column, then its style in the sets kept by style
// (0 in the others), ordered as the entries are sorted, so that the keys of
// a set's lines come in increasing order.
std::uint64_t LineKey(std::int32_t key, std::int32_t style = 0) { return Ordered(key) << 32 | Ordered(style); }

// Relation 0 wants a box of another style than the label, 1 one of the same style, and 2 any
// style; any other relation accepts nothing, which makes the searches answer -1.
bool Accepts(std::int32_t relation, bool sameStyle)
{
    switch (relation) {
    case 0: return !sameStyle;
    case 1: return sameStyle;
    case 2: return true;
    default: return false;
    }
}

} // namespace

// Directions 0 and 4 both look east along the row toward larger x. South and north look along the
// column toward larger and smaller y, and every other direction searches all around the label.
NeighbourSide SideOfDirection(std::int32_t direction)
{
    switch (direction) {
    case 0:
    case 4: return NeighbourSide::East;
    case 1: return NeighbourSide::South;
    case 2: return NeighbourSide::West;
    case 3: return NeighbourSide::North;
    default: return NeighbourSide::Any;
    }
}

// Runs the shared ScanClosest over a plain vector of boxes, handing it the label's point and
// per-index lambdas for a box's point, whether it has the label's id, and whether it has the
// label's style.
int ScanClosestBox(const std::vector<NeighbourBox>& boxes, const NeighbourBox& label,
                   std::int32_t relation, std::int32_t direction)
{
    return ScanClosest(
        static_cast<int>(boxes.size()), label.x, label.y, relation, direction,
        [&](int i) { return std::pair{boxes[i].x, boxes[i].y}; },
        [&](int i) { return boxes[i].id == label.id; },
        [&](int i) { return boxes[i].style == label.style; });
}

// Records the first box in page order whose point differs from box 0's, so closestAnywhere can
// take its starting bound from a box off the label's point when the label sits where box 0 does.
// When every box shares box 0's point, the member keeps its initial value.
NeighbourIndex::NeighbourIndex(std::vector<NeighbourBox> boxes) : boxes_(std::move(boxes))
{
    const auto n = static_cast<std::int32_t>(boxes_.size());
    for (std::int32_t i = 1; i < n; ++i) {
        if (boxes_[static_cast<std::size_t>(i)].x != boxes_[0].x
            || boxes_[static_cast<std::size_t>(i)].y != boxes_[0].y) {
            firstOffLabel0_ = i;
            break;
        }
    }
}

// Binary search over the sorted line keys. lineBegins holds one more entry than lineKeys (n is
// appended last), so j + 1 is valid and the line is the entry range [lineBegins[j],
// lineBegins[j+1]). A missing key gives the empty range {0, 0}.
std::pair<std::int32_t, std::int32_t> NeighbourIndex::LineSet::line(std::uint64_t key) const
{
    const auto found = std::lower_bound(lineKeys.begin(), lineKeys.end(), key);
    if (found == lineKeys.end() || *found != key)
        return {0, 0};
    const auto j = static_cast<std::size_t>(found - lineKeys.begin());
    return {lineBegins[j], lineBegins[j + 1]};
}

// Slot 0 holds rows, 1 rows split by style, 2 columns and 3 columns split by style. The method is
// const but fills the cache on first ask; restyle resets slots 1 and 3 so they are rebuilt here.
const NeighbourIndex::LineSet& NeighbourIndex::lineSet(bool rows, bool byStyle) const
{
    std::unique_ptr<LineSet>& set = lineSets_[(rows ? 0 : 2) + (byStyle ? 1 : 0)];
    if (!set)
        set = std::make_unique<LineSet>(buildLines(boxes_, rows, byStyle));
    return *set;
}

namespace {

// Positions 0..n-1 sorted by the three numbers `first`, `second`, `third`
// gives for each, then by position: the sort keys are packed so that the sort
// moves plain numbers rather than chasing boxes.
template <class Keys>
std::vector<std::int32_t> SortedPositions(std::int32_t n, Keys keys)
{
    // Two 64-bit words compared as one 128-bit key: hi holds a then b, and lo holds c then the
    // position. This makes every key unique, so ties fall back to page order.
    struct Entry {
        std::uint64_t hi, lo;
        bool operator<(const Entry& o) const { return hi != o.hi ? hi < o.hi : lo < o.lo; }
    };
    std::vector<Entry> entries(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const auto [a, b, c] = keys(i);
        // Ordered flips the sign bit so that negative numbers sort below positive ones as
        // unsigned; -1 becomes 0x7fffffff and 0 becomes 0x80000000.
        entries[static_cast<std::size_t>(i)] = {Ordered(a) << 32 | Ordered(b), Ordered(c) << 32 | static_cast<std::uint32_t>(i)};
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    // The position sits in the low 32 bits of lo.
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = static_cast<std::int32_t>(entries[i].lo & 0xffffffffU);
    return order;
}

} // namespace

// Builds, on first call, byX_ (positions sorted by x, then y, then page position) and xGroups_,
// the [begin, end) runs of byX_ that share one x. Within a group y increases, which
// closestAnywhere's binary search relies on.
void NeighbourIndex::ensureByX() const
{
    if (byXBuilt_)
        return;
    byXBuilt_ = true;
    const auto n = static_cast<std::int32_t>(boxes_.size());
    byX_ = SortedPositions(n, [&](std::int32_t i) {
        const NeighbourBox& b = boxes_[static_cast<std::size_t>(i)];
        return std::tuple{b.x, b.y, std::int32_t{0}};
    });
    for (std::int32_t i = 0; i < n;) {
        std::int32_t j = i;
        const std::int32_t x = boxes_[static_cast<std::size_t>(byX_[static_cast<std::size_t>(i)])].x;
        while (j < n && boxes_[static_cast<std::size_t>(byX_[static_cast<std::size_t>(j)])].x == x)
            ++j;
        xGroups_.emplace_back(i, j);
        i = j;
    }
}

// In rows a line is every box of one y, with entries running along x; in columns a line is one x,
// with entries running along y. Entries are sorted by line key, then style when split, then
// coordinate along the line, then page position, and are held as the parallel arrays coord, pos
// (page position) and style.
NeighbourIndex::LineSet NeighbourIndex::buildLines(const std::vector<NeighbourBox>& boxes,
                                                   bool rows, bool byStyle)
{
    const auto n = static_cast<std::int32_t>(boxes.size());
    auto keyOf = [&](const NeighbourBox& b) { return rows ? b.y : b.x; };
    auto coordOf = [&](const NeighbourBox& b) { return rows ? b.x : b.y; };
    const std::vector<std::int32_t> order = SortedPositions(n, [&](std::int32_t i) {
        const NeighbourBox& b = boxes[static_cast<std::size_t>(i)];
        return std::tuple{keyOf(b), byStyle ? b.style : std::int32_t{0}, coordOf(b)};
    });

    LineSet set;
    const auto size = static_cast<std::size_t>(n);
    set.coord.resize(size);
    set.pos.resize(size);
    set.style.resize(size);
    set.nextOtherStyle.resize(size);
    set.prevOtherStyle.resize(size);
    set.minPosFrom.resize(size);
    set.minPosUpTo.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        const NeighbourBox& b = boxes[static_cast<std::size_t>(order[i])];
        set.coord[i] = coordOf(b);
        set.pos[i] = order[i];
        set.style[i] = b.style;
    }
    // The lines are counted first: their table is sized once (a tall page
    // has tens of thousands of rows).
    auto sameLine = [&](const NeighbourBox& a, const NeighbourBox& b) {
        return keyOf(a) == keyOf(b) && (!byStyle || a.style == b.style);
    };
    // An empty box list makes no lines, leaving lineBegins holding only n, which is 0.
    std::size_t lines = size ? 1 : 0;
    for (std::size_t i = 1; i < size; ++i)
        if (!sameLine(boxes[static_cast<std::size_t>(order[i - 1])], boxes[static_cast<std::size_t>(order[i])]))
            ++lines;
    set.lineKeys.reserve(lines);
    set.lineBegins.reserve(lines + 1);
    for (std::int32_t begin = 0; begin < n;) {
        const NeighbourBox& first = boxes[static_cast<std::size_t>(order[static_cast<std::size_t>(begin)])];
        std::int32_t end = begin;
        while (end < n) {
            const NeighbourBox& b = boxes[static_cast<std::size_t>(order[static_cast<std::size_t>(end)])];
            if (!sameLine(first, b))
                break;
            ++end;
        }
        // The style part of the key is 0 in the unsplit sets, and restyle and closestOnLine look
        // those sets up with LineKey(key) for that reason.
        set.lineKeys.push_back(LineKey(keyOf(first), byStyle ? first.style : 0));
        set.lineBegins.push_back(begin);
        // minPosFrom[u] is the entry in [u, end) with the smallest page position, filled from the
        // line's end; minPosUpTo[u] is the one in [begin, u], filled from its start. For positions
        // 5, 2, 7 along a line, minPosFrom gives entries 1, 1, 2 and minPosUpTo gives 0, 1, 1.
        for (std::int32_t i = end - 1; i >= begin; --i) {
            const auto u = static_cast<std::size_t>(i);
            if (i + 1 < end && set.pos[static_cast<std::size_t>(set.minPosFrom[u + 1])] < set.pos[u])
                set.minPosFrom[u] = set.minPosFrom[u + 1];
            else
                set.minPosFrom[u] = i;
        }
        for (std::int32_t i = begin; i < end; ++i) {
            const auto u = static_cast<std::size_t>(i);
            if (i > begin && set.pos[static_cast<std::size_t>(set.minPosUpTo[u - 1])] < set.pos[u])
                set.minPosUpTo[u] = set.minPosUpTo[u - 1];
            else
                set.minPosUpTo[u] = i;
        }
        linkStyleRuns(set, begin, end);
        begin = end;
    }
    set.lineBegins.push_back(n);
    return set;
}

// For each entry, nextOtherStyle is the first entry after its run of one style (end when the run
// reaches the line's end), and prevOtherStyle is the last entry before that run (begin - 1 at the
// line's start). Styles A, A, B over entries 0 to 3 give next 2, 2, 3 and prev -1, -1, 1.
void NeighbourIndex::linkStyleRuns(LineSet& set, std::int32_t begin, std::int32_t end)
{
    for (std::int32_t i = end - 1; i >= begin; --i) {
        const auto u = static_cast<std::size_t>(i);
        if (i + 1 < end && set.style[u + 1] == set.style[u])
            set.nextOtherStyle[u] = set.nextOtherStyle[u + 1];
        else
            set.nextOtherStyle[u] = i + 1; // the next entry, or the line end
    }
    for (std::int32_t i = begin; i < end; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (i > begin && set.style[u - 1] == set.style[u])
            set.prevOtherStyle[u] = set.prevOtherStyle[u - 1];
        else
            set.prevOtherStyle[u] = i - 1;
    }
}

void NeighbourIndex::restyle(const std::vector<std::pair<std::int32_t, std::int32_t>>& styles)
{
    // The line sets made so far: in those of rows and of columns a box keeps
    // its entry and only its line's runs of one style change; in those kept
    // by style it belongs to another line, and they are made again when next
    // asked for.
    std::vector<std::pair<std::int32_t, std::int32_t>> touched[2]; // the lines whose runs change, in rows and columns
    bool any = false;
    for (const auto& [position, style] : styles) {
        NeighbourBox& box = boxes_[static_cast<std::size_t>(position)];
        // An unchanged style touches nothing; a later pair for the same position is compared with
        // the style already written.
        if (box.style == style)
            continue;
        box.style = style;
        any = true;
        for (const bool rows : {true, false}) {
            LineSet* set = lineSets_[rows ? 0 : 2].get();
            if (!set)
                continue;
            // Unsplit sets key lines by y or x with style 0, so the box's line is found without
            // its style. Entry order there ignores style, so only the style array changes.
            const auto [b, e] = set->line(LineKey(rows ? box.y : box.x));
            const std::int32_t along = rows ? box.x : box.y;
            const auto* c = set->coord.data();
            // lower_bound lands on the first entry at the box's coordinate. Several boxes can
            // share that coordinate, hence the step forward to the entry with this page position.
            auto i = static_cast<std::int32_t>(std::lower_bound(c + b, c + e, along) - c);
            while (set->pos[static_cast<std::size_t>(i)] != position)
                ++i; // the box is on its line, among those at its point
            set->style[static_cast<std::size_t>(i)] = style;
            touched[rows ? 0 : 1].emplace_back(b, e);
        }
    }
    if (!any)
        return;
    // Each touched line is relinked once, after every style is written, so its runs reflect all
    // the changes.
    for (const bool rows : {true, false}) {
        auto& lines = touched[rows ? 0 : 1];
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        for (const auto& [b, e] : lines)
            linkStyleRuns(*lineSets_[rows ? 0 : 2], b, e);
    }
    // In the style-split sets the box would have to move to another line, so those sets are
    // dropped and lineSet rebuilds them on next use.
    lineSets_[1].reset();
    lineSets_[3].reset();
}

// The default sameness test treats a box with the label's id as the label itself, which is never
// returned.
int NeighbourIndex::closest(const NeighbourBox& label, std::int32_t relation,
                            std::int32_t direction) const
{
    return closest(label, relation, direction,
                   [&](std::int32_t position) { return boxes_[static_cast<std::size_t>(position)].id == label.id; });
}

// Returns a page position into boxes_, or -1. East and west walk the label's row forward and back
// along x, and south and north walk its column along y. The all-around search does not consult
// sameId and skips boxes at distance 0 from the label instead.
int NeighbourIndex::closest(const NeighbourBox& label, std::int32_t relation, std::int32_t direction,
                            const SameId& sameId) const
{
    if (boxes_.empty())
        return -1;
    switch (SideOfDirection(direction)) {
    case NeighbourSide::East: return closestOnLine(label, relation, true, true, sameId);
    case NeighbourSide::West: return closestOnLine(label, relation, true, false, sameId);
    case NeighbourSide::South: return closestOnLine(label, relation, false, true, sameId);
    case NeighbourSide::North: return closestOnLine(label, relation, false, false, sameId);
    case NeighbourSide::Any: return closestAnywhere(label, relation);
    }
    // Reached only for a side value outside the enumeration.
    return -1;
}

int NeighbourIndex::closestOnLine(const NeighbourBox& label, std::int32_t relation, bool rows,
                                  bool forward, const SameId& sameId) const
{
    // The unsplit line gives the bound even when relation 1 later searches the style-split line.
    const LineSet& full = lineSet(rows, false);
    const std::int32_t key = rows ? label.y : label.x;
    const std::int64_t along0 = rows ? label.x : label.y;
    auto distanceAt = [&](const LineSet& set, std::int32_t i) {
        return NeighbourDistance(set.coord[static_cast<std::size_t>(i)] - along0, 0);
    };

    const auto [b, e] = full.line(LineKey(key));
    // No box shares the label's row or column.
    if (b == e)
        return -1;
    const auto* coordBegin = full.coord.data();
    // Entries strictly past the label along the line: [k, e) forward,
    // [b, k] backward. An entry at the label's own point lies at distance 0.
    std::int32_t k;
    if (forward)
        k = static_cast<std::int32_t>(std::upper_bound(coordBegin + b, coordBegin + e, along0) - coordBegin);
    else
        k = static_cast<std::int32_t>(std::lower_bound(coordBegin + b, coordBegin + e, along0) - coordBegin) - 1;
    // Nothing lies past the label on this side.
    if (forward ? k >= e : k < b)
        return -1;

    // The first candidate in page order bounds the search.
    std::int32_t first = forward ? full.minPosFrom[static_cast<std::size_t>(k)]
                                 : full.minPosUpTo[static_cast<std::size_t>(k)];
    // The running minimum gives only the earliest entry overall. When that entry has the label's
    // id, the range is scanned for the earliest entry with another id.
    if (sameId(full.pos[static_cast<std::size_t>(first)])) {
        first = -1;
        const std::int32_t lo = forward ? k : b;
        const std::int32_t hi = forward ? e : k + 1;
        for (std::int32_t i = lo; i < hi; ++i) {
            const auto u = static_cast<std::size_t>(i);
            if (!sameId(full.pos[u])
                && (first < 0 || full.pos[u] < full.pos[static_cast<std::size_t>(first)]))
                first = i;
        }
        if (first < 0)
            return -1;
    }
    // Any style counts for the bound. With the label at x=10 and entries at x=12 (position 3,
    // style B) and x=15 (position 8, style A), an eastward search for style A takes its bound from
    // x=12, and the box at 15 is returned only if its distance does not exceed that bound.
    const float bound = distanceAt(full, first);

    const LineSet* set = &full;
    std::int32_t lb = b, le = e;
    // Relation 1 searches the label's style-split line, where every entry has the label's style.
    // Relations 0 and 2 search the unsplit line, and relation 0 skips runs of the label's style in
    // the walk below.
    switch (relation) {
    case 0:
    case 2: break;
    case 1: {
        set = &lineSet(rows, true);
        std::tie(lb, le) = set->line(LineKey(key, label.style));
        // No box of the label's style lies on its line.
        if (lb == le)
            return -1;
        break;
    }
    default: return -1;
    }
    const auto* c = set->coord.data();
    std::int32_t i = forward
        ? static_cast<std::int32_t>(std::upper_bound(c + lb, c + le, along0) - c)
        : static_cast<std::int32_t>(std::lower_bound(c + lb, c + le, along0) - c) - 1;
    auto passes = [&](std::int32_t j) {
        const auto u = static_cast<std::size_t>(j);
        return !sameId(set->pos[u]) && Accepts(relation, set->style[u] == label.style);
    };
    // Walk away from the label to the nearest entry that passes; runs of the
    // label's own style are jumped over whole.
    while (forward ? i < le : i >= lb) {
        const auto u = static_cast<std::size_t>(i);
        if (relation == 0 && set->style[u] == label.style)
            i = forward ? set->nextOtherStyle[u] : set->prevOtherStyle[u];
        else if (sameId(set->pos[u]))
            i += forward ? 1 : -1;
        else
            break;
    }
    // Every entry past the label had the label's style or id.
    if (forward ? i >= le : i < lb)
        return -1;
    const float nearest = distanceAt(*set, i);
    if (nearest > bound)
        return -1;
    // Of the entries just as near, the latest in page order wins.
    std::int32_t best = -1;
    // The scan stops at the first entry whose distance differs, and each entry is rechecked with
    // passes. best holds a page position, not an entry index.
    for (std::int32_t j = i; (forward ? j < le : j >= lb) && distanceAt(*set, j) == nearest;
         j += forward ? 1 : -1) {
        if (passes(j) && (best < 0 || set->pos[static_cast<std::size_t>(j)] > best))
            best = set->pos[static_cast<std::size_t>(j)];
    }
    return best;
}

int NeighbourIndex::closestAnywhere(const NeighbourBox& label, std::int32_t relation) const
{
    // When the label stands on box 0's point, box 0 would lie at distance 0, so the bound starts
    // from the first box elsewhere. A negative firstOffLabel0_ means there is none, and the answer
    // is -1.
    const NeighbourBox& zero = boxes_[0];
    const int first = (zero.x != label.x || zero.y != label.y) ? 0 : firstOffLabel0_;
    if (first < 0 || relation < 0 || relation > 2)
        return -1;
    ensureByX();
    const NeighbourBox& f = boxes_[static_cast<std::size_t>(first)];
    // best starts as the distance to that box whatever its style, so nothing farther is ever
    // returned even when that box's style is rejected. result stays -1 until an accepted box at
    // most that far is seen.
    float best = NeighbourDistance(std::int64_t{f.x} - label.x, std::int64_t{f.y} - label.y);
    int result = -1;

    auto consider = [&](std::int32_t position) {
        const NeighbourBox& b = boxes_[static_cast<std::size_t>(position)];
        const float d = NeighbourDistance(std::int64_t{b.x} - label.x, std::int64_t{b.y} - label.y);
        // Points at the label's own place are skipped; at equal distance the larger page position
        // wins.
        if (d == 0 || d > best || !Accepts(relation, b.style == label.style))
            return;
        if (d < best) {
            best = d;
            result = position;
        } else if (position > result) {
            result = position;
        }
    };
    auto yOf = [&](std::int32_t j) { return boxes_[static_cast<std::size_t>(byX_[static_cast<std::size_t>(j)])].y; };
    auto scanGroup = [&](std::pair<std::int32_t, std::int32_t> group) {
        auto [gb, ge] = group;
        std::int32_t lo = gb, hi = ge;
        while (lo < hi) { // first entry with y >= label.y
            const std::int32_t mid = lo + (hi - lo) / 2;
            if (yOf(mid) < label.y) lo = mid + 1; else hi = mid;
        }
        // Walks up and then down the column from label.y, stopping each way once the y offset
        // alone gives a distance above best.
        for (std::int32_t j = lo; j < ge && NeighbourDistance(0, std::int64_t{yOf(j)} - label.y) <= best; ++j)
            consider(byX_[static_cast<std::size_t>(j)]);
        for (std::int32_t j = lo - 1; j >= gb && NeighbourDistance(0, std::int64_t{label.y} - yOf(j)) <= best; --j)
            consider(byX_[static_cast<std::size_t>(j)]);
    };
    auto xOfGroup = [&](std::size_t g) {
        return boxes_[static_cast<std::size_t>(byX_[static_cast<std::size_t>(xGroups_[g].first)])].x;
    };

    // Columns of reference points in order of their distance from the label
    // along x; a column farther along x than the best distance holds nothing
    // nearer.
    std::size_t lo = 0, hi = xGroups_.size();
    // Binary search for the first column at or to the right of label.x; left starts just before
    // it.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (xOfGroup(mid) < label.x) lo = mid + 1; else hi = mid;
    }
    std::ptrdiff_t left = static_cast<std::ptrdiff_t>(lo) - 1;
    std::size_t right = lo;
    constexpr float kFar = std::numeric_limits<float>::infinity();
    for (;;) {
        const float dl = left >= 0 ? NeighbourDistance(std::int64_t{label.x} - xOfGroup(static_cast<std::size_t>(left)), 0) : kFar;
        const float dr = right < xGroups_.size() ? NeighbourDistance(std::int64_t{xOfGroup(right)} - label.x, 0) : kFar;
        if (std::min(dl, dr) > best)
            break;
        // On equal x distance the right column is scanned first. best shrinks as boxes are found,
        // which shortens the later column scans.
        if (dr <= dl)
            scanGroup(xGroups_[right++]);
        else
            scanGroup(xGroups_[static_cast<std::size_t>(left--)]);
    }
    // -1 when no accepted box lies within the bound.
    return result;
}

} // namespace ff
