/*
 * Holds the two prompt chooser hooks, empty until start-up or tests fill them.
 */
#include "editors/prompt_choosers.h"

namespace ff {

PromptChooser gPickPrompt;
PromptChooser gPickTwoPrompts;

} // namespace ff
