#pragma once
// Globals of the page road.

#include <QString>

namespace ff {

// The layout file in use: replaced by every site lookup.
extern QString gCurrentLayoutFile;
// The page-break text of the page completed last.
extern QString gPageBreak;

void ResetPageRoadGlobals();

} // namespace ff
