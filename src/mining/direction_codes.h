#pragma once
// Where a target's value lies relative to its label, and how its text style
// must relate to the label's. Cells store both as 16-bit codes; layouts keep
// them, so the numbers never change.

#include <cstdint>

namespace ff {

namespace direction {
inline constexpr std::int16_t EAST = 0;
inline constexpr std::int16_t SOUTH = 1;
inline constexpr std::int16_t WEST = 2;
inline constexpr std::int16_t NORTH = 3;
inline constexpr std::int16_t DEFAULT = 4;  // searched like EAST; a miss is retried SOUTH
inline constexpr std::int16_t SAMECELL = 5; // the label's own cell
inline constexpr std::int16_t INDEX = 6;    // the next web cell in page order
// Words only: a search with any of these looks in every direction.
inline constexpr std::int16_t NOTFOUND = 7;
inline constexpr std::int16_t CHILD = 8;
inline constexpr std::int16_t CHILDREN = 9;
inline constexpr std::int16_t GRANDCHILD = 10;
inline constexpr std::int16_t GRANDCHILDREN = 11;
inline constexpr std::int16_t GREATGRANDCHILD = 12;
inline constexpr std::int16_t GREATGRANDCHILDREN = 13;
inline constexpr std::int16_t SIBLING = 14;
inline constexpr std::int16_t SIBLINGS = 15;
} // namespace direction

namespace relation {
inline constexpr std::int16_t DIFFERENTSTYLE = 0;
inline constexpr std::int16_t SAMESTYLE = 1;
inline constexpr std::int16_t ANYSTYLE = 2;
} // namespace relation

// The global default direction a new placeholder target takes; the main
// window sets INDEX at start-up, the prompt dialog the compass direction the
// user clicks last.
extern std::int32_t gDefaultDirection;

} // namespace ff
