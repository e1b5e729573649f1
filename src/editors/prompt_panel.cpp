// The prompt panel: the prompt's name, its text with its rules applied and
// its rules; and the showing of a whole definition, which binds the
// prompt's targets to the page again.

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "common/text_utils.h"
#include "mining/target_binding.h"

namespace ff {

void PromptEditorSession::DisplayEntirePromptCell(const std::shared_ptr<PromptCell>& prompt)
{
    gDataCells = prompt->datacells();
    gOrvCells = prompt->Orvcells();
    // Each side gets a default target; one made now starts in
    // gDefaultDirection, a taught one keeps its direction.
    gDataCell = ObtainDefaultDataCell(SingleTarget::KeepsDirection);
    gOrvCell = ObtainDefaultOrvCell(SingleTarget::KeepsDirection);
    DisplayPromptCell(prompt);
    SetPromptData2Children();

    ListDataCellNames();
    gDataCell = GetDataCellDefault(*prompt);
    gDataRules = gDataCell->rules();
    const QString owner = UTrim(lblPromptCellName);
    for (const auto& rule : *gDataRules)
        rule->PromptCellName = owner;
    DisplayDataCell(gDataCell);

    ListOrvCellNames();
    gOrvCell = GetOrvCellDefault(*prompt);
    gOrvRules = gOrvCell->rules();
    for (const auto& rule : *gOrvRules)
        rule->PromptCellName = owner;
    DisplayOrvCell(gOrvCell);
    gOrvRules = gOrvCell->rules();
}

void PromptEditorSession::DisplayPromptCell(const std::shared_ptr<PromptCell>&)
{
    DisplayPromptName();
    DisplayPromptData();
    DisplayPromptRules();
}

void PromptEditorSession::DisplayPromptName() { lblPromptCellName = UTrim(gPromptCell->Name); }

void PromptEditorSession::DisplayPromptData()
{
    const PromptCell& prompt = *gPromptCell;
    const rules& own = *prompt.rules();
    lblPromptCellData = own.Count() == 0 ? prompt.Data
                                         : ApplyRules(prompt.BreakText, prompt.Data, prompt.id, own, prompt);
}

void PromptEditorSession::DisplayPromptRules()
{
    gPromptRules = gPromptCell->rules();
    lstPromptRules = {RuleListLines(*gPromptRules), -1};
}

void PromptEditorSession::SetPromptData2Children()
{
    RebindDataCells(gPromptCell);
    SetOrvCellS(gPromptCell);
    EnsureDefaultDataCell();
    EnsureDefaultOrvCell();
}

} // namespace ff
