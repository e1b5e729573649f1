#include "main_window/mass_transfer_progress.h"

#include <QFontMetrics>
#include <QProgressDialog>

namespace ff {

namespace {
// Room a title bar takes beside its text: the window's icon and its
// minimise, maximise and close buttons.
constexpr int kTitleBarButtonsWidth = 160;
} // namespace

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
    // Left to itself the dialog is as wide as "Record n of N", narrower than
    // its own title; the title bar also holds the window's buttons.
    // Title bars mostly set their text in bold.
    QFont titleFont = dialog_->font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(dialog_->windowTitle());
    dialog_->setMinimumWidth(titleWidth + kTitleBarButtonsWidth);
    dialog_->resize(dialog_->minimumWidth(), dialog_->sizeHint().height());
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
