/*
 * Runs a modal list of layout entries from which the user picks one and may delete entries, then
 * reports the entries left, the chosen one and whether the dialog was cancelled. pick() fills the
 * list, blocks in exec() and then reads result(), so the flag reset by fill() and set by reject()
 * belongs to that one run. Each caption label is routed through the event filter so clicking it
 * acts like its button.
 */
#include "main_window/frm_select_layout.h"

#include "platform/dialogs/dialogs.h"
#include "ui_frm_select_layout.h"

#include <QEvent>
#include <QStyle>

namespace ff {

frmSelectLayout::frmSelectLayout(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmSelectLayout>())
{
    ui_->setupUi(this);
    setModal(true);
    const QSize big(32, 32);
    // Each theme icon falls back to the style's standard icon when the theme lacks it.
    ui_->imaDelete->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete"), style()->standardIcon(QStyle::SP_TrashIcon)));
    ui_->imaCancel->setIcon(
        QIcon::fromTheme(QStringLiteral("dialog-cancel"), style()->standardIcon(QStyle::SP_DialogCancelButton)));
    ui_->imaOk->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok"), style()->standardIcon(QStyle::SP_DialogOkButton)));
    for (QToolButton* image : {ui_->imaDelete, ui_->imaCancel, ui_->imaOk})
        image->setIconSize(big);
    connect(ui_->imaOk, &QToolButton::clicked, this, &frmSelectLayout::imaOk_Click);
    connect(ui_->imaCancel, &QToolButton::clicked, this, &frmSelectLayout::imaCancel_Click);
    connect(ui_->imaDelete, &QToolButton::clicked, this, &frmSelectLayout::imaDelete_Click);
    // A double-click on an entry accepts the dialog the same way as Ok.
    connect(ui_->lstLayout, &QListWidget::itemDoubleClicked, this, &frmSelectLayout::imaOk_Click);
    // Labels have no clicked signal, so the filter turns a release on each caption into its
    // button's action.
    for (QLabel* caption : {ui_->lblOk, ui_->lblCancel, ui_->lblDelete})
        caption->installEventFilter(this);
}

frmSelectLayout::~frmSelectLayout() = default;

bool frmSelectLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == ui_->lblOk)
            imaOk_Click();
        else if (watched == ui_->lblCancel)
            imaCancel_Click();
        else if (watched == ui_->lblDelete)
            imaDelete_Click();
    }
    // The event is then handed to QDialog's filter rather than consumed here.
    return QDialog::eventFilter(watched, event);
}

void frmSelectLayout::fill(const QStringList& entries)
{
    // A dialog shown again must not report the cancel of its previous run.
    cancelled_ = false;
    ui_->lstLayout->clear();
    ui_->lstLayout->addItems(entries);
}

void frmSelectLayout::imaOk_Click() { accept(); }

void frmSelectLayout::imaCancel_Click() { reject(); }

void frmSelectLayout::reject()
{
    // Cancel, the close box and Escape alike: nothing chosen, nothing struck.
    cancelled_ = true;
    // With the selection cleared, result() takes no chosen entry from it.
    ui_->lstLayout->clearSelection();
    QDialog::reject();
}

void frmSelectLayout::imaDelete_Click()
{
    // Nothing selected: nothing is asked or deleted.
    const auto selected = ui_->lstLayout->selectedItems();
    if (selected.isEmpty())
        return;
    // The question names only the first selected entry, though every selected item is deleted.
    if (CurrentDialogs().ask(QStringLiteral("Delete ") + selected.front()->text() + QStringLiteral(".  Are you sure?"),
                             QString(), Buttons::YesNo)
        != Answer::Yes)
        return;
    // Deleting a QListWidgetItem removes it from its list, so result() no longer lists it.
    qDeleteAll(selected);
}

LayoutPick frmSelectLayout::result() const
{
    LayoutPick pick;
    for (int i = 0; i < ui_->lstLayout->count(); ++i)
        pick.remaining << ui_->lstLayout->item(i)->text();
    const auto selected = ui_->lstLayout->selectedItems();
    if (!selected.isEmpty())
        pick.chosen = selected.front()->text();
    else if (pick.remaining.size() == 1)
        pick.chosen = pick.remaining.front();
    pick.cancelled = cancelled_;
    return pick;
}

LayoutPick frmSelectLayout::pick(const QStringList& entries)
{
    fill(entries);
    // exec()'s return value is not used; whether the user cancelled is read from cancelled_.
    exec();
    return result();
}

} // namespace ff
