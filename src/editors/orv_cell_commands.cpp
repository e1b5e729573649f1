// The Appraisal tab's commands on report cells: saving a typed name,
// deleting the selected cell, listing its rules, and taking the data
// cell's rules ("Copy Data Rules").

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "editors/data_rule_copy.h"
#include "editors/editor_forms.h"
#include "editors/rule_sync.h"
#include "mining/default_target_cells.h"
#include "mining/target_binding.h"

namespace ff {

void PromptEditorSession::SaveOrvCell()
{
    if (TrimBlanks(txtOrvCellName).isEmpty()) {
        const QString typed = UTrim(CurrentEditorForms().askTargetName());
        if (typed.isEmpty())
            return;
        setOrvCellName(typed);
    }
    const QString name = CleanCellName(UTrim(txtOrvCellName));
    gOrvCells = gPromptCell->Orvcells();
    if (!gOrvCells->ItemExists(name))
        gOrvCells->Add(name);
    const std::shared_ptr<orvcell> cell = gOrvCells->Item(name);
    if (!cell)
        return; // a name of blanks and colons only names no cell
    gOrvCell = cell;
    cell->TargetField = name;
    cell->PromptCellName = UTrim(lblPromptCellName);
    DisplayOrvCell(cell);
    ListOrvCellNames();
    MarkOrvFieldRow(name);
}

void PromptEditorSession::imaDeleteOrvCell_Click()
{
    if (lstOrvCellNames.items.isEmpty() || lstOrvCellNames.selected < 0)
        return;
    DeleteOrvCell(lstOrvCellNames.selected + 1);
    lstOrvCellNames.items.removeAt(lstOrvCellNames.selected);
    lstOrvCellNames.selected = -1;
    if (lstOrvCellNames.items.isEmpty()) {
        // The last target gone: the placeholder stands for it again.
        gOrvCell = ObtainDefaultOrvCell();
        setOrvCellName(gOrvCell->Name);
    } else {
        lstOrvCellNames.selected = 0;
        setOrvCellName(lstOrvCellNames.selectedText());
        gOrvCell = gOrvCells->Item(txtOrvCellName);
    }
    if (!gOrvCell.isEmpty())
        DisplayOrvCell(gOrvCell);
    ListOrvCellNames();
    gOrvCell = gOrvCells->Item(UTrim(txtOrvCellName));
    // The list ends with its last name selected, whatever is shown.
    lstOrvCellNames.selected = static_cast<int>(lstOrvCellNames.items.size()) - 1;
}

void PromptEditorSession::DeleteOrvCell(int position)
{
    if (const std::shared_ptr<orvcell> cell = gOrvCells->itemnumber(position))
        gOrvCells->Delete(QString(cell->Name));
}

void PromptEditorSession::DropDefaultOrvCell(Orvcells& cells)
{
    if (cells.Count() == 1 && UTrim(cells.itemnumber(1)->Name) == kDefaultTargetName)
        cells.Delete(kDefaultTargetName);
}

void PromptEditorSession::ListOrvCellRuleDescriptions()
{
    lstOrvRules = {};
    if (!gOrvCells->ItemExists(txtOrvCellName))
        return;
    gOrvRules = gOrvCell->rules();
    for (const auto& rule : *gOrvRules)
        lstOrvRules.lines.append({rule->Description, QString(rule->Name)});
}

void PromptEditorSession::cmdCopyDataRules_Click()
{
    const std::shared_ptr<orvcell> report = gOrvCell;
    // The rules of the report cell's own fact; a data cell of another fact
    // of the prompt has none to give it.
    const std::shared_ptr<datacell> data = DataCellForOrvCell(*gPromptCell, *report, gDataCell);
    if (!data)
        return;
    if (report->rules()->Count() != 0) {
        QStringList shown;
        for (const auto& rule : *gOrvRules)
            shown.append(rule->Description);
        const std::int16_t choice = CurrentEditorForms().askRulesOverwrite(shown);
        if (choice == kOverwriteRules)
            DeleteAllOrvRules(*report);
        else if (choice != kAppendRules)
            return;
    }
    CopyDataRules2OrvCell(*data, *report);
    ListOrvCellRuleDescriptions();
    ShowOrvCellFields(report);
}

} // namespace ff
