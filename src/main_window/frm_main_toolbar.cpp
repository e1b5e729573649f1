// The toolbar's capture switch and expert mode.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

namespace ff {

void frmMain::SetCaptureMode(bool on)
{
    // Images 0 (capturing) and 1 (idle) share one place in the toolbar.
    ui_->imaFieldferry_0->setVisible(on);
    ui_->imaFieldferry_1->setVisible(!on);
    ui_->lblFieldferry_0->setText(on ? QStringLiteral("Capture") : QStringLiteral("Idle"));
}

void frmMain::ExpertModeOn(bool expert)
{
    // Expert mode shows the idle image whatever the capture mode holds.
    ui_->imaFieldferry_1->setVisible(expert);
    ui_->imaFieldferry_0->setVisible(false);
    ui_->lblFieldferry_0->setVisible(expert);
    if (expert)
        ui_->lblFieldferry_0->setText(QStringLiteral("Idle"));
    // The toolbar's grid closes the gaps the hidden buttons leave, so the
    // labels only follow their images.
    ui_->lblFieldferry_1->setText(QStringLiteral("Fieldferry"));
    ui_->lblFieldferry_2->setVisible(expert);
    for (QWidget* w : {static_cast<QWidget*>(ui_->imaFieldferry_3), static_cast<QWidget*>(ui_->lblPageBreakPrompt),
                       static_cast<QWidget*>(ui_->lblPageBreak), static_cast<QWidget*>(ui_->lblHitMisses)})
        w->setVisible(expert);
}

} // namespace ff
