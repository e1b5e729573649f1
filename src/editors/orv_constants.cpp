/*
 * Carries out the constants editor's actions on the session's form-field grid rows (msfOrv) and on
 * the prompt's report cells. Ticking "Define Constants" places the editor box on row 0. The box's
 * keys write its text into the grid row and move it. "Save Constants" then walks the rows, pairing
 * row i with field-map template i+1. For each field with a value, it saves a report cell through
 * the session and gives that cell the two constant rules. With "Copy To Data" ticked, the rules
 * are also copied into a data cell.
 */
#include "editors/orv_constants.h"

#include "appraisal_link/orv_field_grid.h"
#include "cells/cell_globals.h"
#include "cells/rule_names.h"
#include "common/text_utils.h"
#include "editors/prompt_editor_session.h"
#include "mining/cell_scans.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

void OrvConstantsEditor::ckbDefineConstants_Click(int value)
{
    s_.ckbDefineConstants = value;
    // Unticking only stores 0; the grid keeps the typed values and the row the editor was on.
    if (value != 0 && !s_.msfOrv.isEmpty())
        s_.PlaceOrvConstantEditor(0);
}

void OrvConstantsEditor::writeEditorText()
{
    // A stored row can be out of range once the grid is refilled; then nothing is written.
    const int r = s_.orvConstantRow;
    if (r >= 0 && r < s_.msfOrv.size())
        s_.msfOrv[r].value = s_.txtorvConstant;
}

void OrvConstantsEditor::txtorvConstant_KeyDown(int keyCode)
{
    const int r = s_.orvConstantRow;
    const int n = static_cast<int>(s_.msfOrv.size());
    switch (keyCode) {
    // Enter writes even on the last row and stays there. Up and Down write only when there is a
    // row to move to: with 5 rows, Down on row 4 leaves that row's grid value as it was.
    case kKeyEnter:
        writeEditorText();
        if (r < n - 1)
            s_.PlaceOrvConstantEditor(r + 1);
        break;
    case kKeyDown:
        if (r < n - 1) {
            writeEditorText();
            s_.PlaceOrvConstantEditor(r + 1);
        }
        break;
    case kKeyUp:
        if (r > 0) {
            writeEditorText();
            s_.PlaceOrvConstantEditor(r - 1);
        }
        break;
    default:
        break;
    }
}

void OrvConstantsEditor::cmdConstants_Click()
{
    // Row i belongs to template item i+1 because the collection counts from 1. With no templates,
    // as after a comparable-type click, every row is skipped.
    const std::shared_ptr<Orvcells> templates = gFieldMapOrvCells.peek();
    for (int i = 0; i < s_.msfOrv.size(); ++i) {
        if (!templates || i + 1 > templates->Count())
            continue;
        const QString field = templates->itemnumber(i + 1)->TargetField;
        const QString value = s_.msfOrv[i].value;
        if (TrimBlanks(value).isEmpty())
            continue;
        // The name box is what SaveOrvCell saves under.
        s_.txtOrvCellName = UTrim(field);
        // A field some prompt reports already keeps its definition; another
        // prompt's is named.
        const QString owner = PromptOfOrvCell(*gPromptCells, field);
        if (!owner.isEmpty()) {
            if (UTrim(owner) != UTrim(s_.lblPromptCellName))
                CurrentDialogs().message(field + QStringLiteral(" is already referenced in ") + UTrim(owner),
                                         DefaultTitle());
            continue;
        }
        s_.SaveOrvCell();
        const std::shared_ptr<orvcell> report = gPromptCell->Orvcells()->Item(s_.txtOrvCellName);
        if (!report)
            continue; // a field name of blanks and colons names no cell
        // The old rules go first, so saving the same constant twice leaves one pair of rules, not
        // two.
        ClearOrvCellRules(*report);
        AddOrvConstantRules(field, value);
        s_.msfOrv[i].value = value;
        if (s_.ckbcopyToDatabook != 0)
            copyRulesToDataCell(field, *report);
    }
    // With two or more names the first is shown; with one, none is selected.
    const int n = static_cast<int>(s_.lstOrvCellNames.items.size());
    if (n >= 2)
        s_.lstOrvCellNames_Click(0);
    else
        s_.lstOrvCellNames.selected = -1;
}

// Saves a data cell under the report cell's name and empties its rules. Each report rule then
// takes a fresh key in the data cell's collection and is handed over with AddEditRule.
void OrvConstantsEditor::copyRulesToDataCell(const QString& field, const orvcell& report)
{
    s_.txtdataCellname = s_.txtOrvCellName;
    s_.SaveDataCell();
    const std::shared_ptr<datacell> cell = gDataCells->Item(UTrim(field));
    if (!cell)
        return;
    ClearDataCellRules(*cell);
    gDataCell = cell;
    const std::shared_ptr<rules> own = cell->rules();
    for (const auto& rule : *report.rules()) {
        // The key is added before the next NewRuleName call looks at the collection.
        const QString key = NewRuleName(*own);
        own->Add(key);
        // The report rule answers to its data copy's key from now on (the
        // collection finds a rule by its Name), which ties the two copies.
        rule->Name = key;
        own->AddEditRule(rule);
    }
    s_.DisplayDataCell(gDataCell);
}

// With no builder, or a builder that gives a nameless rule, nothing is added.
void OrvConstantsEditor::AddOrvConstantRules(const QString& field, const QString& constant)
{
    rules fresh;
    const std::shared_ptr<Rule> clear = build_ ? build_(QStringLiteral("CLEAR RESULTS"), fresh) : nullptr;
    if (!clear || TrimBlanks(clear->Name).isEmpty())
        return;
    RuleListEditing lists(s_);
    // If "CLEAR RESULTS" is not taken, the value rule is not added either, so a cell never gets
    // the value without the clearing rule.
    if (!lists.AddOrEditOrvRule(clear))
        return;
    const std::shared_ptr<orvcell> cell = gPromptCell->Orvcells()->Item(UTrim(field));
    if (!cell)
        return;
    auto append = std::make_shared<Rule>();
    // The key is computed after the clearing rule is in, so the two rules get different keys.
    append->Name = NewRuleName(*cell->rules());
    append->Description = QStringLiteral("APPEND CHARACTER(S)");
    append->Parameter1 = constant;
    lists.AddOrEditOrvRule(append);
}

} // namespace ff
