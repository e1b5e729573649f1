#include "mining/web_cell_index.h"

#include "common/text_utils.h"
#include "mining/web_cell_geometry.h"

#include <vector>

namespace ff {

namespace {

struct OpenScope {
    const WebCells* cells;
    std::unique_ptr<WebCellIndex> index;
};

std::vector<OpenScope>& OpenScopes()
{
    static std::vector<OpenScope> scopes;
    return scopes;
}

const webcell* CellAt(const WebCells& cells, int position)
{
    if (cells.Count() < position || position < 1)
        return nullptr;
    return cells.itemnumber(position).get();
}

// Files the key under the value unless it is filed already; the value filed.
template <class K, class V>
V FileFirst(QHash<K, V>& map, const K& key, V value)
{
    auto it = map.constFind(key);
    if (it != map.constEnd())
        return it.value();
    map.insert(key, value);
    return value;
}

} // namespace

QString UpperTrimmed(const QString& text)
{
    // Ids and indexes are mostly upper case already: share the text then.
    bool plain = true;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c.isLower() || c.unicode() > 127) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    return UTrim(text);
}

bool WebCellStyle::operator==(const WebCellStyle& o) const
{
    return bold == o.bold && face == o.face && size == o.size && bg == o.bg && fg == o.fg;
}

size_t qHash(const WebCellStyle& s, size_t seed)
{
    return qHashMulti(seed, s.face, s.size, s.bold, s.bg, s.fg);
}

WebCellStyle StyleOf(const webcell& cell)
{
    return {cell.FontFace, cell.FontSize, cell.Bold, cell.OriginalBgColor, cell.OriginalFgColor};
}

WebCellIndex::WebCellIndex(const WebCells& cells)
    : collection_(&cells), count_(cells.Count()), firstCell_(CellAt(cells, 1)),
      lastCell_(CellAt(cells, cells.Count()))
{
    cells_ = cells.NewEnum();

    std::vector<NeighbourBox> boxes;
    boxes.reserve(static_cast<std::size_t>(cells_.size()));
    for (int i = 0; i < cells_.size(); ++i) {
        const webcell& c = *cells_[i];
        const std::int32_t style =
            FileFirst(styleNumbers_, StyleOf(c), static_cast<std::int32_t>(styleNumbers_.size()));
        boxes.push_back({WebCellCentreX(c), WebCellCentreY(c), style, 0});
    }
    index_ = NeighbourIndex(std::move(boxes));
}

bool WebCellIndex::isCurrentFor(const WebCells& cells) const
{
    return collection_ == &cells && count_ == cells.Count() && firstCell_ == CellAt(cells, 1)
        && lastCell_ == CellAt(cells, cells.Count());
}

NeighbourBox WebCellIndex::boxOf(const webcell& cell) const
{
    // A label outside the collection gets numbers no cell has, unless its id
    // or style text is one the page holds.
    return {WebCellCentreX(cell), WebCellCentreY(cell), styleNumbers_.value(StyleOf(cell), -1), 0};
}

std::shared_ptr<webcell> WebCellIndex::closest(const webcell& label, std::int32_t relation,
                                               std::int32_t direction) const
{
    const int position = index_.closest(boxOf(label), relation, direction, [&](std::int32_t p) {
        return cells_[p]->id == label.id;
    });
    return position < 0 ? nullptr : cells_[position];
}

std::shared_ptr<webcell> WebCellIndex::firstById(const QString& key) const
{
    return first(byId_, &webcell::id, key);
}

std::shared_ptr<webcell> WebCellIndex::firstByIndex(const QString& key) const
{
    return first(byIndex_, &webcell::Index, key);
}

std::shared_ptr<webcell> WebCellIndex::firstByUniqueId(const QString& key) const
{
    return first(byUniqueId_, &webcell::uniqueid, key);
}

std::shared_ptr<webcell> WebCellIndex::first(QHash<QString, int>& map, Field field, const QString& key) const
{
    if (map.isEmpty() && !cells_.isEmpty()) {
        map.reserve(cells_.size());
        for (int i = 0; i < cells_.size(); ++i)
            FileFirst(map, UpperTrimmed((*cells_[i]).*field), i);
    }
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : cells_[it.value()];
}

namespace {

// The index of the last scope, kept for the next one over the same,
// unchanged collection (a re-capture runs the pass twice over one page).
std::unique_ptr<WebCellIndex>& LastIndex()
{
    static std::unique_ptr<WebCellIndex> last;
    return last;
}

} // namespace

WebCellIndexScope::WebCellIndexScope(const WebCells& cells) : cells_(&cells)
{
    std::unique_ptr<WebCellIndex>& last = LastIndex();
    std::unique_ptr<WebCellIndex> index =
        last && last->isCurrentFor(cells) ? std::move(last) : std::make_unique<WebCellIndex>(cells);
    last.reset();
    OpenScopes().push_back({&cells, std::move(index)});
}

WebCellIndexScope::~WebCellIndexScope()
{
    auto& scopes = OpenScopes();
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        if (it->cells == cells_) {
            LastIndex() = std::move(it->index);
            scopes.erase(std::next(it).base());
            break;
        }
    }
}

const WebCellIndex* ActiveWebCellIndex(const WebCells& cells)
{
    auto& scopes = OpenScopes();
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        if (it->cells != &cells)
            continue;
        if (!it->index->isCurrentFor(cells))
            it->index = std::make_unique<WebCellIndex>(cells);
        return it->index.get();
    }
    return nullptr;
}

} // namespace ff
