#pragma once
// Field copies shared by the merges: each copies the fields a merge carries
// from one record onto another. None copies Name or DataRulesApplied.

#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/prompt_cell.h"
#include "cells/rule.h"
#include "cells/web_cell.h"

namespace ff {

// Every field of a web cell but Name, DataRulesApplied and found.
void CopyWebCellFields(webcell& to, const webcell& from);
// Every field of a prompt but Name, DataRulesApplied and found (Captured is copied).
void CopyPromptCellFields(PromptCell& to, const PromptCell& from);
// Every field of a data cell but Name and DataRulesApplied.
void CopyDataCellFields(datacell& to, const datacell& from);
// Every field of a report cell but Name and DataRulesApplied.
void CopyOrvCellFields(orvcell& to, const orvcell& from);
// Every field of a rule but Name.
void CopyRuleFields(Rule& to, const Rule& from);
// What a rule does: Description, both parameters, the memo, regexp,
// RegReplace and ruletype (not its name, prompt or target).
void CopyRuleParameters(Rule& to, const Rule& from);

} // namespace ff
