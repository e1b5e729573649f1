/*
 * A modal list dialog serving as the LayoutPicker: pick fills the list with the entries, runs the
 * dialog and reports both the entries still listed and the one chosen. Delete removes selected
 * entries from the list after a yes, so callers learn of deletions only from the remaining list.
 */
#include "main_window/select_layout_dialog.h"

#include "platform/dialogs/dialogs.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ff {

SelectLayoutDialog::SelectLayoutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectLayout"));
    setWindowTitle(QStringLiteral("Select A Layout File"));
    setModal(true);
    lstLayout_ = new QListWidget(this);
    lstLayout_->setObjectName(QStringLiteral("lstLayout"));
    lstLayout_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* del = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(del, &QPushButton::clicked, this, &SelectLayoutDialog::cmdDelete_Click);
    connect(lstLayout_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstLayout_);
    layout->addWidget(buttons);
}

void SelectLayoutDialog::cmdDelete_Click()
{
    const auto selected = lstLayout_->selectedItems();
    if (selected.isEmpty())
        return;
    // The question names only the first selected entry; a yes removes every selected one.
    if (CurrentDialogs().ask(QStringLiteral("Delete ") + selected.front()->text()
                                 + QStringLiteral(".  Are you sure?"),
                             windowTitle(), Buttons::YesNo)
        != Answer::Yes)
        return;
    // Deleting a QListWidgetItem takes it out of its list widget.
    qDeleteAll(selected);
}

LayoutPick SelectLayoutDialog::pick(const QStringList& entries)
{
    lstLayout_->clear();
    lstLayout_->addItems(entries);
    // Cancel or close drops the selection, leaving only the single-entry rule below to choose.
    if (exec() != QDialog::Accepted)
        lstLayout_->clearSelection();
    LayoutPick result;
    for (int i = 0; i < lstLayout_->count(); ++i)
        result.remaining << lstLayout_->item(i)->text();
    const auto selected = lstLayout_->selectedItems();
    if (!selected.isEmpty())
        result.chosen = selected.front()->text();
    else if (result.remaining.size() == 1)
        result.chosen = result.remaining.front();
    return result;
}

} // namespace ff
