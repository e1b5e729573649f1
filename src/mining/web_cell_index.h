#pragma once
// An index over one web-cell collection, for the passes over it.
//
// Binding every target of a page asks the neighbour question and the id and
// page-order lookups once per target; walking the whole page for each is
// quadratic on a large page. A WebCellIndexScope builds a WebCellIndex over
// a collection (reference points, style and id numbers, first cell per id,
// unique id and Index) and, while it lives, the neighbour search and the
// web-cell scans answer from it; their answers are those of the walks.
//
// The index is a snapshot: the geometry, ids and styles of the cells must not
// change while a scope is open (nothing in a matching pass changes them).
// Cells added, removed, renamed or renumbered (the rules that cut the page do
// so) are noticed by the collection's change count, and the index is rebuilt
// on the next question.
//
// The last scope's index is kept for the next scope over the same collection
// unchanged: the two passes of a re-capture share it, and a repeat capture of
// a page shown unchanged, which takes back the cells its last walk made,
// takes back their index too (KeepLastWebCellIndexFor). Between those
// captures the one thing that changes in the cells is the look of those
// whose box the page restyled (the last pass's highlights), read again as a
// walk would read it; the index is told of them and numbers their styles
// anew, so it answers as one built afresh over the cells would.
//
// The index keeps bare pointers to the cells, which the collection holds as
// long as the index is current for it: sharing ten thousand cells would cost
// an atomic count on each, and such counts stall the walks over a large page
// that is no longer in the caches. It holds its first and last cells, so no
// cell made later can take their addresses and pass for them.

#include "cells/web_cells.h"
#include "mining/neighbour_index.h"
#include "mining/page_text_hash.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

class NormalForm; // a cell field's text as ids compare (web_cell_index.cpp)

// Numbers for the text styles of a page's cells (equal numbers, equal
// styles as SameWebCellStyle compares them). Styles come in runs and from a
// handful of kinds, so the last few numbers handed out are tried before the
// hash of the five style texts.
class WebCellStyleNumbers {
public:
    // The cell's style number, a new one for a style not seen yet.
    std::int32_t numberOf(const webcell& cell);
    // The number of the cell's style, or -1 when no cell had that style.
    std::int32_t find(const webcell& cell) const;

private:
    struct Key {
        QString face, size;
        bool bold = false;
        QString bg, fg;
        bool operator==(const Key& other) const;
    };
    friend size_t qHash(const Key& key, size_t seed);
    static Key KeyOf(const webcell& cell);

    // What a style's number stands for: the style itself, not the cell it
    // was first seen in, whose look may be read again. The look is held so
    // that a cell sharing it is known at once.
    struct Sample {
        QExplicitlySharedDataPointer<WebCellLook> look;
        Key key;
        bool styleOf(const webcell& cell) const;
    };

    std::vector<Sample> samples_; // by number
    QHash<Key, std::int32_t> numbers_;
    static constexpr std::size_t kRecent = 4;
    std::int32_t recent_[kRecent] = {-1, -1, -1, -1};
    std::size_t nextRecent_ = 0;
};

class WebCellIndex {
public:
    explicit WebCellIndex(const WebCells& cells);

    // Built over this very collection, and the collection unchanged since.
    bool isCurrentFor(const WebCells& cells) const;

    // The cells' looks were read again (a repeat capture took back the cells
    // of the page's last walk): their style numbers, and the neighbour
    // index's, become those of their looks now. False when a cell is not
    // one of the index's or its box has moved: the index no longer stands
    // for the cells and must go.
    bool looksReadAgain(const std::vector<const webcell*>& cells);

    // A number no other index has had: what was built from this index is
    // current while the index is.
    std::uint64_t serial() const { return serial_; }

    int size() const { return static_cast<int>(cells_.size()); }
    const webcell& cellAt(int position) const { return *cells_[static_cast<std::size_t>(position)]; }
    // The cell at a position from 0, shared (the index must be current).
    std::shared_ptr<webcell> sharedCellAt(int position) const { return collection_->itemnumber(position + 1); }
    // The cells in page order, shared, for walks that may change the
    // collection they walk; made on first use and kept.
    const QList<std::shared_ptr<webcell>>& cells() const;

