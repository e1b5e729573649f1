#pragma once
// Puts the prompt editors in the program's reach: the page clicks of
// capture mode open frmPromptCellDialog from now on. The program calls it
// once at start-up.

namespace ff {

void InstallPromptEditors();

} // namespace ff
