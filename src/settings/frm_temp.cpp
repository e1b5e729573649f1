/*
 * Fills a developer window with the report cells and data cells that every prompt in gPromptCells
 * holds, in eight lists. ListTempCells walks the prompts in order and appends each cell's name and
 * its three marked values to the matching lists, so row i of each list describes the same cell.
 * The form's constructor copies those lists into its list widgets once. ShowTempForm opens the
 * form without blocking.
 */
#include "settings/frm_temp.h"

#include "ui_frm_temp.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "common/text_utils.h"

namespace ff {

// An empty value gives "*" alone, so a cell without a value still takes its row and the lists stay
// aligned.
QString MarkEnd(const QString& text) { return TrimBlanks(text) + QLatin1Char('*'); }

TempCellLists ListTempCells(const PromptCells& cells)
{
    TempCellLists lists;
    for (const auto& prompt : cells) {
        // Each report cell adds one entry to each of the four report lists, which keeps them the
        // same length.
        for (const auto& cell : *prompt->Orvcells()) {
            lists.orv << cell->Name;
            lists.orvData << MarkEnd(cell->Data);
            lists.orvDataRules << MarkEnd(cell->DataRulesApplied);
            lists.orvTarget << MarkEnd(cell->TargetField);
        }
        for (const auto& cell : *prompt->datacells()) {
            lists.data << cell->Name;
            lists.dataData << MarkEnd(cell->Data);
            lists.dataRules << MarkEnd(cell->DataRulesApplied);
            lists.dataTarget << MarkEnd(cell->TargetField);
        }
    }
    return lists;
}

frmTemp::frmTemp(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmTemp>())
{
    ui_->setupUi(this);
    // The lists are built only here, so later changes to gPromptCells show only in a newly opened
    // form.
    const TempCellLists lists = ListTempCells(*gPromptCells);
    ui_->lstOrv->addItems(lists.orv);
    ui_->lstOrvTarget->addItems(lists.orvTarget);
    ui_->lstOrvData->addItems(lists.orvData);
    ui_->lstOrvDataRules->addItems(lists.orvDataRules);
    ui_->lstData->addItems(lists.data);
    ui_->lstDataTarget->addItems(lists.dataTarget);
    ui_->lstDataData->addItems(lists.dataData);
    ui_->lstDataRules->addItems(lists.dataRules);
}

frmTemp::~frmTemp() = default;

frmTemp* ShowTempForm(QWidget* parent)
{
    auto* form = new frmTemp(parent);
    // Qt deletes the form when it closes, so the returned pointer must not be used after that.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}

} // namespace ff
