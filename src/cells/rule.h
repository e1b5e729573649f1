#pragma once
// One named step that rewrites a cell's text; the rules engine carries it out.

#include "common/cell_name.h"

#include <QString>

namespace ff {

struct Rule {
    QString PromptCellName; // prompt the rule belongs to
    QString TargetField;    // target field of the owning data or report cell; empty for a prompt's rule
    CellName Name;          // key in its collection
    QString Description;    // the vocabulary name that chooses what the engine does
    QString ruletype;       // "REMOVE", "APPEND", "REPLACE" or "FUNCTION"
    QString regexp;
    QString Parameter1;
    QString Parameter2;
    QString ParameterMemo;  // lines separated by CR LF
    QString RegReplace;
};

} // namespace ff