    // The neighbour search for a geometric direction (not SAMECELL or INDEX).
    std::shared_ptr<webcell> closest(const webcell& label, std::int32_t relation,
                                     std::int32_t direction) const;

    // The first cell, in page order, whose field trimmed and upper-cased
    // equals the key (which the caller has trimmed and upper-cased).
    std::shared_ptr<webcell> firstById(const QString& key) const;
    std::shared_ptr<webcell> firstByIndex(const QString& key) const;
    std::shared_ptr<webcell> firstByUniqueId(const QString& key) const;

    // The positions, in page order, of the cells whose Index the field-number
    // match reads as the number (IndexNumber).
    std::vector<std::int32_t> positionsNumbered(std::int64_t number) const;

    // Each cell's text trimmed of blanks: its length and its hashes as the
    // page-text table compares texts (page_text_hash.h).
    struct TextFacts {
        PageTextHashes hashes;
        std::int32_t length = 0;
    };
    const std::vector<TextFacts>& textFacts() const { return textFacts_; }

private:
    // Reads a field of a cell in its normal form (web_cell_index.cpp).
    using Field = NormalForm (*)(const webcell&);
    // The first position of each distinct normal-form value of one field,
    // in an open-addressed table of positions: no key texts are copied, the
    // cells' own texts are compared when hashes agree. Made on first use: a
    // pass that never asks by unique id does not pay for that table.
    struct FirstTable {
        bool built = false;
        std::vector<std::uint32_t> hashes; // per position (the Index's taken in the constructor)
        std::vector<std::int32_t> entries; // position + 1; 0 is empty
    };
    // Whether every cell's Index is its position from 1, held as that
    // number, as the page walk numbers its cells: then a key or a number
    // finds its cell by the number alone, and neither the table of Indexes
    // nor the cells' numbers are kept.
    bool indexesArePositions_ = true;
    std::shared_ptr<webcell> atPositionNumber(QStringView key) const;
    std::shared_ptr<webcell> first(FirstTable& table, Field field, const QString& key) const;
    void build(FirstTable& table, Field field) const;

    // The cell's position, or -1 when it is none of the index's cells.
    int positionOf(const webcell& cell) const;

    const WebCells* collection_;
    int count_;
    std::uint64_t changes_; // the collection's change count when built
    std::shared_ptr<webcell> firstCell_, lastCell_;
    std::uint64_t serial_;
    std::vector<const webcell*> cells_;
    mutable QList<std::shared_ptr<webcell>> shared_;
    mutable bool sharedMade_ = false;
    WebCellStyleNumbers styles_;
    NeighbourIndex index_;
    mutable FirstTable byId_, byIndex_, byUniqueId_;
    // Read in the one walk over the cells that builds the index: a walk over
    // a large page waits on memory for each text it reads, and reading them
    // side by side lets those waits overlap.
    static constexpr std::int64_t kNoIndexNumber = INT64_MIN;
    std::vector<std::int64_t> indexNumbers_; // IndexNumber or kNoIndexNumber, unless indexesArePositions_
    std::vector<TextFacts> textFacts_;
};

// While a scope lives, searches and scans over its collection use an index.
// Scopes nest; the innermost one for a collection answers.
class WebCellIndexScope {
public:
    explicit WebCellIndexScope(const WebCells& cells);
    ~WebCellIndexScope();
    WebCellIndexScope(const WebCellIndexScope&) = delete;
    WebCellIndexScope& operator=(const WebCellIndexScope&) = delete;

private:
    const WebCells* cells_;
};

// Lets go of the index kept from the last scope (and the cells it holds).
void DropLastWebCellIndex();

// Keeps the index of the last scope for the next scope over `cells`, which
// a repeat capture took back from the walk that made them, when it is
// current for them; `lookReadAgain` are the cells whose look was read again
// since (looksReadAgain). Else lets it go. True when it is kept.
bool KeepLastWebCellIndexFor(const WebCells& cells, const std::vector<const webcell*>& lookReadAgain);

// The index of an open scope over `cells`, rebuilt first when the collection
// changed; nullptr when no scope is open for it.
const WebCellIndex* ActiveWebCellIndex(const WebCells& cells);

// UTrim with a shortcut for texts that are already in normal form (ids and
// indexes as the page walk writes them): how ids, unique ids and indexes
// compare.
QString UpperTrimmed(const QString& text);

} // namespace ff
