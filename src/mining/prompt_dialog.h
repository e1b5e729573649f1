#pragma once
// The prompt definition dialog as the page-click path opens it. The editors
// subsystem installs the real dialog; this is the road to it and what the
// road relies on: the dialog is shown modally for gPromptCell and gWebCell
// (it may read the main window's lblMyWebCellId), and its answer ends in
// gPromptDialogResult: 1 Cancel, 2 Delete (the definition is removed from
// gPromptCells), 3 OK (the prompt is stored into gPromptCells and becomes
// gPromptCell). A window closed by its close box answers 0 and leaves
// gPromptDialogResult as it was. A dialog may store or remove the prompt
// itself before it answers; the road doing it again changes nothing.

#include <cstdint>

namespace ff {

inline constexpr std::int16_t kPromptDialogClosed = 0;
inline constexpr std::int16_t kPromptDialogCancel = 1;
inline constexpr std::int16_t kPromptDialogDelete = 2;
inline constexpr std::int16_t kPromptDialogOk = 3;

extern std::int16_t gPromptDialogResult;

class PromptDefinitionDialog {
public:
    virtual ~PromptDefinitionDialog() = default;
    // Shows the dialog modally for gPromptCell and gWebCell and returns the
    // user's answer (0, 1, 2 or 3). Edits it makes go into gPromptCell.
    virtual std::int16_t exec() = 0;
};

// Installs a dialog while the scope lives.
class PromptDialogScope {
public:
    explicit PromptDialogScope(PromptDefinitionDialog& dialog);
    ~PromptDialogScope();
    PromptDialogScope(const PromptDialogScope&) = delete;
    PromptDialogScope& operator=(const PromptDialogScope&) = delete;

private:
    PromptDefinitionDialog* previous_;
};

// Whether a dialog is installed; false while the question box stands in.
bool PromptDialogInstalled();

// frmPromptCellDialog: runs the installed dialog and carries out its answer.
// Until the editors install theirs, a question box stands in ("Yes" keeps
// the definition, "No" deletes it, "Cancel" leaves it).
void ShowPromptCellDialog();

} // namespace ff
