/*
 * Sets up the generated layout and makes OK, its only way out, accept the dialog.
 */
#include "editors/frm_translate.h"

#include "ui_frm_translate.h"

namespace ff {

frmTranslate::frmTranslate(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmTranslate>())
{
    ui_->setupUi(this);
    // Title bar with no close box; the emptied reject() keeps Escape from closing it too.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui_->CmdOK, &QPushButton::clicked, this, &frmTranslate::cmdOk_Click);
}

frmTranslate::~frmTranslate() = default;

void frmTranslate::cmdOk_Click() { accept(); }

} // namespace ff
