// The appraisal tab's link to the open report: connecting to the report the
// appraisal program has open, reading a comparable slot into the report
// grid, writing the grid's values into a slot, and the tab switch that
// brings each grid tab up to date.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/comp_addresses.h"
#include "appraisal_link/comp_send.h"
#include "appraisal_link/comp_types.h"
#include "appraisal_link/databook_grid.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/grid_columns.h"
#include "appraisal_link/report_grid.h"
#include "appraisal_link/vrn_conversation.h"
#include "appraisal_link/vrn_program.h"
#include "platform/dde_link/dde_link.h"
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "common/color_scheme.h"
#include "common/text_utils.h"
#include "main_window/preference_globals.h"
#include "platform/controls/flex_grid.h"
#include "platform/dialogs/busy_cursor.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>

namespace ff {

namespace {

// The form codes of a forms reply ("code," per form; the last one may lack
// its comma).
QStringList CommaListItems(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(',')))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// A grid's rows at least the height given in twips, and never lower than
// its font needs (the stored heights were made for a smaller font).
void SetGridRowHeights(FlexGrid& grid, int twips)
{
    const int pixels = std::max(twips / 15, grid.fontMetrics().height() + 4);
    grid.verticalHeader()->setDefaultSectionSize(pixels);
    for (int row = 0; row < grid.Rows(); ++row)
        grid.setRowHeight(row, pixels);
}

bool CaptionNotAvailable(const QTabWidget* tabs, int tab)
{
    return tabs->tabText(tab).trimmed().contains(QLatin1String("N/A"));
}

} // namespace

void frmMain::connectReport()
{
    // Nothing reads the addresses of the alt-comp, REO and specific-listing
    // slots: each may hold a comparable, so writing into it asks first.
    for (int type = 3; type < 7; ++type)
        for (SlotAddress& slot : report.addresses(type))
            slot.unknown = true;
    connect(ui_->TabFieldferry, &QTabWidget::currentChanged, this,
            [this] { RunEvent("TabFieldferry_Click", [this] { TabFieldferry_Click(); }); });
    for (int n = 1; n <= 9; ++n) {
        connect(slotButton(false, n), &QToolButton::clicked, this,
                [this, n] { RunEvent("ImaCompRead_Click", [this, n] { ImaCompRead_Click(n); }); });
        connect(slotButton(true, n), &QToolButton::clicked, this,
                [this, n] { RunEvent("ImaCompWrite_Click", [this, n] { ImaCompWrite_Click(n); }); });
    }
}

void frmMain::ConnectAppraisalReport()
{
    BusyCursor busy;
    DdeLink& link = report.txtdde;
    QString forms;
    {
        // Reading the open report is one step, bounded as one wait.
        DdeStep bound(link);
        if (!VrnEnsureRunning(link)) {
            report.txtVrnReport.clear();
            report.txtFormType.clear();
            return;
        }
        VrnQueryActiveReports(link);
        report.txtVrnReport = VrnFirstListItem(link.Text());
        VrnOpenActiveReport(link);
        forms = link.Text();
    }
    // An empty reply leaves what was known of the report.
    if (forms.isEmpty())
        return;
    report.lstActiveForms = CommaListItems(forms);
    report.txtFormType = VrnFirstListItem(forms);
    VrnReadSalesAddresses(report);
    VrnReadRentalAddresses(report);
    VrnReadListingAddresses(report);
}

void frmMain::EnsureFormType(const QString& formType)
{
    if (formType.trimmed().isEmpty())
        ConnectAppraisalReport();
}

void frmMain::ImaCompRead_Click(int slot)
{
    if (adoComp2vrn10.connectionString().trimmed().isEmpty())
        SetFieldMapConnection(adoComp2vrn10);
    ReadCompSlot(slot);
}

void frmMain::ReadCompSlot(int slot)
{
    // The map holds the first slot of each page of three; the fill shifts
    // the cells for the others.
    SelectFieldMap(adoComp2vrn10, UTrim(report.txtFormType), state.CurrentCompType,
                   FirstCompOfPage(static_cast<std::int16_t>(slot)));
    fraAppraisal(0)->setTitle(QStringLiteral("Read ") + CompTypeLabel(state.CurrentCompType) + QLatin1Char('#')
                              + QString::number(slot));
    FillOrvGridFromAppraisal(report.txtdde, adoComp2vrn10, msfOrv(), slot, UTrim(report.txtVrnReport));
}

void frmMain::ImaCompWrite_Click(int slot)
{
    const int type = state.CurrentCompType;
    // A value still being typed is part of what is sent.
    CommitOrvEdit();
    // The answers to the write's questions are for the values shown now.
    const PagesHeld held(*this);
    const bool sent = WriteCompToAppraisal(CompSendParts{report, adoComp2vrn10, msfOrv()}, type, slot,
                                           [this, type] { SetCompSlotCaptions(type); });
    // The slots' addresses as the report now has them.
    ConnectAppraisalReport();
    SetCompSlotCaptions(type);
    // After a No the values stay, to be written into another slot.
    if (!sent)
        return;
    if (gAppraisalClearAppraisalColumn) {
        SelectGridColumn(msfOrv(), kOrvValueColumn, kEraseColumn, gOrvWriteScheme);
        ClearOrvEdit();
    }
    if (gAppraisalClearFieldferryColumn)
        SelectGridColumn(msfOrv(), kOrvPageColumn, kEraseColumn, gOrvInternetScheme);
}

void frmMain::SetOrvDatabookTools(bool on)
{
    ui_->txtAddress->setEnabled(on);
    ui_->imaOrvDataBook_1->setVisible(on);
    ui_->fraOrvDatabook->setVisible(on);
}

void frmMain::TabFieldferry_Click()
{
    QTabWidget* tabs = ui_->TabFieldferry;
    const int tab = tabs->currentIndex();
    if (tab == 1) {
        ApplyViewChecks();
        ui_->webFrame->hide();
        QCoreApplication::processEvents();
        if (CaptionNotAvailable(tabs, 1)) {
            tabs->setTabEnabled(1, false);
            return;
        }
        if (CaptionNotAvailable(tabs, 2))
            SetOrvDatabookTools(false);
        EnsureFormType(report.txtFormType);
        SetCompSlotButtons();
        SetCompSlotToolTips();
        SetGridRowHeights(msfOrv(), 160);
        PlaceAllFrames();
        CalcGridWidth(msfOrv());
        CalcGridWidth(msfDatabook());
        ShowOrvKeyRecord();
        optCompType_Click(SelectedCompType());
    } else if (tab == 2) {
        QCoreApplication::processEvents();
        ui_->webFrame->hide();
        ApplyViewChecks();
        if (CaptionNotAvailable(tabs, 2))
            return;
        // Its check put off (another program held it), the Databook is
        // opened now: the tab needs it.
        openHeldDatabook();
        autoFillDatabookGrid();
        SetGridRowHeights(msfDatabook(), 220);
        ShowDatabookKeyRecord();
    }
    ApplyTabView(tab);
    FitTabGrid(tab);
    if (tab == 1)
        showFirstRow(*orvEdit_);
    else if (tab == 2)
        showFirstRow(*databookEdit_);
}

} // namespace ff
