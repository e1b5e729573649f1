/*
 * Asks for a name in a frameless dialog: OK accepts, Cancel empties the box and then rejects, and
 * name() returns UTrim of the box's text whichever button closed it.
 */
#include "editors/frm_name.h"

#include "common/text_utils.h"
#include "ui_frm_name.h"

namespace ff {

frmName::frmName(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmName>())
{
    ui_->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmName::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmName::cmdCancel_Click);
}

frmName::~frmName() = default;

QString frmName::name() const { return UTrim(ui_->txtname->text()); }

void frmName::cmdOk_Click() { accept(); }

void frmName::cmdCancel_Click()
{
    // Emptied before reject so that name() reads the empty box after Cancel.
    ui_->txtname->clear();
    reject();
}

} // namespace ff
