/*
 * Storage for the page road's two shared strings, and their reset.
 */
#include "layouts/page_road_globals.h"

namespace ff {

QString gCurrentLayoutFile;
QString gPageBreak;

void ResetPageRoadGlobals()
{
    gCurrentLayoutFile.clear();
    gPageBreak.clear();
}

} // namespace ff
