/*
 * Builds the extract form and gathers its three ending options in order, so a click passes its
 * index. The checked option becomes the ending text.
 */
#include "editors/frm_extract.h"

#include "ui_frm_extract.h"

namespace ff {

frmExtract::frmExtract(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmExtract>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    optEnding_ = {ui_->optEnding_0, ui_->optEnding_1, ui_->optEnding_2};
    for (int i = 0; i < optEnding_.size(); ++i)
        connect(optEnding_[i], &QRadioButton::clicked, this, [this, i] { optEnding_Click(i); });
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmExtract::cmdOk_Click);
}

frmExtract::~frmExtract() = default;

QString frmExtract::ExtractEnding() const
{
    if (ui_->optEnding_0->isChecked())
        return QStringLiteral("\r\n");
    if (ui_->optEnding_1->isChecked())
        return QStringLiteral("ANY");
    if (ui_->optEnding_2->isChecked())
        return ui_->txtending->text();
    return {};
}

void frmExtract::optEnding_Click(int index) { ui_->txtending->setVisible(index == 2); }

void frmExtract::cmdOk_Click() { accept(); }

} // namespace ff
