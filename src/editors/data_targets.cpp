// The Databook tab: the prompt's data cells, the Databook's fields, the
// save and delete buttons and the companion cells of paired fields.

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "cells/rule_names.h"
#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "editors/editor_forms.h"
#include "mining/cell_scans.h"
#include "mining/default_target_cells.h"
#include "mining/direction_codes.h"
#include "mining/target_binding.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

const QString kAddress = QStringLiteral("ADDRESS");
const QString kCentralKey = QStringLiteral("CENTRALKEY");

// The other field of a pair whose companion carries the same value.
QString PairedField(const QString& field)
{
    static const QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("PRICEFLD"), QStringLiteral("SELLINGPR")},
        {QStringLiteral("SALEFLD"), QStringLiteral("SALEDATE")},
    };
    for (const auto& [first, second] : pairs) {
        if (field == first)
            return second;
        if (field == second)
            return first;
    }
    return {};
}

// Whether the prompt's only data cell is the placeholder that stands for a
// target not chosen yet.
bool OnlyThePlaceholder()
{
    return DataCellCount() == 1 && UTrim(gDataCells->itemnumber(1)->Name) == kDefaultTargetName;
}

} // namespace

void PromptEditorSession::lstDatacellTargetField_DblClick(int index)
{
    lstDatacellTargetField.selected = index;
    SelectDataTargetField();
    txtdataCellname = UTrim(txtDataCellTargetField);
    const QString owner = PromptOfDataCell(*gPromptCells, txtdataCellname);
    if (!owner.isEmpty()) {
        CurrentDialogs().message(txtDataCellTargetField + QStringLiteral(" is already referenced in ") + owner.toUpper(),
                                 DefaultTitle());
        return;
    }
    SaveDataCell();
    if (ckbCopyToAppraisal != 0)
        AddOrvCellFromField(txtdataCellname);
    AddCompanionDataCells(txtdataCellname);
}

void PromptEditorSession::SelectDataTargetField()
{
    txtDataCellTargetField = lstDatacellTargetField.selectedText();
    const int selected = lstDatacellTargetField.selected;
    lblTargetType = selected >= 0 ? lstFieldTypes.value(selected) : QString();
    const bool known = DataCellExists(txtDataCellTargetField) || OnlyThePlaceholder();
    // A field new to a prompt of several targets starts with no rules shown
    // (the targets' own rules are not touched).
    if (!known && DataCellCount() != 1) {
        lstDataRules = {};
        txtdatarule.clear();
    }
    SetKeyDefaultBoxesByCount();
}

void PromptEditorSession::SetKeyDefaultBoxesByCount()
{
    // The first target a prompt gets is its key and default one; a target
    // added beside a taught one leaves that one's flags as they are.
    const int ticked = DataCellCount() == 0 || OnlyThePlaceholder() ? 1 : 0;
    ckbDataCellKey = ticked;
    ckbDataCellDefault = ticked;
}

void PromptEditorSession::SaveDataCell()
{
    if (TrimBlanks(txtdataCellname).isEmpty()) {
        const QString typed = CurrentEditorForms().askTargetName();
        if (typed.isEmpty())
            return;
        txtdataCellname = typed;
    }
    const QString name = UTrim(txtdataCellname);
    gDataCells = gPromptCell->datacells();
    if (DataCellExists(name)) {
        // The cell is saved in place: its rules, relationship, binding and
        // flags stay; the fields the tab shows are stored below.
        const std::shared_ptr<datacell> kept = DataCellItem(name);
        if (!PromptsHaveKeyDataCell(*gPromptCells))
            kept->Key = true;
        if (!HasDefaultDataCell(*gDataCells))
            kept->Default = true;
    } else {
        gDataCells = AddReplaceDataCell(*gPromptCells, gDataCells, name);
    }
    gDataCell = gDataCells->Item(name);
    if (gDataCell.isEmpty())
        return; // a name of blanks and colons only names no cell
    SetMyDataCell(gDataCell);
    gDataRules = gDataCell->rules();
    DisplayDataCell(gDataCell);
    ListDataCellNames();
}

