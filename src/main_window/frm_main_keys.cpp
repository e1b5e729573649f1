// The main window's keys: the window sees every key pressed in it before
// the control that has the focus (the browser's page included) and runs its
// key commands; the menus' own shortcuts (F2 to F5, Ctrl+Shift+F11) stay
// the menus'. F7 and F8 step through the record pages and keep the grid of
// the tab shown in step with them.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/grid_columns.h"
#include "appraisal_link/report_grid.h"
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "common/color_scheme.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "main_window/key_codes.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace ff {

namespace {

// Watches the program's events for the key presses that reach the main
// window's own top-level window. The window hands each key to its focus
// widget, and a key the widget leaves travels on to its parents, so this is
// the one place that sees every key once and before any control. A key
// whose code the form set to 0 goes no further.
class KeyPreview final : public QObject {
public:
    explicit KeyPreview(frmMain& form) : QObject(&form), form_(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType() || watched != form_.windowHandle())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        int code = KeyCode(key->key());
        if (code == 0)
            return false;
        return form_.Form_KeyDown(code, ShiftState(key->modifiers()));
    }

private:
    frmMain& form_;
};

} // namespace

void frmMain::installKeyPreview() { new KeyPreview(*this); }

bool frmMain::Form_KeyDown(int& keyCode, int shift)
{
    bool swallow = false;
    RunEvent("Form_KeyDown", [&] {
        const int tab = ui_->TabFieldferry->currentIndex();
        if (shift == kAltMask && keyCode == kKeyC) {
            reCapture();
            return;
        }
        if (shift == kAltMask && keyCode == kKeyV)
            fillTabGridFromPage(tab);
        if (keyCode == kKeyReturn && tab == 0) {
            cboURL_Click();
            // The address box would show its text a second time.
            swallow = ui_->cboURL->isAncestorOf(QApplication::focusWidget())
                      || QApplication::focusWidget() == ui_->cboURL;
        }
        // Whatever the shift state: Ctrl+F12 asks this first.
        if (keyCode == kKeyF12) {
            const bool shown = ui_->lblid->isVisibleTo(this);
            if (CurrentDialogs().ask(shown ? QStringLiteral("Turn Controls Off") : QStringLiteral("Turn Controls On"),
                                     QString(), Buttons::YesNo)
                == Answer::Yes)
                ShowDeveloperControls(!shown);
        }
        if (shift == kCtrlMask && keyCode == kKeyF12)
            stepRecordWithGrids(+1, tab);
        if (shift == kCtrlMask && keyCode == kKeyF11)
            stepRecordWithGrids(-1, tab);
        if (keyCode == kKeyF7 && shift == 0) {
            keyCode = 0;
            PageDownKey();
        }
        if (keyCode == kKeyF8 && shift == 0) {
            keyCode = 0;
            PageUpKey();
        }
        if (shift == (kShiftMask | kCtrlMask | kAltMask) && keyCode == kKeyX)
            ExpertModeOn(!ui_->imaFieldferry_0->isVisibleTo(this));
    });
    return swallow || keyCode == 0;
}

void frmMain::fillTabGridFromPage(int tab)
{
    if (tab == 2)
        FillDatabookGridFromPage(msfDatabook(), *gPromptCells);
    else if (tab == 1)
        updateOrvGridFromPage();
}

void frmMain::updateOrvGridFromPage()
{
    UpdateOrvGridFromPage(adoComp2vrn10, msfOrv(), UTrim(report.txtFormType), state.CurrentCompType, *gPromptCells);
}

void frmMain::stepRecordWithGrids(int delta, int tab)
{
    setBusyPointer(true);
    const qint64 n = ui_->lblRecordNumber->text().trimmed().toLongLong() + delta;
    if (tab == 0) {
        ShowRecordNumber(n);
    } else {
        // The grids take the values of the page they step to.
        ShowRecordAndWait(n);
        fillTabGridFromPage(tab);
        if (tab == 2)
            SelectGridColumn(msfDatabook(), kDatabookPageColumn, kSelectAll, gDatabookCaptureScheme);
    }
    setDefaultPointer();
}

void frmMain::PageDownKey()
{
    switch (ui_->TabFieldferry->currentIndex()) {
    case 0:
        imaPageDown_Click();
        break;
    case 1:
        SelectGridColumn(msfOrv(), kOrvPageColumn, kEraseColumn, gOrvInternetScheme);
        SelectGridColumn(msfOrv(), kOrvValueColumn, kEraseColumn, gOrvWriteScheme);
        imaPageDown_Click();
        break;
    case 2:
        SelectGridColumn(msfDatabook(), kDatabookPageColumn, kEraseColumn, gDatabookCaptureScheme);
        SelectGridColumn(msfDatabook(), kDatabookValueColumn, kEraseColumn, gDatabookScheme);
        refillDatabookGridAt(+1);
        break;
    default:
        break;
    }
}

void frmMain::PageUpKey()
{
    if (ui_->TabFieldferry->currentIndex() == 2)
        refillDatabookGridAt(-1);
    else
        imaPageUp_Click();
}

void frmMain::refillDatabookGridAt(int delta)
{
    RunEvent("imaPage_Click", [this, delta] {
        // The page must have arrived and been mined before its values fill
        // the grid.
        ShowRecordAndWait(ui_->lblRecordNumber->text().trimmed().toLongLong() + delta);
    });
    setDefaultPointer();
    FillDatabookGridFromPage(msfDatabook(), *gPromptCells);
    SelectGridColumn(msfDatabook(), kDatabookPageColumn, kSelectAll, gDatabookCaptureScheme);
}

} // namespace ff
