/*
 * Shows the report cell's rule descriptions with three buttons. Each button stores its code in
 * gOverwriteChoice and closes the dialog as accepted, so callers read the global, not exec's
 * result.
 */
#include "editors/frm_data_overwrite.h"

#include "editors/data_rule_copy.h"
#include "editors/editor_icons.h"
#include "ui_frm_data_overwrite.h"

namespace ff {

frmDataOverWrite::frmDataOverWrite(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmDataOverWrite>())
{
    ui_->setupUi(this);
    // Only a title and a close box. Closing leaves the value Form_Load set: 0, Cancel.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    ui_->cmdOverwrite->setIcon(EditorIcon("button_paste.svg", "edit-paste"));
    ui_->cmdAppend->setIcon(EditorIcon("button_add.svg", "list-add"));
    ui_->cmdCancel->setIcon(EditorIcon("button_cancel.svg", "dialog-cancel"));
    connect(ui_->cmdOverwrite, &QToolButton::clicked, this, &frmDataOverWrite::cmdOverwrite_Click);
    connect(ui_->cmdAppend, &QToolButton::clicked, this, &frmDataOverWrite::cmdAppend_Click);
    connect(ui_->cmdCancel, &QToolButton::clicked, this, &frmDataOverWrite::cmdCancel_Click);
}

frmDataOverWrite::~frmDataOverWrite() = default;

void frmDataOverWrite::Form_Load(const QStringList& ruleDescriptions)
{
    gOverwriteChoice = kOverwriteCancel;
    ui_->lstOrvCellRules->clear();
    ui_->lstOrvCellRules->addItems(ruleDescriptions);
}

void frmDataOverWrite::cmdOverwrite_Click() { answer(kOverwriteRules); }

void frmDataOverWrite::cmdAppend_Click() { answer(kAppendRules); }

void frmDataOverWrite::cmdCancel_Click() { answer(kOverwriteCancel); }

void frmDataOverWrite::answer(std::int16_t choice)
{
    // The code is stored before accept, so it is in place when exec returns. Cancel accepts too,
    // so only the stored code tells the answers apart.
    gOverwriteChoice = choice;
    accept();
}

} // namespace ff
