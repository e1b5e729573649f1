// The prompt definition dialog's rule pickers: for the prompt, its shown
// Databook target and its shown report target, a strip of eight category
// images beside eight lists of catalogue entries. A click on an entry
// builds that rule (asking for its parameters) and stores it in the cell
// on show. Also the double-click editing of a listed rule.

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/prompt_cell.h"
#include "cells/rules_collection.h"
#include "common/app_error.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "editors/prompt_editor_host.h"
#include "editors/rule_construction.h"
#include "editors/rule_list_editing.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

RulePickerState& PromptEditorSession::rulePicker(RuleKind kind)
{
    switch (kind) {
    case RuleKind::Prompt: return promptRulePicker;
    case RuleKind::Data: return dataRulePicker;
    case RuleKind::Orv: break;
    }
    return orvRulePicker;
}

void PromptEditorSession::ClearRuleCategoryLists()
{
    ClearOrvRuleCategories();
    ClearPromptRuleCategories();
}

void PromptEditorSession::ClearPromptRuleCategories()
{
    for (ListState& list : promptRulePicker.lists)
        list = {};
}

void PromptEditorSession::ClearOrvRuleCategories()
{
    for (ListState& list : orvRulePicker.lists)
        list = {};
}

void PromptEditorSession::OpenRulesCatalogue()
{
    try {
        ff::OpenRulesCatalogue(adorules, CurrentPromptEditorHost().appDir());
    } catch (const AppError& e) {
        // The pickers stay empty; the rest of the dialog works.
        adorules.Close();
        CurrentDialogs().message(QStringLiteral("The rules catalogue could not be opened: %1").arg(e.description()));
    }
}

void PromptEditorSession::LoadRuleCatalogue()
{
    if (!adorules.hasRecordset())
        return;
    AdoSelectDescription(adorules, QString());
    ruleExplanations.clear();
    for (const RuleCatalogueRow& row : ReadRuleCatalogue(adorules))
        ruleExplanations.insert(row.Description, row.Explanation);
    FillPromptRuleCategories();
    FillDataRuleCategories();
    FillOrvRuleCategories();
}

namespace {

void FillPicker(RulePickerState& picker, DataControl& adorules, RuleKind kind)
{
    const RuleCategoryLists lists = FillRuleCategories(ReadRuleCatalogue(adorules), kind);
    for (int c = 0; c < kRuleCategoryCount; ++c)
        picker.lists[c] = {lists[c], -1};
}

// An image index of a strip as its category: a pressed image (8-15) stands
// for the category whose pressed picture it is.
int CategoryOfImage(int index)
{
    return index >= kRuleCategoryCount ? index - kRuleCategoryCount : index;
}

} // namespace

void PromptEditorSession::FillPromptRuleCategories() { FillPicker(promptRulePicker, adorules, RuleKind::Prompt); }
void PromptEditorSession::FillDataRuleCategories() { FillPicker(dataRulePicker, adorules, RuleKind::Data); }
void PromptEditorSession::FillOrvRuleCategories() { FillPicker(orvRulePicker, adorules, RuleKind::Orv); }

void PromptEditorSession::DisplayAllButtonsUp()
{
    DisplayAllOrvButtonsUp();
    DisplayAllDataButtonsUp();
    DisplayAllPromptButtonsUp();
}

void PromptEditorSession::DisplayAllPromptButtonsUp() { promptRulePicker.pressed = -1; }
void PromptEditorSession::DisplayAllDataButtonsUp() { dataRulePicker.pressed = -1; }
void PromptEditorSession::DisplayAllOrvButtonsUp() { orvRulePicker.pressed = -1; }

void PromptEditorSession::DisplayAppendButtonsDown()
{
    promptRulePicker.pressed = kAppendCategory;
    orvRulePicker.pressed = kAppendCategory;
    dataRulePicker.pressed = kAppendCategory;
}

void PromptEditorSession::DisplayAppendListBoxes()
{
    promptRulePicker.shown = kAppendCategory;
    dataRulePicker.shown = kAppendCategory;
    orvRulePicker.shown = kAppendCategory;
}

void PromptEditorSession::ShowPromptRuleCategory(int category) { promptRulePicker.shown = category; }
void PromptEditorSession::ShowDataRuleCategory(int category) { dataRulePicker.shown = category; }
void PromptEditorSession::ShowOrvRuleCategory(int category) { orvRulePicker.shown = category; }

void PromptEditorSession::imaPromptRule_Click(int index)
{
    const int category = CategoryOfImage(index);
    DisplayAllPromptButtonsUp();
    promptRulePicker.pressed = category;
    ShowPromptRuleCategory(category);
}

