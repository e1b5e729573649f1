/*
 * Lists the names of gImportPromptCells and remembers the prompt matching the last clicked name.
 * picked reports it only when the dialog was accepted and not cancelled. A double click selects
 * and accepts in one step.
 */
#include "editors/frm_import_prompt.h"

#include "common/text_utils.h"
#include "layouts/layout_globals.h"
#include "platform/dialogs/dialogs.h"
#include "ui_frm_import_prompt.h"

namespace ff {

frmImportPrompt::frmImportPrompt(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmImportPrompt>())
{
    ui_->setupUi(this);
    connect(ui_->lstPrompts, &QListWidget::itemClicked, this, &frmImportPrompt::lstPrompts_Click);
    connect(ui_->lstPrompts, &QListWidget::itemDoubleClicked, this, &frmImportPrompt::lstPrompts_DblClick);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmImportPrompt::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmImportPrompt::cmdCancel_Click);
}

frmImportPrompt::~frmImportPrompt() = default;

void frmImportPrompt::Form_Load()
{
    ui_->lstPrompts->clear();
    for (const auto& prompt : *gImportPromptCells)
        ui_->lstPrompts->addItem(UTrim(prompt->Name));
    // The message shows, yet the empty form still opens afterwards.
    if (ui_->lstPrompts->count() == 0)
        CurrentDialogs().message(QStringLiteral("No other prompts exist at this time."), QString());
    cancelled_ = false;
}

void frmImportPrompt::lstPrompts_Click()
{
    const QListWidgetItem* item = ui_->lstPrompts->currentItem();
    ui_->lblPromptName->setText(item ? item->text() : QString());
    // A name not in the collection leaves the earlier pick in clicked_; clicking it does not clear
    // the pick.
    if (gImportPromptCells->ItemExists(ui_->lblPromptName->text()))
        clicked_ = gImportPromptCells->Item(ui_->lblPromptName->text());
}

void frmImportPrompt::lstPrompts_DblClick()
{
    lstPrompts_Click();
    cmdOk_Click();
}

void frmImportPrompt::cmdOk_Click() { accept(); }

void frmImportPrompt::cmdCancel_Click()
{
    cancelled_ = true;
    reject();
}

std::shared_ptr<PromptCell> frmImportPrompt::picked() const
{
    // Both checks are needed: cancelled_ covers the Cancel button, and result covers the close box
    // and Escape, which reject without setting cancelled_.
    return cancelled_ || result() != QDialog::Accepted ? nullptr : clicked_;
}

} // namespace ff
