// The prompt definition dialog's rule-list buttons: each hands the list's
// selected line to the session's rule-list commands (rule_list_editing.h).

#include "editors/frm_prompt_cell_dialog.h"
#include "editors/rule_list_editing.h"
#include "ui_frm_prompt_cell_dialog.h"

namespace ff {

void frmPromptCellDialog::wireRuleLists()
{
    using Command = void (RuleListEditing::*)();
    struct Button {
        QToolButton* image;
        const char* event;
        Command command;
        QListWidget* list;
        RuleListState PromptEditorSession::*state;
        bool pressedLook;
    };
    const Button buttons[] = {
        {ui_->imaAddPromptRule, "imaAddPromptRule_Click", &RuleListEditing::imaAddPromptRule_Click,
         ui_->lstPromptRules, &PromptEditorSession::lstPromptRules, true},
        {ui_->imaAddDataRule, "imaAddDataRule_Click", &RuleListEditing::imaAddDataRule_Click, ui_->lstDataRules,
         &PromptEditorSession::lstDataRules, true},
        {ui_->imaAddOrvRule, "imaAddOrvRule_Click", &RuleListEditing::imaAddOrvRule_Click, ui_->lstOrvRules,
         &PromptEditorSession::lstOrvRules, true},
        {ui_->imaDeletePromptRule, "imaDeletePromptRule_Click", &RuleListEditing::imaDeletePromptRule_Click,
         ui_->lstPromptRules, &PromptEditorSession::lstPromptRules, true},
        {ui_->imaPromptRuleUp, "imaPromptRuleUp_Click", &RuleListEditing::imaPromptRuleUp_Click, ui_->lstPromptRules,
         &PromptEditorSession::lstPromptRules, false},
        {ui_->imaPromptRuleDown, "imaPromptRuleDown_Click", &RuleListEditing::imaPromptRuleDown_Click,
         ui_->lstPromptRules, &PromptEditorSession::lstPromptRules, false},
        {ui_->imaPromptCopy, "imaPromptCopy_Click", &RuleListEditing::imaPromptCopy_Click, ui_->lstPromptRules,
         &PromptEditorSession::lstPromptRules, true},
        {ui_->imaPromptPaste, "imaPromptPaste_Click", &RuleListEditing::imaPromptPaste_Click, ui_->lstPromptRules,
         &PromptEditorSession::lstPromptRules, true},
        {ui_->imaDeleteDataRule, "imaDeleteDataRule_Click", &RuleListEditing::imaDeleteDataRule_Click,
         ui_->lstDataRules, &PromptEditorSession::lstDataRules, false},
        {ui_->imaDataRuleUp, "imaDataRuleUp_Click", &RuleListEditing::imaDataRuleUp_Click, ui_->lstDataRules,
         &PromptEditorSession::lstDataRules, false},
        {ui_->imaDataRuleDown, "imaDataRuleDown_Click", &RuleListEditing::imaDataRuleDown_Click, ui_->lstDataRules,
         &PromptEditorSession::lstDataRules, false},
        {ui_->imaDataCopy, "imadatabookCopy_Click", &RuleListEditing::imaDataCopy_Click, ui_->lstDataRules,
         &PromptEditorSession::lstDataRules, true},
        {ui_->imaDataPaste, "imaDataBookPaste_Click", &RuleListEditing::imaDataPaste_Click, ui_->lstDataRules,
         &PromptEditorSession::lstDataRules, true},
        {ui_->imaDeleteOrvRule, "imaDeleteOrvRule_Click", &RuleListEditing::imaDeleteOrvRule_Click, ui_->lstOrvRules,
         &PromptEditorSession::lstOrvRules, true},
        {ui_->imaOrvRuleUp, "imaOrvRuleUp_Click", &RuleListEditing::imaOrvRuleUp_Click, ui_->lstOrvRules,
         &PromptEditorSession::lstOrvRules, false},
        {ui_->imaOrvRuleDown, "imaOrvRuleDown_Click", &RuleListEditing::imaOrvRuleDown_Click, ui_->lstOrvRules,
         &PromptEditorSession::lstOrvRules, false},
        {ui_->imaOrvCopy, "ImaCopyOrv_Click", &RuleListEditing::imaOrvCopy_Click, ui_->lstOrvRules,
         &PromptEditorSession::lstOrvRules, true},
        {ui_->imaOrvPaste, "ImaPasteOrv_Click", &RuleListEditing::imaOrvPaste_Click, ui_->lstOrvRules,
         &PromptEditorSession::lstOrvRules, true},
    };
    for (const Button& b : buttons) {
        connect(b.image, &QToolButton::clicked, this, [this, b] {
            act(b.event, [&] {
                // The line the user selected is the one the command acts on.
                (session_.*b.state).selected = b.list->currentRow();
                // Add builds the list's last picked entry again from the catalogue.
                RuleListEditing lists(session_, catalogueRules());
                (lists.*b.command)();
            }, b.pressedLook ? b.image : nullptr);
        });
    }
}

} // namespace ff
