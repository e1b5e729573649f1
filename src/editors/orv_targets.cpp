// The Appraisal tab's report cells: listing, showing and storing them, and
// making one from a field of the form-field grid (the grid itself is
// orv_field_grid_view.cpp).

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "mining/cell_scans.h"
#include "mining/default_target_cells.h"

namespace ff {

// ApplyRules runs the cell's rule list over its break text, data and id; this overload and the
// orvcell one differ only in the cell type they pass.
QString RulesApplied(const datacell& cell)
{
    return ApplyRules(cell.BreakText, cell.Data, cell.id, *cell.rules(), cell);
}

QString RulesApplied(const orvcell& cell)
{
    return ApplyRules(cell.BreakText, cell.Data, cell.id, *cell.rules(), cell);
}

// The cell is looked up by the list text as it stands, untrimmed. Then the fields, the
// applied-rules preview and the rule list are refreshed in that order.
void PromptEditorSession::lstOrvCellNames_Click(int index)
{
    lstOrvCellNames.selected = index;
    setOrvCellName(lstOrvCellNames.selectedText());
    gOrvCell = gOrvCells->Item(txtOrvCellName);
    gOrvRules = gOrvCell->rules();
    ShowOrvCellFields(gOrvCell);
    setOrvCellApply(RulesApplied(*gOrvCell));
    ListOrvCellRuleDescriptions();
}

// After showing the cell, gOrvCell is read again by the trimmed name in the box, so the global
// follows what the box shows.
void PromptEditorSession::DisplayOrvCell(const std::shared_ptr<orvcell>& cell)
{
    DisplayOrvCellData(*cell);
    DisplayOrvCellName(*cell);
    // -1: no rule is selected in the fresh list.
    lstOrvRules = {RuleListLines(*cell->rules()), -1};
    DisplayOrvCellCompass(*cell);
    DisplayOrvcellTargetfield(*cell);
    DisplayOrvCellDefault(*cell);
    gOrvCell = gOrvCells->Item(UTrim(txtOrvCellName));
    gOrvRules = gOrvCell->rules();
}

void PromptEditorSession::DisplayOrvCellData(const orvcell& cell)
{
    lblOrvCellData = cell.Data;
    // Going through the setter marks the name's grid row again with the new preview.
    setOrvCellApply(RulesApplied(cell));
}

void PromptEditorSession::DisplayOrvCellName(const orvcell& cell) { setOrvCellName(UTrim(cell.Name)); }

void PromptEditorSession::DisplayOrvcellTargetfield(const orvcell& cell) { txtOrvCellTargetField = cell.TargetField.toUpper(); }

void PromptEditorSession::DisplayOrvCellDefault(const orvcell& cell) { ckbOrvCellDefault = cell.Default ? 1 : 0; }

void PromptEditorSession::SetMyOrvCell(const std::shared_ptr<orvcell>& cell)
{
    cell->Data = lblOrvCellData;
    // Stored as the collection keys it, so the cell is found by the name it shows.
    cell->Name = CleanCellName(UTrim(txtOrvCellName));
    cell->PromptCellName = UTrim(lblPromptCellName);
    cell->TargetField = UTrim(txtOrvCellTargetField);
    // Only the data, name, prompt, target field and direction are taken from the boxes.
    cell->Direction = PressedOrvDirection();
}

void PromptEditorSession::txtOrvCellName_Change(const QString& text) { setOrvCellName(text); }

// Unchanged text returns early, so the grid is marked again only when the name really changes.
void PromptEditorSession::setOrvCellName(const QString& text)
{
    if (text == txtOrvCellName)
        return;
    txtOrvCellName = text;
    MarkOrvFieldRow(txtOrvCellName);
}

// A changed preview becomes the value shown in the marked row of the current name.
void PromptEditorSession::setOrvCellApply(const QString& text)
{
    if (text == lblOrvCellApply)
        return;
    lblOrvCellApply = text;
    MarkOrvFieldRow(txtOrvCellName);
}

// The name is added to the prompt's collection only if gOrvCells lacks it. The prompt's cell by
// that name is returned, which is null if the prompt does not hold it.
std::shared_ptr<orvcell> PromptEditorSession::AddOrEditOrvCell(const std::shared_ptr<PromptCell>& prompt,
                                                               const QString& name)
{
    const std::shared_ptr<Orvcells> own = prompt->Orvcells();
    if (!gOrvCells->ItemExists(name))
        own->Add(name);
    return own->Item(name);
}

// Rebuilt from the prompt's cells, trimmed, with nothing selected.
void PromptEditorSession::ListOrvCellNames() { lstOrvCellNames = {OrvCellNames(*gPromptCell), -1}; }

QStringList PromptEditorSession::OrvCellNames(const PromptCell& prompt)
{
    QStringList names;
    for (const auto& cell : *prompt.Orvcells())
        names.append(UTrim(cell->Name));
    return names;
}

QStringList PromptEditorSession::OrvCellRuleNames(const PromptCell& prompt, const QString& orvCellName)
{
    QStringList names;
    if (const std::shared_ptr<orvcell> cell = prompt.Orvcells()->Item(orvCellName))
        for (const auto& rule : *cell->rules())
            names.append(UTrim(rule->Name));
    return names;
}

std::shared_ptr<orvcell> PromptEditorSession::GetOrvCellDefault(const PromptCell& prompt)
{
    return ScanOrvCellsByProperty(*prompt.Orvcells(), {}, QStringLiteral("DEFAULT"));
}

void PromptEditorSession::AddOrvCellFromField(const QString& field)
{
    // Only a field that a field-map template names as its target becomes a report cell.
    if (!IsOrvFieldTarget(field))
        return;
    txtOrvCellTargetField = field;
    // Setting the name marks that field's grid row.
    setOrvCellName(field);
    const QString key = CleanCellName(UTrim(field));
    if (!TrimBlanks(key).isEmpty() && !lstOrvCellNames.items.contains(key))
        lstOrvCellNames.items.append(key);
    // A lone placeholder cell is dropped, so the new cell takes its place.
    DropDefaultOrvCell(*gOrvCells);
    gOrvCell = AddOrEditOrvCell(gPromptCell, key);
    SetMyOrvCell(gOrvCell);
    gOrvCell->found = true;
    if (!gOrvCells->ItemExists(key))
        gOrvCells->Add(key);
    gOrvCell = gOrvCells->Item(key);
    // The list is rebuilt from the prompt, replacing the key appended above and clearing the
    // selection.
    ListOrvCellNames();
}

} // namespace ff
