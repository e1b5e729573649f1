// The appraisal tab's comparable types and slot buttons.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/field_map.h"
#include "appraisal_link/report_grid.h"
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "common/text_utils.h"
#include "main_window/comp_slots.h"

#include <QRadioButton>
#include <QToolButton>

namespace ff {

QToolButton* frmMain::slotButton(bool write, int slot) const
{
    // Buttons are found by object name: write slot 3 is ImaCompWrite_3 and read slot 3 is
    // ImaCompRead_3. Each slot number a caller passes needs a button of that name.
    return findChild<QToolButton*>(QStringLiteral("%1_%2").arg(write ? QLatin1String("ImaCompWrite")
                                                                     : QLatin1String("ImaCompRead"))
                                       .arg(slot));
}

void frmMain::connectCompTypes()
{
    for (int i = 0; i < kCompTypes; ++i) {
        auto* option = findChild<QRadioButton*>(QStringLiteral("optCompType_%1").arg(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { optCompType_Click(i); });
    }
}

void frmMain::SetCompSlotCaptions(int compType)
{
    // A type outside 0..kCompTypes-1 leaves both frame titles as they were.
    if (compType < 0 || compType >= kCompTypes)
        return;
    fraAppraisal(0)->setTitle(ReadSlotCaption(compType));
    fraAppraisal(3)->setTitle(WriteSlotCaption(compType));
}

int frmMain::SelectedCompType() const
{
    for (int i = 0; i < kCompTypes; ++i) {
        if (findChild<QRadioButton*>(QStringLiteral("optCompType_%1").arg(i))->isChecked())
            return i;
    }
    // With no option checked, the first type, 0, is reported.
    return 0;
}

void frmMain::SetCompSlotButtons()
{
    const auto shown = CompSlotsShown(state.CurrentCompType, report.lstActiveForms);
    // When CompSlotsShown gives no answer, the buttons keep the visibility they have.
    if (!shown)
        return;
    for (int n = 1; n <= kCompSlots; ++n) {
        // Slot n uses entry n-1 of the shown flags, and its read and write buttons show or hide
        // together.
        slotButton(false, n)->setVisible((*shown)[n - 1]);
        slotButton(true, n)->setVisible((*shown)[n - 1]);
    }
}

void frmMain::SetCompSlotToolTips()
{
    const int type = state.CurrentCompType;
    for (int n = 1; n <= CompSlotToolTipCount(type); ++n) {
        // Addresses are indexed from 1, like the slots, so slot n's tip carries address n of the
        // current type.
        const QString tip = CompSlotToolTip(type, n, report.addresses(type)[n].text);
        slotButton(true, n)->setToolTip(tip);
        slotButton(false, n)->setToolTip(tip);
    }
}

void frmMain::optCompType_Click(int index)
{
    // Without the field map no type can be shown.
    if (adoComp2vrn10.connectionString().isEmpty())
        return;
    SetCompSlotCaptions(index);
    // The type is stored before the tooltip and button calls below, because they read
    // state.CurrentCompType rather than index.
    state.CurrentCompType = index;
    SetCompSlotToolTips();
    SetCompSlotButtons();
    // The report grid's rows for the type, the page's values beside them.
    SelectFieldMap(adoComp2vrn10, UTrim(report.txtFormType), index, 1);
    fillOrvGridFields();
    ApplyTabView(ui_->TabFieldferry->currentIndex());
    UpdateOrvGridFromPage(adoComp2vrn10, msfOrv(), UTrim(report.txtFormType), index, *gPromptCells);
}

void frmMain::fillOrvGridFields()
{
    DataControl none;
    // Without a Databook, an empty local DataControl takes the place of AdoDataBook.
    FillOrvGridFields(databookPresent() ? AdoDataBook : none, adoComp2vrn10, msfOrv());
}

} // namespace ff
