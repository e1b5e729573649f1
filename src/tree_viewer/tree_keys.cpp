/*
 * Maps a group or definition number to its fixed key text from a table of fourteen entries, giving
 * the empty text outside that range. It also turns a direction code into its word.
 */
#include "tree_viewer/tree_keys.h"

#include "mining/web_cell_geometry.h"

#include <array>

namespace ff {

QString TreeKey(int whichkey)
{
    static const std::array<const char*, 14> keys = {
        "WEBCELL GROUP",        "WEBCELL DEFINITION",       "PROMPT PROFILE GROUP",
        "PROMPT PROFILE DEFINITION", "DATA PROFILE GROUP",  "DATA PROFILE DEFINITION",
        "PROMPT CELL GROUP",    "PROMPT CELL DEFINITION",   "DATA CELL GROUP",
        "DATA CELL DEFINITION", "APPRAISAL CELL GROUP",     "APPRAISAL CELL DEFINITION",
        "RULE GROUP",           "RULE DEFINITION"};
    // Any number out of range, negatives included, gives the empty text instead of reading past
    // the table.
    if (whichkey < 0 || whichkey >= int(keys.size()))
        return QString();
    return QString::fromLatin1(keys[std::size_t(whichkey)]);
}

QString DirectionWord(int code) { return Direction2Name(code).toString(); }

} // namespace ff
