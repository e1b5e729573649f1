#include "mining/web_cell_index.h"

#include "common/prefetch.h"
#include "common/number_text.h"
#include "common/shown_text.h"
#include "common/text_utils.h"
#include "mining/match_rules.h"
#include "mining/open_table.h"
#include "mining/web_cell_geometry.h"

#include <QStringView>

#include <algorithm>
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

std::shared_ptr<webcell> CellAt(const WebCells& cells, int position)
{
    if (cells.Count() < position || position < 1)
        return nullptr;
    return cells.itemnumber(position);
}

// Whether a text is its own normal form (trimmed and upper case), as the ids
// and indexes the page walk writes are.
bool IsNormalForm(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u > 127 || (u >= u'a' && u <= u'z'))
            return false;
    }
    return true;
}

// The fields of a cell the index reads.
void PrefetchFields(const webcell& c)
{
    for (const void* field : {static_cast<const void*>(&c.sharedLook()),
                              static_cast<const void*>(&c.Data), static_cast<const void*>(&c.Index),
                              static_cast<const void*>(&c.divleft), static_cast<const void*>(&c.divwidth)})
        Prefetch(field);
}

// The texts they hold that few cells share.
void PrefetchTexts(const webcell& c)
{
    PrefetchText(c.Data);
}

} // namespace

QString UpperTrimmed(const QString& text)
{
    // Ids and indexes are mostly upper case already: share the text then.
    return IsNormalForm(text) ? text : UTrim(text);
}

// A text's normal form, read in place when the text is one already; a
// number field's, written into the form itself when it holds its number.
class NormalForm {
public:
    explicit NormalForm(const QString& text) : view_(text)
    {
        if (!IsNormalForm(text)) {
            owned_ = UTrim(text);
            view_ = owned_;
        }
    }
    explicit NormalForm(const BoxText& field)
    {
        if (field.holdsWhole()) {
            view_ = QStringView(digits_, WriteDecimal(field.number(), digits_));
        } else {
            owned_ = UpperTrimmed(field.text());
            view_ = owned_;
        }
    }
    NormalForm(const NormalForm&) = delete;
    NormalForm& operator=(const NormalForm&) = delete;
    QStringView view() const { return view_; }

private:
    QString owned_;
    char16_t digits_[20];
    QStringView view_;
};

namespace {

// How the tables of first cells read their fields.
NormalForm IdForm(const webcell& c) { return NormalForm(c.id); }
NormalForm UniqueIdForm(const webcell& c) { return NormalForm(c.uniqueid); }
NormalForm IndexForm(const webcell& c) { return NormalForm(c.Index); }

std::uint32_t KeyHash(QStringView normalForm)
{
    return static_cast<std::uint32_t>(qHash(normalForm, 0));
}

} // namespace

bool WebCellStyleNumbers::Key::operator==(const Key& o) const
{
    return bold == o.bold && face == o.face && size == o.size && bg == o.bg && fg == o.fg;
}

size_t qHash(const WebCellStyleNumbers::Key& key, size_t seed)
{
    return qHashMulti(seed, key.face, key.size, key.bold, key.bg, key.fg);
}

WebCellStyleNumbers::Key WebCellStyleNumbers::KeyOf(const webcell& cell)
{
    return {cell.FontFace(), cell.FontSize(), cell.Bold, cell.OriginalBgColor(), cell.OriginalFgColor()};
}

bool WebCellStyleNumbers::Sample::styleOf(const webcell& cell) const
{
    // As SameWebCellStyle compares two cells.
    if (look == cell.sharedLook())
        return key.bold == cell.Bold;
    return key.face == cell.FontFace() && key.size == cell.FontSize() && key.bold == cell.Bold
        && key.bg == cell.OriginalBgColor() && key.fg == cell.OriginalFgColor();
}

std::int32_t WebCellStyleNumbers::find(const webcell& cell) const
{
    for (const std::int32_t number : recent_) {
        if (number >= 0 && samples_[static_cast<std::size_t>(number)].styleOf(cell))
            return number;
    }
    return numbers_.value(KeyOf(cell), -1);
}