void PromptEditorSession::SetMyDataCell(const std::shared_ptr<datacell>& cell)
{
    cell->Data = lblDataCellData;
    // Name and target are stored as the collection keys the cell, so the
    // cell is found by the name it shows.
    cell->Name = CleanCellName(UTrim(txtdataCellname));
    cell->PromptCellName = UTrim(lblPromptCellName);
    cell->TargetField = UTrim(txtdataCellname);
    cell->Direction = PressedDataDirection();
    cell->Key = ckbDataCellKey != 0;
    if (ckbDataCellDefault == 1) {
        DataCellClearDefaults();
        cell->Default = true;
    }
}

void PromptEditorSession::DataCellClearDefaults()
{
    for (const auto& cell : *gDataCells)
        cell->Default = false;
}

void PromptEditorSession::AddCompanionDataCells(const QString& name)
{
    const std::int16_t dir = gDataCell->Direction;
    const QString data = lblDataCellData;
    const QString chosen = UTrim(name);
    if (chosen == kAddress) {
        if (gDataCells->ItemExists(kCentralKey)) {
            ListDataCellNames();
            return;
        }
        gDataCell = gDataCells->Add(kCentralKey);
        CopyOrvFieldToDataCell(kCentralKey);
        // The key moves from the address just chosen to its companion; the
        // prompt's other targets keep what they were taught.
        if (const std::shared_ptr<datacell> address = gPromptCell->datacells()->Item(kAddress))
            address->Key = false;
        gDataCell = gPromptCell->datacells()->Item(kCentralKey);
        gDataCell->Direction = dir;
        gDataCell->Key = true;
        AddUppercaseRule(gDataCell);
    } else if (chosen == kCentralKey) {
        if (PromptsHaveKeyDataCell(*gPromptCells)) {
            gDataCell = gDataCells->Item(kCentralKey);
            gDataCell->Data = data;
            gDataCell->Direction = dir;
            gDataCell->Key = true;
            gDataRules = gDataCell->rules();
            if (gDataRules->Count() == 0)
                AddUppercaseRule(gDataCell);
        } else {
            ClearDataCellKeys(*gDataCells);
            gDataCell = gDataCells->Item(kCentralKey);
            gDataCell->Key = true;
        }
        if (const auto made = AddCompanionDataCell(kAddress, data, dir))
            made->Key = false;
    } else if (const QString other = PairedField(chosen); !other.isEmpty()) {
        if (const auto made = AddCompanionDataCell(other, data, dir))
            made->Key = false;
    }
    DisplayPromptCell(gPromptCell);
    ListDataCellNames();
    DisplayDataCell(gDataCell);
    gDefaultDirection = gDataCell->Direction;
    lblDataCellData = gDataCell->Data;
    lblDataCellApply = RulesApplied(*gDataCell);
    SetPromptDirectionAll(static_cast<std::int16_t>(gDefaultDirection));
}

std::shared_ptr<datacell> PromptEditorSession::AddCompanionDataCell(const QString& companion, const QString& data,
                                                                    std::int16_t direction)
{
    if (gDataCells->ItemExists(companion)) {
        ListDataCellNames();
        return nullptr; // the existing companion is left as it is
    }
    gDataCell = gDataCells->Add(companion);
    CopyOrvFieldToDataCell(companion);
    gDataCell = gPromptCell->datacells()->Item(companion);
    gDataCell->Data = data;
    gDataCell->Direction = direction;
    return gDataCell;
}

void PromptEditorSession::AddUppercaseRule(const std::shared_ptr<datacell>& cell)
{
    const std::shared_ptr<rules> own = cell->rules();
    const std::shared_ptr<Rule> rule = own->Add(NewRuleName(*own));
    if (!rule)
        return;
    rule->Description = QStringLiteral("UPPERCASE");
    gDataRule = rule;
}

