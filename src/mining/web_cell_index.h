#pragma once
// An index over one web-cell collection for the duration of a pass.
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
// Cells added or removed (the rules that cut the page do so) are noticed by
// the collection's count and its first and last cells, and the index is
// rebuilt on the next question.

#include "cells/web_cells.h"
#include "mining/neighbour_index.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace ff {

// A text style as the relation test compares it (exact texts).
struct WebCellStyle {
    QString face, size;
    bool bold = false;
    QString bg, fg;
    bool operator==(const WebCellStyle& other) const;
};
size_t qHash(const WebCellStyle& style, size_t seed = 0);
WebCellStyle StyleOf(const webcell& cell);

class WebCellIndex {
public:
    explicit WebCellIndex(const WebCells& cells);

    // Built over this very collection, and the collection unchanged since.
    bool isCurrentFor(const WebCells& cells) const;

    // The neighbour search for a geometric direction (not SAMECELL or INDEX).
    std::shared_ptr<webcell> closest(const webcell& label, std::int32_t relation,
                                     std::int32_t direction) const;

    // The first cell, in page order, whose field trimmed and upper-cased
    // equals the key (which the caller has trimmed and upper-cased).
    std::shared_ptr<webcell> firstById(const QString& key) const;
    std::shared_ptr<webcell> firstByIndex(const QString& key) const;
    std::shared_ptr<webcell> firstByUniqueId(const QString& key) const;

    int size() const { return static_cast<int>(cells_.size()); }

private:
    // The lookup tables are made on first use: a pass that never asks by
    // unique id does not pay for that table.
    using Field = QString webcell::*;
    std::shared_ptr<webcell> first(QHash<QString, int>& map, Field field, const QString& key) const;
    NeighbourBox boxOf(const webcell& cell) const;

    const WebCells* collection_;
    int count_;
    const webcell* firstCell_;
    const webcell* lastCell_;
    QList<std::shared_ptr<webcell>> cells_;
    QHash<WebCellStyle, std::int32_t> styleNumbers_;
    NeighbourIndex index_;
    mutable QHash<QString, int> byId_, byIndex_, byUniqueId_;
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

// The index of an open scope over `cells`, rebuilt first when the collection
// changed; nullptr when no scope is open for it.
const WebCellIndex* ActiveWebCellIndex(const WebCells& cells);

// UTrim with a shortcut for texts that are already in normal form (ids and
// indexes as the page walk writes them): how ids, unique ids and indexes
// compare.
QString UpperTrimmed(const QString& text);

} // namespace ff
