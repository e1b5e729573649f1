#include "mining/web_cell_index.h"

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
template <class V>
V FileFirst(QHash<QString, V>& map, const QString& key, V value)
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
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b).toUpper();
}

QString WebCellStyleKey(const webcell& cell)
{
    const QChar sep(0x1f);
    return cell.FontFace + sep + cell.FontSize + sep + (cell.Bold ? QLatin1Char('1') : QLatin1Char('0'))
        + sep + cell.OriginalBgColor + sep + cell.OriginalFgColor;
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
        const std::int32_t id = FileFirst(idNumbers_, c.id, static_cast<std::int32_t>(idNumbers_.size()));
        const std::int32_t style =
            FileFirst(styleNumbers_, WebCellStyleKey(c), static_cast<std::int32_t>(styleNumbers_.size()));
        boxes.push_back({WebCellCentreX(c), WebCellCentreY(c), style, id});
        FileFirst(byId_, UpperTrimmed(c.id), i);
        FileFirst(byIndex_, UpperTrimmed(c.Index), i);
        FileFirst(byUniqueId_, UpperTrimmed(c.uniqueid), i);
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
    return {WebCellCentreX(cell), WebCellCentreY(cell), styleNumbers_.value(WebCellStyleKey(cell), -1),
            idNumbers_.value(cell.id, -1)};
}

std::shared_ptr<webcell> WebCellIndex::closest(const webcell& label, std::int32_t relation,
                                               std::int32_t direction) const
{
    const int position = index_.closest(boxOf(label), relation, direction);
    return position < 0 ? nullptr : cells_[position];
}

std::shared_ptr<webcell> WebCellIndex::first(const QHash<QString, int>& map, const QString& key) const
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : cells_[it.value()];
}

WebCellIndexScope::WebCellIndexScope(const WebCells& cells) : cells_(&cells)
{
    OpenScopes().push_back({&cells, std::make_unique<WebCellIndex>(cells)});
}

WebCellIndexScope::~WebCellIndexScope()
{
    auto& scopes = OpenScopes();
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        if (it->cells == cells_) {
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