void PromptEditorSession::CopyOrvFieldToDataCell(const QString& field)
{
    txtdataCellname = field;
    if (!TrimBlanks(txtdataCellname).isEmpty())
        SaveDataCell();
}

void PromptEditorSession::lstDataCellNames_Click(int index)
{
    lstDataCellNames.selected = index;
    txtdataCellname = lstDataCellNames.selectedText();
    if (DataCellExists(txtdataCellname))
        gDataCell = DataCellItem(txtdataCellname);
    DisplayDataCell(gDataCell);
}

void PromptEditorSession::DisplayDataCell(const std::shared_ptr<datacell>& cell)
{
    lblDataCellData = cell->Data;
    lblDataCellApply = RulesApplied(*cell);
    DisplayDataCellName(*cell);
    lstDataRules = {RuleListLines(*cell->rules()), -1};
    DisplayDataCellCompass(*cell);
    ckbDataCellDefault = cell->Default ? 1 : 0;
    ckbDataCellKey = cell->Key ? 1 : 0;
    txtDataCellTargetField = cell->TargetField;
    gDataCell = gDataCells->Item(UTrim(txtdataCellname));
    gDataRules = gDataCell->rules();
}

void PromptEditorSession::DisplayDataCellName(const datacell& cell) { txtdataCellname = UTrim(cell.Name); }

void PromptEditorSession::imaDeleteDataCell_Click()
{
    if (lstDataCellNames.items.isEmpty() || lstDataCellNames.selected < 0)
        return;
    DeleteDataCell(lstDataCellNames.selected + 1);
    lstDataCellNames.items.removeAt(lstDataCellNames.selected);
    lstDataCellNames.selected = -1;
    gDataCell = ObtainDefaultDataCell();
    DisplayDataCell(gDataCell);
    ListDataCellNames();
    // The list ends with its last name selected, whatever is shown.
    lstDataCellNames.selected = static_cast<int>(lstDataCellNames.items.size()) - 1;
}

void PromptEditorSession::DeleteDataCell(int position)
{
    if (const std::shared_ptr<datacell> cell = gDataCells->itemnumber(position))
        gDataCells->Delete(cell->Name);
}

void PromptEditorSession::ListDataCellNames() { lstDataCellNames = {DataCellNames(*gPromptCell), -1}; }

QStringList PromptEditorSession::DataCellNames(const PromptCell& prompt)
{
    QStringList names;
    for (const auto& cell : *prompt.datacells())
        names.append(UTrim(cell->Name));
    return names;
}

std::shared_ptr<datacell> PromptEditorSession::GetDataCellDefault(const PromptCell& prompt)
{
    const std::shared_ptr<datacell> flagged = ScanDataCellsByProperty(*prompt.datacells(), {}, QStringLiteral("DEFAULT"));
    if (!flagged || TrimBlanks(flagged->Name).isEmpty())
        return nullptr;
    return prompt.datacells()->Item(flagged->Name);
}

QStringList PromptEditorSession::DataCellRuleNames(const PromptCell& prompt, const QString& dataCellName)
{
    QStringList names;
    if (const std::shared_ptr<datacell> cell = prompt.datacells()->Item(dataCellName))
        for (const auto& rule : *cell->rules())
            names.append(UTrim(rule->Name));
    return names;
}

void PromptEditorSession::ShowOrvCellFields(const std::shared_ptr<orvcell>& cell)
{
    // The name box and the applied label mark the cell's grid row as they change.
    setOrvCellName(cell->Name);
    txtOrvCellTargetField = cell->TargetField;
    lblDescription = cell->Description;
    lblOrvCell = cell->orvcell;
    lblOrvRow = cell->OrvRow;
    lblHOffset = cell->HOffset;
    setOrvCellApply(RulesApplied(*gOrvCell));
}

} // namespace ff
