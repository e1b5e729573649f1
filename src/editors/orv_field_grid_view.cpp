// The Appraisal tab's form type and form-field grid: settling the open
// report's form type, filling the grid from the field map, marking the rows
// of the prompt's report cells, and a click on a row adding or removing the
// report cell of that field.

#include "editors/prompt_editor_session.h"

#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/orv_field_grid.h"
#include "appraisal_link/vrn_program.h"
#include "cells/cell_globals.h"
#include "common/error_handling.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/ado_fields.h"
#include "editors/editor_forms.h"
#include "editors/prompt_editor_host.h"
#include "mining/cell_scans.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>

namespace ff {

namespace {

QString MainFormType() { return UTrim(CurrentPromptEditorHost().formType()); }

} // namespace

void PromptEditorSession::SelectOrvFieldMap(const QString& formType, int compType)
{
    SetFieldMapConnection(adoComp2vrn10);
    SelectFieldMap(adoComp2vrn10, formType, compType, 1);
}

bool PromptEditorSession::ResolveFormType(const QString& mainFormType)
{
    if (!mainFormType.isEmpty())
        return true;
    if (!TrimBlanks(txtFormType).isEmpty() && IsKnownFormType(txtFormType))
        return true;
    QString answer = UTrim(VrnGetFormType(txtdde));
    if (answer.isEmpty()) {
        answer = UTrim(CurrentEditorForms().chooseFormType());
        if (answer.isEmpty())
            return false;
    }
    txtFormType = answer;
    return true;
}

QString PromptEditorSession::FormTypeInEffect() const
{
    const QString main = MainFormType();
    return main.isEmpty() ? UTrim(txtFormType) : main;
}

void PromptEditorSession::ShowOrvFieldGrid()
{
    if (!ResolveFormType(MainFormType()))
        return; // the grid keeps what it shows
    SelectOrvFieldMap(FormTypeInEffect(), SelectedCompType());
    msfOrv.clear();
    msfOrvFixedRows = 0;
    FillOrvFieldTemplates(adoComp2vrn10,
                          [this](int, const QString& description) { msfOrv.append({description, {}, false}); });
}

void PromptEditorSession::optSaleRentalListing_Click(int index)
{
    compType = index;
    SelectOrvFieldMap(UTrim(txtFormType), index);
    // The features of that comparable type under a heading; no row stands
    // for a field any more, so clicks choose nothing until the grid is
    // filled again.
    gFieldMapOrvCells.reset();
    gFieldMapOrvCell.reset();
    msfOrv = {{QStringLiteral("Feature"), CompTypeLabel(index), false}};
    msfOrvFixedRows = 1;
    ForEachGriddedRecord(adoComp2vrn10, [this](int) {
        msfOrv.append({adogetfield(adoComp2vrn10, QStringLiteral("Description")), {}, false});
    });
}

bool PromptEditorSession::IsOrvFieldCellMarked(int row) const
{
    return row >= 0 && row < msfOrv.size() && msfOrv[row].marked;
}

void PromptEditorSession::UnmarkOrvFieldRow(int row)
{
    if (row < 0 || row >= msfOrv.size())
        return;
    msfOrv[row].value.clear();
    msfOrv[row].marked = false;
}

void PromptEditorSession::msfOrv_Click(int row, int col)
{
    if (ckbDefineConstants != 0) {
        PlaceOrvConstantEditor(row);
        return;
    }
    const std::shared_ptr<Orvcells> templates = gFieldMapOrvCells.peek();
    const QString key = IntToText(static_cast<std::int16_t>(row)) + QLatin1Char('|')
        + IntToText(static_cast<std::int16_t>(col));
    const std::shared_ptr<orvcell> field = templates && templates->ItemExists(key) ? templates->Item(key) : nullptr;
    if (!field)
        return;
    gFieldMapOrvCell = field;
    const QString target = UTrim(field->TargetField);
    if (IsOrvFieldCellMarked(row)) {
        // A marked row whose field is no longer a target only loses its mark.
        const auto listed = std::find_if(lstOrvCellNames.items.cbegin(), lstOrvCellNames.items.cend(),
                                         [&](const QString& name) { return UTrim(name) == target; });
        if (listed == lstOrvCellNames.items.cend()) {
            UnmarkOrvFieldRow(row);
            return;
        }
        const QString question = QStringLiteral("Remove ") + TrimBlanks(field->Description) + QLatin1Char('/')
            + target + QStringLiteral(".  Are you sure?");
        if (CurrentDialogs().ask(question, DefaultTitle(), Buttons::YesNo) == Answer::Yes) {
            UnmarkOrvFieldRow(row);
            lstOrvCellNames.selected = static_cast<int>(listed - lstOrvCellNames.items.cbegin());
            imaDeleteOrvCell_Click();
            return;
        }
        // No: the click goes on as a choice of the field, which the prompt
        // has already.
    }
    const QString chosen = field->TargetField;
    const QString owner = PromptOfOrvCell(*gPromptCells, chosen);
    if (!owner.isEmpty()) {
        CurrentDialogs().message(chosen + QStringLiteral(" is already referenced in ") + owner.toUpper(),
                                 DefaultTitle());
        return;
    }
    AddOrvCellFromField(chosen);
    SaveOrvCell();
    if (ckbcopyToDatabook != 0)
        CopyOrvFieldToDataCell(chosen);
}

bool PromptEditorSession::IsOrvFieldTarget(const QString& text) const
{
    const std::shared_ptr<Orvcells> templates = gFieldMapOrvCells.peek();
    if (!templates)
        return false;
    for (const auto& field : *templates)
        if (field->TargetField == text)
            return true;
    return false;
}

void PromptEditorSession::PlaceOrvConstantEditor(int row)
{
    if (row < 0 || row >= msfOrv.size())
        return;
    orvConstantRow = row;
    txtorvConstant = msfOrv[row].value;
}

void PromptEditorSession::MarkOrvFieldRow(const QString& name)
{
    const std::shared_ptr<Orvcells> templates = gFieldMapOrvCells.peek();
    if (!templates)
        return;
    const QString wanted = UTrim(name);
    int row = 0;
    for (const auto& field : *templates) {
        if (UTrim(field->TargetField) == wanted) {
            while (msfOrv.size() <= row)
                msfOrv.append(GridRow{});
            msfOrv[row] = {field->Description, lblOrvCellApply, true};
        }
        ++row;
    }
}

} // namespace ff
