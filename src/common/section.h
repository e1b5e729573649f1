#pragma once
// One piece of a delimited text, as ParseDelimited returns it.

#include "common/cell_name.h"

#include <QString>

namespace ff {

struct Section {
    QString Text;      // the piece
    QString BookEnd;   // the book-end the parse used, tokens expanded
    QString Delimiter; // the delimiter the parse used, tokens expanded
    CellName Name;     // the key, set by Sections::Add
};

} // namespace ff
