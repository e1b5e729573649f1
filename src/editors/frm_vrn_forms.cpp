#include "editors/frm_vrn_forms.h"

#include "common/text_utils.h"
#include "editors/vrn_form_list.h"
#include "ui_frm_vrn_forms.h"

#include <algorithm>

#include <QKeyEvent>

namespace ff {

frmVrnForms::frmVrnForms(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmVrnForms>())
{
    ui_->setupUi(this);
    // No border, title bar or close box: the list's own buttons end it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui_->lstVrnForms->addItems(VrnFormEntries());
    // Wide enough for the longest form's name, beside the list's frame,
    // scroll bar and the dialog's margins.
    constexpr int kListSurround = 70;
    resize(std::max(width(), ui_->lstVrnForms->sizeHintForColumn(0) + kListSurround), height());
    // An entry is taken whenever the list's selection changes, by a click or
    // by the arrow keys, so that the default button (Enter) takes the entry
    // the list shows as chosen.
    connect(ui_->lstVrnForms, &QListWidget::itemClicked, this, &frmVrnForms::lstVrnForms_Click);
    connect(ui_->lstVrnForms, &QListWidget::itemSelectionChanged, this, &frmVrnForms::lstVrnForms_Click);
    connect(ui_->lstVrnForms, &QListWidget::itemDoubleClicked, this, &frmVrnForms::lstVrnForms_DblClick);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmVrnForms::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmVrnForms::cmdCancel_Click);
    // The chooser opens with nothing chosen. A list that has the focus marks
    // its first entry as the current one, which reads as a choice that OK
    // would not hand over; so the focus starts on OK, and the list marks
    // nothing until an entry is clicked or the list is tabbed to.
    ui_->cmdOk->setFocus();
}

frmVrnForms::~frmVrnForms() = default;

QString frmVrnForms::formType() const
{
    // Only OK (or a double-click) hands a choice over; a window closed any
    // other way chose nothing.
    return result() == QDialog::Accepted ? UTrim(ui_->lblFormType->text()) : QString();
}

void frmVrnForms::lstVrnForms_Click()
{
    // The selected entry: while the selection changes, the current item may
    // still be the one the keys or the mouse left.
    const QList<QListWidgetItem*> selected = ui_->lstVrnForms->selectedItems();
    const QListWidgetItem* item = selected.isEmpty() ? ui_->lstVrnForms->currentItem() : selected.front();
    const QString entry = item ? item->text() : QString();
    ui_->lblForms->setText(entry);
    const VrnFormChoice choice = SplitVrnFormEntry(entry);
    ui_->lblFormType->setText(choice.code);
    ui_->lblForm->setText(choice.title);
}

void frmVrnForms::lstVrnForms_DblClick()
{
    lstVrnForms_Click();
    cmdOk_Click();
}

void frmVrnForms::cmdOk_Click() { accept(); }

void frmVrnForms::cmdCancel_Click()
{
    ui_->lblFormType->clear();
    reject();
}

void frmVrnForms::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ff
