/*
 * Edits the close-debug timer settings. TagLoadForm loads both timer options from one key.
 * Clicking either option enables or hides the seconds and process fields. done() saves the form
 * and copies its values to the close-debug globals only while gFormCancelled still says OK, so OK
 * and the close box save and Cancel does not.
 */
#include "settings/frm_close_debug.h"

#include "ui_frm_close_debug.h"

#include "common/close_debug_settings.h"
#include "common/dialog_results.h"
#include "common/error_handling.h"
#include "platform/controls/control_values.h"
#include "platform/controls/tag_form_binding.h"

namespace ff {

frmCloseDebug::frmCloseDebug(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmCloseDebug>())
{
    ui_->setupUi(this);
    // Set to OK at the start, so a close through the close box, which runs neither button, counts
    // as OK in done.
    gFormCancelled = kFormOk;
    for (QRadioButton* option : {ui_->optTimerOn, ui_->optTimerOff})
        OnClick(option, [this] { EnableTimerFields(OptionValue(ui_->optTimerOn)); });
    // Both options are bound to one key; Timer Off is loaded (and saved)
    // before Timer On, so the key's "1" leaves Timer On selected and "0"
    // leaves neither.
    TagLoadForm(this);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmCloseDebug::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmCloseDebug::cmdCancel_Click);
}

frmCloseDebug::~frmCloseDebug() = default;

void frmCloseDebug::EnableTimerFields(bool timerOn)
{
    ui_->lblSecs->setEnabled(timerOn);
    ui_->lblProcess->setEnabled(timerOn);
    ui_->txtsecs->setVisible(timerOn);
    ui_->txtclosedebugprocess->setVisible(timerOn);
}

void frmCloseDebug::StoreCloseDebugSettings()
{
    gCloseDebugTimerOn = OptionValue(ui_->optTimerOn);
    gCloseDebugTimerOff = OptionValue(ui_->optTimerOff);
    gCloseDebugSecs = ui_->txtsecs->text();
    gCloseDebugProcess = ui_->txtclosedebugprocess->text();
}

void frmCloseDebug::cmdOk_Click()
{
    gFormCancelled = kFormOk;
    accept();
}

void frmCloseDebug::cmdCancel_Click()
{
    gFormCancelled = kFormCancelled;
    reject();
}

void frmCloseDebug::done(int result)
{
    // The flag keeps a repeated done from saving a second time.
    if (!unloaded_ && gFormCancelled == kFormOk) {
        unloaded_ = true;
        RunEvent("frmCloseDebug_Unload", [this] {
            TagSaveForm(this);
            // The settings file is written first, then the globals take the same field values.
            StoreCloseDebugSettings();
        });
    }
    // Set on the Cancel path too, so a later done after a cancelled one saves nothing.
    unloaded_ = true;
    QDialog::done(result);
}

void ShowCloseDebug(QWidget* parent)
{
    frmCloseDebug form(parent);
    form.exec();
}

} // namespace ff
