#pragma once
// Sizing of the open-addressed tables of positions the page-wide look-ups
// use (linear probing over a power-of-two array, at most half full).

#include <QtGlobal>
#include <cstddef>

namespace ff {

// Slots for a table of `count` entries: a power of two, at least twice the
// count, so probes stay short.
inline std::size_t OpenTableSize(qsizetype count)
{
    std::size_t size = 16;
    while (size < static_cast<std::size_t>(count) * 2)
        size *= 2;
    return size;
}

} // namespace ff