std::int32_t WebCellStyleNumbers::numberOf(const webcell& cell)
{
    std::int32_t number = find(cell);
    if (number < 0) {
        number = static_cast<std::int32_t>(samples_.size());
        Key key = KeyOf(cell);
        samples_.push_back({cell.sharedLook(), key});
        numbers_.insert(std::move(key), number);
    }
    for (const std::int32_t held : recent_) {
        if (held == number)
            return number;
    }
    recent_[nextRecent_] = number;
    nextRecent_ = (nextRecent_ + 1) % kRecent;
    return number;
}

WebCellIndex::WebCellIndex(const WebCells& cells)
    : collection_(&cells), count_(cells.Count()), changes_(cells.changeCount()), firstCell_(CellAt(cells, 1)),
      lastCell_(CellAt(cells, cells.Count()))
{
    static std::uint64_t serials = 0;
    serial_ = ++serials;
    cells_.reserve(static_cast<std::size_t>(count_));
    std::vector<NeighbourBox> boxes;
    boxes.reserve(static_cast<std::size_t>(count_));
    textFacts_.reserve(static_cast<std::size_t>(count_));
    for (const auto& cell : cells)
        cells_.push_back(cell.get());
    // A large page's cells and texts are past the caches, and each cell's
    // facts sit in several of its fields and in its texts: they are fetched
    // a few cells ahead, the fields first and then the texts they point to.
    constexpr std::size_t kFieldsAhead = 16, kTextsAhead = 8;
    const std::size_t n = cells_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFieldsAhead < n)
            PrefetchFields(*cells_[i + kFieldsAhead]);
        if (i + kTextsAhead < n)
            PrefetchTexts(*cells_[i + kTextsAhead]);
        const webcell& c = *cells_[i];
        boxes.push_back({WebCellCentreX(c), WebCellCentreY(c), styles_.numberOf(c), 0});
        if (indexesArePositions_ && !(c.Index.holdsWhole() && c.Index.number() == static_cast<std::int64_t>(i) + 1)) {
            // Numbered otherwise: the Indexes are read for their numbers and
            // hashed for their table, those passed over too.
            indexesArePositions_ = false;
            indexNumbers_.reserve(n);
            byIndex_.hashes.reserve(n);
            for (std::size_t j = 0; j < i; ++j) {
                indexNumbers_.push_back(static_cast<std::int64_t>(j) + 1);
                byIndex_.hashes.push_back(KeyHash(IndexForm(*cells_[j]).view()));
            }
        }
        if (!indexesArePositions_) {
            indexNumbers_.push_back(IndexNumber(c.Index).value_or(kNoIndexNumber));
            byIndex_.hashes.push_back(KeyHash(IndexForm(c).view()));
        }
        // As labels are compared: on one line (see OneLineText).
        const QString oneLine = OneLineText(c.Data);
        const QStringView text = TrimmedOfBlanks(oneLine);
        textFacts_.push_back({HashPageText(text), static_cast<std::int32_t>(text.size())});
    }
    index_ = NeighbourIndex(std::move(boxes));
}

bool WebCellIndex::isCurrentFor(const WebCells& cells) const
{
    return collection_ == &cells && count_ == cells.Count() && changes_ == cells.changeCount()
        && firstCell_ == CellAt(cells, 1) && lastCell_ == CellAt(cells, cells.Count());
}

int WebCellIndex::positionOf(const webcell& cell) const
{
    // A walked cell's Index is its position from 1.
    const std::int64_t n = IndexNumber(cell.Index).value_or(0);
    if (n >= 1 && n <= static_cast<std::int64_t>(cells_.size()) && cells_[static_cast<std::size_t>(n - 1)] == &cell)
        return static_cast<int>(n - 1);
    const auto found = std::find(cells_.begin(), cells_.end(), &cell);
    return found == cells_.end() ? -1 : static_cast<int>(found - cells_.begin());
}

bool WebCellIndex::looksReadAgain(const std::vector<const webcell*>& cells)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> styles; // position, style number
    styles.reserve(cells.size());
    for (const webcell* cell : cells) {
        const int position = positionOf(*cell);
        if (position < 0)
            return false;
        const NeighbourBox& box = index_.box(position);
        if (box.x != WebCellCentreX(*cell) || box.y != WebCellCentreY(*cell))
            return false;
        styles.emplace_back(position, styles_.numberOf(*cell));
    }
    index_.restyle(styles);
    return true;
}

