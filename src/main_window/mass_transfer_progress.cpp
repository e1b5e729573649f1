#include "main_window/mass_transfer_progress.h"

#include <QProgressDialog>

namespace ff {

MassTransferProgress::MassTransferProgress(QWidget* parent, int total)
    : dialog_(std::make_unique<QProgressDialog>(parent))
{
    dialog_->setObjectName(QLatin1String(kObjectName));
    dialog_->setWindowTitle(QStringLiteral("Mass Fieldferry (Database)"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setRange(0, total);
}

MassTransferProgress::~MassTransferProgress() = default;

bool MassTransferProgress::step(int n, int total)
{
    dialog_->setLabelText(QStringLiteral("Record %1 of %2").arg(n).arg(total));
    dialog_->setValue(n - 1);
    return !dialog_->wasCanceled();
}

bool MassTransferProgress::cancelled() const { return dialog_->wasCanceled(); }

void MassTransferProgress::finish()
{
    dialog_->setValue(dialog_->maximum());
    dialog_->hide();
}

} // namespace ff
