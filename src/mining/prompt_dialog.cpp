/*
 * Runs whichever prompt definition dialog is installed (a yes/no/cancel question box until a scope
 * installs another) and applies its answer to gPromptCells. PromptDialogScope swaps the installed
 * pointer and restores the previous one on destruction, so scopes unwind in reverse order.
 */
#include "mining/prompt_dialog.h"

#include "cells/cell_globals.h"
#include "mining/mining_host.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

std::int16_t gPromptDialogResult = 0;

namespace {

// Yes, No and anything else map to OK, Delete and Cancel, so this box never answers Closed.
class QuestionDialog final : public PromptDefinitionDialog {
public:
    std::int16_t exec() override
    {
        const QString text = QStringLiteral("Keep the prompt definition %1 for \"%2\"?")
                                 .arg(QString(gPromptCell->Name), gWebCell->Data);
        switch (CurrentDialogs().ask(text, QStringLiteral("Prompt definition"), Buttons::YesNoCancel)) {
        case Answer::Yes: return kPromptDialogOk;
        case Answer::No: return kPromptDialogDelete;
        default: return kPromptDialogCancel;
        }
    }
};

QuestionDialog& Fallback()
{
    static QuestionDialog fallback;
    return fallback;
}

PromptDefinitionDialog*& Installed()
{
    // Starts at the fallback; PromptDialogInstalled compares against that address.
    static PromptDefinitionDialog* dialog = &Fallback();
    return dialog;
}

} // namespace

PromptDialogScope::PromptDialogScope(PromptDefinitionDialog& dialog) : previous_(Installed())
{
    Installed() = &dialog;
}

PromptDialogScope::~PromptDialogScope() { Installed() = previous_; }

bool PromptDialogInstalled() { return Installed() != &Fallback(); }

void ShowPromptCellDialog()
{
    const std::int16_t answer = Installed()->exec();
    if (answer == kPromptDialogClosed)
        return;
    const std::shared_ptr<PromptCell> prompt = gPromptCell.get();
    if (answer == kPromptDialogOk) {
        if (const std::shared_ptr<PromptCell> stored = gPromptCells->AddEditPromptCell(prompt))
            gPromptCell = stored;
    } else if (answer == kPromptDialogDelete) {
        gPromptCells->Delete(QString(prompt->Name));
    }
    // Any answer other than 2 or 3 is recorded as Cancel, and only 2 and 3 notify the host.
    gPromptDialogResult = answer == kPromptDialogOk || answer == kPromptDialogDelete ? answer : kPromptDialogCancel;
    if (gPromptDialogResult != kPromptDialogCancel)
        CurrentMiningHost().promptDefinitionsChanged();
}

} // namespace ff