const QList<std::shared_ptr<webcell>>& WebCellIndex::cells() const
{
    if (!sharedMade_) {
        shared_ = collection_->NewEnum();
        sharedMade_ = true;
    }
    return shared_;
}

std::shared_ptr<webcell> WebCellIndex::closest(const webcell& label, std::int32_t relation,
                                               std::int32_t direction) const
{
    // A label outside the collection gets a style number no cell has unless
    // its style is one the page holds.
    const NeighbourBox box{WebCellCentreX(label), WebCellCentreY(label), styles_.find(label), 0};
    const int position = index_.closest(box, relation, direction, [&](std::int32_t p) {
        return cellAt(p).id == label.id;
    });
    return position < 0 ? nullptr : sharedCellAt(position);
}

std::shared_ptr<webcell> WebCellIndex::firstById(const QString& key) const
{
    return first(byId_, IdForm, key);
}

std::shared_ptr<webcell> WebCellIndex::firstByIndex(const QString& key) const
{
    return indexesArePositions_ ? atPositionNumber(key) : first(byIndex_, IndexForm, key);
}

std::vector<std::int32_t> WebCellIndex::positionsNumbered(std::int64_t number) const
{
    std::vector<std::int32_t> positions;
    if (indexesArePositions_) {
        if (number >= 1 && number <= static_cast<std::int64_t>(cells_.size()))
            positions.push_back(static_cast<std::int32_t>(number - 1));
        return positions;
    }
    for (std::size_t i = 0; i < indexNumbers_.size(); ++i)
        if (indexNumbers_[i] == number)
            positions.push_back(static_cast<std::int32_t>(i));
    return positions;
}

std::shared_ptr<webcell> WebCellIndex::atPositionNumber(QStringView key) const
{
    // The Indexes read as their numbers' decimals: a key equals one when it
    // is such a decimal, without sign or leading zeros, of a position.
    if (key.isEmpty() || key.size() > 10 || key.front() == u'0')
        return nullptr;
    std::int64_t number = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return nullptr;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number <= static_cast<std::int64_t>(cells_.size()) ? sharedCellAt(static_cast<int>(number - 1)) : nullptr;
}

std::shared_ptr<webcell> WebCellIndex::firstByUniqueId(const QString& key) const
{
    return first(byUniqueId_, UniqueIdForm, key);
}

void WebCellIndex::build(FirstTable& table, Field field) const
{
    if (table.hashes.size() != cells_.size()) {
        table.hashes.clear();
        table.hashes.reserve(cells_.size());
        for (const webcell* cell : cells_)
            table.hashes.push_back(KeyHash(field(*cell).view()));
    }
    table.built = true;
    const int n = static_cast<int>(cells_.size());
    table.entries.assign(OpenTableSize(n), 0);
    const std::size_t mask = table.entries.size() - 1;
    for (int p = 0; p < n; ++p) {
        const std::uint32_t h = table.hashes[static_cast<std::size_t>(p)];
        // Linear probing in page order: the first cell of a value takes the
        // slot and later cells of the same value are left out. Texts are
        // read only when hashes meet.
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const std::int32_t held = table.entries[s] - 1;
            if (held < 0) {
                table.entries[s] = p + 1;
                break;
            }
            if (table.hashes[static_cast<std::size_t>(held)] == h
                && field(cellAt(held)).view() == field(cellAt(p)).view())
                break;
        }
    }
}

std::shared_ptr<webcell> WebCellIndex::first(FirstTable& table, Field field, const QString& key) const
{
    if (cells_.empty())
        return nullptr;
    if (!table.built)
        build(table, field);
    const std::uint32_t h = KeyHash(key);
    const std::size_t mask = table.entries.size() - 1;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
        const std::int32_t held = table.entries[s] - 1;
        if (held < 0)
            return nullptr;
        if (table.hashes[static_cast<std::size_t>(held)] == h && field(cellAt(held)).view() == key)
            return sharedCellAt(held);
    }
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

void DropLastWebCellIndex() { LastIndex().reset(); }

bool KeepLastWebCellIndexFor(const WebCells& cells, const std::vector<const webcell*>& lookReadAgain)
{
    std::unique_ptr<WebCellIndex>& last = LastIndex();
    if (last && last->isCurrentFor(cells) && last->looksReadAgain(lookReadAgain))
        return true;
    last.reset();
    return false;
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
