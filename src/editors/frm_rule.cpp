/*
 * Rule-parameter dialog. OK and Cancel each set both its own cancelled_ flag and the global
 * gFormCancelled before closing. The reject override sends the close box and Escape through
 * Cancel.
 */
#include "editors/frm_rule.h"

#include "common/dialog_results.h"
#include "ui_frm_rule.h"

namespace ff {

frmRule::frmRule(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmRule>())
{
    ui_->setupUi(this);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmRule::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmRule::cmdCancel_Click);
}

frmRule::~frmRule() = default;

void frmRule::cmdOk_Click()
{
    cancelled_ = false;
    gFormCancelled = kFormOk;
    QDialog::accept();
}

void frmRule::cmdCancel_Click()
{
    cancelled_ = true;
    gFormCancelled = kFormCancelled;
    QDialog::reject();
}

void frmRule::reject() { cmdCancel_Click(); }

} // namespace ff
