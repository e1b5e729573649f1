// The tab strip of the two target sides, "Appraisal" and "Databook".

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "common/text_utils.h"
#include "editors/prompt_editor_host.h"
#include "editors/rule_sync.h"

namespace ff {

void PromptEditorSession::TabTarget_Click(int previousTab)
{
    if (previousTab == kAppraisalTab) {
        // The field map follows the form type, which may have been settled
        // only now; the grid itself is left as it is.
        if (ResolveFormType(UTrim(CurrentPromptEditorHost().formType())))
            SelectOrvFieldMap(UTrim(txtFormType), SelectedCompType());
    } else {
        // From the Databook side each report cell takes the rules of its own
        // fact's data cell.
        SyncDataRulesToOrvCells(*gPromptCell, gDataCell, gOrvCell);
    }
    DisplayEntirePromptCell(gPromptCell);
}

} // namespace ff