void PromptEditorSession::imaDataRule_Click(int index)
{
    SetProcName(QStringLiteral("ImaDataRule"));
    const int category = CategoryOfImage(index);
    DisplayAllDataButtonsUp();
    dataRulePicker.pressed = category;
    ShowDataRuleCategory(category);
}

void PromptEditorSession::ImaOrvRule_Click(int index)
{
    const int category = CategoryOfImage(index);
    DisplayAllOrvButtonsUp();
    orvRulePicker.pressed = category;
    ShowOrvRuleCategory(category);
}

std::shared_ptr<Rule> PromptEditorSession::RuleFromCatalogue(const QString& description, rules& among)
{
    return ff::RuleFromCatalogue(adorules, description, among, lblPromptCellName);
}

void PromptEditorSession::lstPromptRuleCategory_Click(int category, int row)
{
    SetProcName(QStringLiteral("LstPromptRuleCategory"));
    pickRule(RuleKind::Prompt, category, row);
}

void PromptEditorSession::lstDataRuleCategory_Click(int category, int row)
{
    SetProcName(QStringLiteral("LstDataRuleCategory"));
    pickRule(RuleKind::Data, category, row);
}

void PromptEditorSession::lstOrvRuleCategory_Click(int category, int row)
{
    SetProcName(QStringLiteral("LstOrvRuleCategory"));
    pickRule(RuleKind::Orv, category, row);
}

void PromptEditorSession::pickRule(RuleKind kind, int category, int row)
{
    if (category < 0 || category >= kRuleCategoryCount)
        return;
    ListState& list = rulePicker(kind).lists[category];
    if (row < 0 || row >= list.items.size())
        return;
    list.selected = row;
    QString& carrier = kind == RuleKind::Prompt ? txtPromptRule : kind == RuleKind::Data ? txtdatarule : txtOrvRule;
    carrier = list.items[row];
    try {
        rules& among = kind == RuleKind::Prompt ? *gPromptRules : kind == RuleKind::Data ? *gDataRules : *gOrvRules;
        const std::shared_ptr<Rule> rule = RuleFromCatalogue(carrier, among);
        if (!rule || UTrim(rule->Name).isEmpty())
            return;
        RuleListEditing lists(*this);
        switch (kind) {
        case RuleKind::Prompt:
            lists.AddOrEditPromptRule(rule);
            DisplayPromptCell(gPromptCell);
            SetPromptData2Children();
            break;
        case RuleKind::Data:
            if (lists.AddOrEditDataRule(rule))
                DisplayDataCell(gDataCell);
            break;
        case RuleKind::Orv:
            if (lists.AddOrEditOrvRule(rule))
                setOrvCellApply(RulesApplied(*gOrvCell));
            break;
        }
    } catch (const AppError& e) {
        // A failing pick ends where it failed; what was done stays. The
        // Databook side says why once (it used to retry the failing step
        // without end); the prompt and report sides end quietly.
        if (kind == RuleKind::Data)
            CurrentDialogs().message(QStringLiteral("The rule could not be added: %1").arg(e.description()));
    }
}

namespace {

// The rule a rule list's selected line stands for, found by the line's key.
std::shared_ptr<Rule> SelectedRule(const RuleListState& list, const std::shared_ptr<rules>& cellRules)
{
    if (!cellRules || list.selected < 0 || list.selected >= list.lines.size())
        return nullptr;
    return cellRules->Item(list.lines[list.selected].key);
}

} // namespace

void PromptEditorSession::lstPromptRules_DblClick()
{
    if (const auto rule = SelectedRule(lstPromptRules, gPromptCell->rules()))
        EditRuleParameters(*rule, false);
}

// A target's rule changed by its editor shows its new parameters in the
// list, and the value its rules now give, at once: the user changed a
// number to see what it takes.
void PromptEditorSession::lstDataRules_DblClick()
{
    const std::shared_ptr<datacell> cell = gDataCell.peek();
    if (!cell)
        return;
    const int line = lstDataRules.selected;
    if (const auto rule = SelectedRule(lstDataRules, cell->rules()); rule && EditRuleParameters(*rule, true)) {
        DisplayDataCell(cell);
        lstDataRules.selected = line;
    }
}

void PromptEditorSession::lstOrvRules_DblClick()
{
    const std::shared_ptr<orvcell> cell = gOrvCell.peek();
    if (!cell)
        return;
    const int line = lstOrvRules.selected;
    if (const auto rule = SelectedRule(lstOrvRules, cell->rules()); rule && EditRuleParameters(*rule, true)) {
        DisplayOrvCell(cell);
        lstOrvRules.selected = line;
    }
}

} // namespace ff
