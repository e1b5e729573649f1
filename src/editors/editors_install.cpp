/*
 * Installs one static dialog runner for good; repeated calls change nothing.
 */
#include "editors/editors_install.h"

#include "editors/frm_prompt_cell_dialog.h"
#include "mining/prompt_dialog.h"

namespace ff {

void InstallPromptEditors()
{
    static PromptCellDialogRunner runner;
    static PromptDialogScope installed(runner);
}

} // namespace ff
