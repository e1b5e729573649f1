/*
 * Pickers over the global prompt cells. PromptPicker holds the shared behaviour: load() finds its
 * widgets by object name in the form a subclass has set up, fills the list with every prompt's
 * trimmed name, takes out the prompt being edited, and wires OK, Cancel, Delete and Edit.
 * frmPrompts3 adds a second list that mirrors the first; a click there sets a second label. The
 * Pick functions run a form modally and read its selection and labels afterwards.
 * ShowPromptsModeless leaves the form open and deletes it when it finishes.
 */
#include "settings/frm_prompts.h"

#include "ui_frm_prompts.h"
#include "ui_frm_prompts3.h"

#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "common/text_utils.h"
#include "platform/controls/list_helpers.h"
#include "platform/dialogs/dialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace ff {

namespace {

// Empty until InstallPromptEditor sets it; while empty, Edit only sets gPromptCell.
PromptEditorOpener gPromptEditor;

// A change of the list's selection shows the selected entry in the label.
void ShowSelectionIn(QListWidget* list, QLabel* label)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, label, [list, label] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // A cleared selection leaves the label showing its last text.
        if (!selected.isEmpty())
            label->setText(selected.first()->text());
    });
}

void FillList(QListWidget* list)
{
    list->clear();
    list->addItems(FillPromptList(*gPromptCells));
}

} // namespace

QStringList FillPromptList(const PromptCells& cells)
{
    QStringList names;
    for (const auto& prompt : cells)
        names << UTrim(prompt->Name);
    return names;
}

PromptEditorOpener InstallPromptEditor(PromptEditorOpener opener)
{
    // Swapping hands back the opener that was installed before, so a caller can put it back later;
    // installing an empty opener turns Edit's editor off.
    std::swap(gPromptEditor, opener);
    return opener;
}

PromptPicker::PromptPicker(QWidget* parent) : QDialog(parent) {}

void PromptPicker::load(const QString& editedPromptName)
{
    // Widgets are looked up at load time, so the subclass's setupUi must run before load; a name
    // missing from the form leaves a null pointer.
    lstPrompts = findChild<QListWidget*>(QStringLiteral("lstPrompts"));
    lblPromptLabel = findChild<QLabel*>(QStringLiteral("lblPromptLabel"));
    lblPromptName = findChild<QLabel*>(QStringLiteral("lblPromptName"));
    ShowSelectionIn(lstPrompts, lblPromptName);
    connect(lstPrompts, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lblPromptName->setText(item->text());
        cmdOk_Click();
    });
    connect(findChild<QPushButton*>(QStringLiteral("cmdOk")), &QPushButton::clicked, this, &PromptPicker::cmdOk_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &PromptPicker::cmdCancel_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdDelete")), &QPushButton::clicked, this,
            &PromptPicker::cmdDelete_Click);
    connect(findChild<QPushButton*>(QStringLiteral("cmdEdit")), &QPushButton::clicked, this,
            &PromptPicker::cmdEdit_Click);

    FillList(lstPrompts);
    if (lstPrompts->count() > 0) {
        // Selecting row 0 puts the first name in the label through the selection handler.
        lstPrompts->setCurrentRow(0);
        // The edited prompt is selected (its name goes to the label) and
        // taken out, which leaves no entry selected.
        const int edited = LstIndexOf(lstPrompts, editedPromptName, false);
        if (edited >= 0) {
            lstPrompts->setCurrentRow(edited);
            // The list and its selection model are both blocked while the item goes, so the label
            // keeps the edited prompt's name rather than a neighbour's.
            const QSignalBlocker block(lstPrompts);
            const QSignalBlocker blockSelection(lstPrompts->selectionModel());
            delete lstPrompts->takeItem(edited);
            lstPrompts->clearSelection();
            lstPrompts->setCurrentRow(-1);
        }
    }
    // frmPrompts3 fills its second list at this point.
    afterFill();
    if (lstPrompts->count() == 0)
        CurrentDialogs().message(QStringLiteral("No other prompts exist at this time."));
    // Reset to OK after filling, so only the Cancel button marks the form cancelled; the close box
    // and a double click count as OK.
    gFormCancelled = kFormOk;
}

