/*
 * A notice that closes itself. A single-shot timer, started in the constructor, closes the dialog,
 * and WA_DeleteOnClose then deletes it.
 */
#include "settings/frm_pause.h"

#include "ui_frm_pause.h"

namespace ff {

frmPause::frmPause(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmPause>())
{
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1.start();
}

frmPause::~frmPause() = default;

frmPause* ShowPause(QWidget* parent, const QString& caption, int intervalMs)
{
    auto* form = new frmPause(parent);
    form->setWindowTitle(caption);
    // start(intervalMs) restarts the timer the constructor started, so the new interval counts
    // from this point.
    form->Timer1.start(intervalMs);
    form->show();
    return form;
}

} // namespace ff
