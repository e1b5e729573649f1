/*
 * List-rule dialog. Add and Remove edit lstRules directly, and memo reads the texts back from the
 * widget. OK and Cancel set cancelled_ and gFormCancelled before closing, and reject routes the
 * close box through Cancel.
 */
#include "editors/frm_rules_list.h"

#include "common/dialog_results.h"
#include "platform/controls/list_helpers.h"
#include "ui_frm_rules_list.h"

namespace ff {

frmRulesList::frmRulesList(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmRulesList>())
{
    ui_->setupUi(this);
    // Constructing the form sets gFormCancelled to OK, so it reads OK until Cancel is pressed.
    gFormCancelled = kFormOk;
    connect(ui_->cmdAdd, &QPushButton::clicked, this, &frmRulesList::cmdAdd_Click);
    connect(ui_->cmdRemove, &QPushButton::clicked, this, &frmRulesList::cmdRemove_Click);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmRulesList::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmRulesList::cmdCancel_Click);
}

frmRulesList::~frmRulesList() = default;

QString frmRulesList::memo() const { return LstToLines(ui_->lstRules); }

void frmRulesList::cmdAdd_Click() { LstAddUnique(ui_->lstRules, ui_->txtRule->text()); }

void frmRulesList::cmdRemove_Click() { lstDeleteSelected(ui_->lstRules); }

void frmRulesList::cmdOk_Click()
{
    cancelled_ = false;
    gFormCancelled = kFormOk;
    QDialog::accept();
}

void frmRulesList::cmdCancel_Click()
{
    cancelled_ = true;
    gFormCancelled = kFormCancelled;
    QDialog::reject();
}

void frmRulesList::reject() { cmdCancel_Click(); }

} // namespace ff
