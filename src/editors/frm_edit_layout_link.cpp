/*
 * Sets up the link-editing form, whose OK and Cancel only close it with accept or reject.
 * ShowEditLayoutLink runs it modally and drops the result.
 */
#include "editors/frm_edit_layout_link.h"

#include "ui_frm_edit_layout_link.h"

namespace ff {

frmEditLayoutLink::frmEditLayoutLink(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmEditLayoutLink>())
{
    ui_->setupUi(this);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmEditLayoutLink::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmEditLayoutLink::cmdCancel_Click);
}

frmEditLayoutLink::~frmEditLayoutLink() = default;

void frmEditLayoutLink::cmdOk_Click() { accept(); }

void frmEditLayoutLink::cmdCancel_Click() { reject(); }

void ShowEditLayoutLink(QWidget* parent)
{
    frmEditLayoutLink form(parent);
    // The exec result is not read, so OK and Cancel end alike.
    form.exec();
}

} // namespace ff
