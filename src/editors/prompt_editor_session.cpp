// The prompt definition dialog as a whole: its opening, its three outcomes
// and its closing.

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "editors/prompt_editor_host.h"
#include "mining/cell_copies.h"
#include "mining/direction_codes.h"
#include "mining/mining_host.h"
#include "mining/prompt_dialog.h"
#include "mining/target_binding.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

void PromptEditorSession::Form_Load()
{
    // The current targets of an earlier dialog (or of a page pass) belong
    // to another prompt: a placeholder made now must not inherit their rules.
    gDataCell = nullptr;
    gOrvCell = nullptr;
    InitDialog();
    CopyFormType();
    // The prompt is the one the click handler's matching finds for the
    // clicked cell. It is not looked up again by its id afterwards: two
    // prompts found on one cell would switch the dialog to the first of them.
    gPromptCell = AddOrEditPromptCellByRules(*gPromptCells, *gWebCell);
    const bool untaught = gPromptCell->datacells()->Count() == 0 && gPromptCell->Orvcells()->Count() == 0;
    DisplayEntirePromptCell(gPromptCell);
    // Opening a definition changes no taught direction: targets that point
    // elsewhere than the prompt keep theirs, and each compass shows its
    // target's own. Only a prompt that had no targets (its placeholders
    // were made just now, in gDefaultDirection) takes their direction.
    if (untaught && !ChildrenShareDirection()) {
        SetPromptDirectionAll(static_cast<std::int16_t>(gDefaultDirection));
        directionChosen_ = true;
    }
    // Every picker opens on Append, pressed and listed.
    DisplayAllButtonsUp();
    DisplayAppendButtonsDown();
    DisplayAppendListBoxes();
}

void PromptEditorSession::InitDialog()
{
    FillPromptCellList();
    const PromptEditorHost& host = CurrentPromptEditorHost();
    lstDatacellTargetField = {host.databookFieldNames(), -1};
    lstFieldTypes = host.databookFieldTypes();
    lstOrvCellTargetField = lstDatacellTargetField.items;
    ClearRuleCategoryLists();
    OpenRulesCatalogue();
    LoadRuleCatalogue();
    ShowPromptRuleCategory(kAppendCategory);
    // A missing or foreign field map is reported, and the dialog still
    // opens on the prompt with an empty grid.
    RunEvent("ShowOrvFieldGrid", [this] { ShowOrvFieldGrid(); });
}

void PromptEditorSession::CopyFormType()
{
    // The main window's form type wins; a blank one keeps what the set-up
    // settled, so the appraiser is not asked again at the next tab switch.
    const QString main = CurrentPromptEditorHost().formType();
    if (!TrimBlanks(main).isEmpty())
        txtFormType = main;
}

void PromptEditorSession::FillPromptCellList()
{
    lstPromptCells.clear();
    for (const auto& prompt : *gPromptCells)
        lstPromptCells.append(prompt->Name);
}

bool PromptEditorSession::ChildrenShareDirection() const
{
    const std::shared_ptr<PromptCell> prompt = gPromptCell.peek();
    if (!prompt)
        return true;
    for (const auto& cell : *prompt->datacells())
        if (cell->Direction != prompt->Direction)
            return false;
    for (const auto& cell : *prompt->Orvcells())
        if (cell->Direction != prompt->Direction)
            return false;
    return true;
}

void PromptEditorSession::imaOk_Click()
{
    // One direction for the prompt and all its targets once the appraiser
    // chose one; a definition whose targets were taught apart keeps them.
    if (directionChosen_)
        SetPromptDirectionAll(gPromptCell->Direction);
    gOrvCell = ObtainDefaultOrvCell();
    gDataCell = ObtainDefaultDataCell();
    gDataCell = gDataCells->Item(UTrim(txtdataCellname));
    if (!gDataCell.isEmpty())
        SetMyDataCell(gDataCell);
    gOrvCell = gOrvCells->Item(UTrim(txtOrvCellName));
    if (!gOrvCell.isEmpty())
        SetMyOrvCell(gOrvCell);
    // The targets take what the page gives them now, as the next capture
    // would: the grids and the Databook save read them once the dialog
    // has closed.
    BindPromptTargets();
    gPromptDialogResult = kPromptDialogOk;
    if (const std::shared_ptr<PromptCell> stored = gPromptCells->AddEditPromptCell(gPromptCell))
        gPromptCell = stored;
    close(kPromptDialogOk);
}

void PromptEditorSession::imaCancel_Click()
{
    gPromptDialogResult = kPromptDialogCancel;
    close(kPromptDialogCancel);
}

bool PromptEditorSession::imaDelete_Click()
{
    gPromptDialogResult = kPromptDialogDelete;
    if (CurrentDialogs().ask(QStringLiteral("Delete this definition.  Are you sure?"), DefaultTitle(),
                             Buttons::YesNo)
        != Answer::Yes)
        return false;
    DeletePromptCell();
    gPromptDialogResult = kPromptDialogDelete;
    close(kPromptDialogDelete);
    return true;
}

void PromptEditorSession::DeletePromptCell() { gPromptCells->Delete(lblPromptCellName); }

void PromptEditorSession::close(std::int16_t answer) { answer_ = answer; }

void PromptEditorSession::Form_Unload()
{
    MarkOrvCellsFound(*gOrvCells);
    MarkDataCellsFound(*gDataCells);
    CurrentMiningHost().yieldEvents(1);
}

} // namespace ff
