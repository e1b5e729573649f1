/*
 * Shows the six-button overwrite question as a modal tool window. Each button's click stores its
 * answer code in gYesNoAnswer and accepts the dialog, and AskOverwrite then returns that global.
 */
#include "settings/frm_yes_no.h"

#include "ui_frm_yes_no.h"

#include "common/dialog_results.h"

namespace ff {

frmYesNo::frmYesNo(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmYesNo>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    const std::pair<QPushButton*, std::int16_t> buttons[] = {
        {ui_->cmdYes, kYesNoYes},       {ui_->cmdYes2All, kYesNoYesToAll},
        {ui_->cmdNo, kYesNoNo},         {ui_->cmdNo2All, kYesNoNoToAll},
        {ui_->cmdPrompt, kYesNoPromptEachTime}, {ui_->cmdCancel, kYesNoCancel},
    };
    for (const auto& [button, value] : buttons)
        connect(button, &QPushButton::clicked, this, [this, value = value] { answer(value); });
}

frmYesNo::~frmYesNo() = default;

void frmYesNo::answer(std::int16_t value)
{
    // Stored before accept(), so the value is already in place when exec() returns in
    // AskOverwrite.
    gYesNoAnswer = value;
    accept();
}

std::int16_t AskOverwrite(QWidget* parent, const QString& question)
{
    frmYesNo form(parent);
    form.ui().lblOverwrite->setText(question);
    form.exec();
    // If the close box ended the dialog, nothing was stored, and this returns whatever
    // gYesNoAnswer held before.
    return gYesNoAnswer;
}

} // namespace ff