void PromptPicker::cmdOk_Click() { accept(); }

void PromptPicker::cmdCancel_Click()
{
    gFormCancelled = kFormCancelled;
    reject();
}

void PromptPicker::cmdDelete_Click()
{
    const QString name = lblPromptName->text().trimmed();
    // Nothing is deleted unless the answer is Yes. The name comes from the label, not from the
    // list's selection.
    if (CurrentDialogs().ask(QStringLiteral("Delete ") + name, DefaultTitle(), Buttons::YesNo) != Answer::Yes)
        return;
    if (gPromptCells->Item(name))
        gPromptCells->Delete(name);
    else
        CurrentDialogs().message(QStringLiteral("PromptCell ") + name +
                                 QStringLiteral(" does not exists - deletion cancelled."));
    // The list is refilled from all current cells.
    FillList(lstPrompts);
}

void PromptPicker::cmdEdit_Click()
{
    const QString name = lblPromptName->text();
    if (name.isEmpty())
        return;
    const auto prompt = gPromptCells->Item(name);
    // A name with no cell leaves a fresh, empty cell in gPromptCell and opens no editor.
    gPromptCell = prompt ? prompt : std::make_shared<PromptCell>();
    if (prompt && gPromptEditor)
        gPromptEditor(this);
}

frmPrompts::frmPrompts(QWidget* parent, const QString& editedPromptName)
    : PromptPicker(parent), ui_(std::make_unique<Ui::frmPrompts>())
{
    ui_->setupUi(this);
    load(editedPromptName);
}

frmPrompts::~frmPrompts() = default;

frmPrompts3::frmPrompts3(QWidget* parent, const QString& editedPromptName)
    : PromptPicker(parent), ui_(std::make_unique<Ui::frmPrompts3>())
{
    ui_->setupUi(this);
    // Set before load, because load's afterFill fills lstPrompts2.
    lstPrompts2 = ui_->lstPrompts2;
    lblPromptLabel2 = ui_->lblPromptLabel2;
    lblPromptName2 = ui_->lblPromptName2;
    connect(lstPrompts2, &QListWidget::itemClicked, lblPromptName2,
            [this](QListWidgetItem* item) { lblPromptName2->setText(item->text()); });
    load(editedPromptName);
}

frmPrompts3::~frmPrompts3() = default;

void frmPrompts3::afterFill()
{
    // This runs after load cleared the selection without signals, so here the selection handler
    // puts the first entry's name in the label.
    if (lstPrompts->count() > 0)
        lstPrompts->setCurrentRow(0);
    // Blocked so that filling the second list changes no label.
    const QSignalBlocker block(lstPrompts2);
    lstPrompts2->clear();
    for (int i = 0; i < lstPrompts->count(); ++i)
        lstPrompts2->addItem(lstPrompts->item(i)->text());
}

namespace {

PromptPick Read(const PromptPicker& picker, const QLabel* second)
{
    PromptPick pick;
    // selected is false when the edited prompt was taken out and nothing has been chosen since,
    // even though the label still holds that prompt's name.
    pick.selected = !picker.lstPrompts->selectedItems().isEmpty();
    pick.name = picker.lblPromptName->text();
    if (second)
        pick.name2 = second->text();
    return pick;
}

} // namespace

PromptPick PickPrompt(QWidget* parent, const QString& editedPromptName)
{
    frmPrompts form(parent, editedPromptName);
    form.exec();
    // Read after exec whatever the outcome; gFormCancelled tells Cancel apart from the other
    // closes.
    return Read(form, nullptr);
}

PromptPick PickTwoPrompts(QWidget* parent, const QString& editedPromptName)
{
    frmPrompts3 form(parent, editedPromptName);
    form.exec();
    return Read(form, form.lblPromptName2);
}

frmPrompts* ShowPromptsModeless(QWidget* parent, const QString& editedPromptName, const QString& hint)
{
    auto* form = new frmPrompts(parent, editedPromptName);
    // finished fires for accept and for reject, so the modeless form deletes itself however it
    // closes.
    QObject::connect(form, &QDialog::finished, form, &QObject::deleteLater);
    form->lblPromptLabel->setText(hint);
    form->show();
    return form;
}

} // namespace ff
