/*
 * Renames the stored prompt. Form_Load keeps the trimmed current name and shows it in the text
 * box. The constructor builds two toolbar actions named CANCEL and RENAME, and both go to
 * tlbDataRules_ButtonClick. RENAME passes the old name and the trimmed new name to
 * RenameStoredPrompt. A non-empty refusal is shown in lblmsg and the dialog stays open; otherwise
 * name_ takes the cleaned new name and the dialog accepts.
 */
#include "editors/frm_prompt_cell_rename.h"

#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "editors/prompt_commands.h"
#include "platform/controls/form_helpers.h"
#include "ui_frm_prompt_cell_rename.h"

#include <QAction>

namespace ff {

frmPromptCellRename::frmPromptCellRename(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmPromptCellRename>())
{
    ui_->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    const std::pair<const char*, const char*> buttons[] = {{"CANCEL", "Cancel"}, {"RENAME", "Rename"}};
    for (const auto& [key, caption] : buttons) {
        QAction* button = ui_->tlbDataRules->addAction(QString::fromLatin1(caption));
        button->setObjectName(QString::fromLatin1(key));
        // key = key copies the structured binding into the lambda, which a C++17 lambda cannot
        // capture directly.
        connect(button, &QAction::triggered, this, [this, key = key] { tlbDataRules_ButtonClick(QString::fromLatin1(key)); });
    }
}

frmPromptCellRename::~frmPromptCellRename() = default;

void frmPromptCellRename::Form_Load(const QString& current)
{
    name_ = UTrim(current);
    ui_->txtPromptCellName->setText(name_);
}

void frmPromptCellRename::tlbDataRules_ButtonClick(const QString& key)
{
    const QString pressed = UTrim(key);
    if (pressed == QLatin1String("CANCEL")) {
        reject();
    } else if (pressed == QLatin1String("RENAME")) {
        const QString refusal = RenameStoredPrompt(name_, UTrim(ui_->txtPromptCellName->text()));
        if (!refusal.isEmpty()) {
            DisplayMsg(ui_->lblmsg, refusal, 0x000000);
            return;
        }
        // name_ changes only after RenameStoredPrompt refused nothing, so after a cancel or a
        // refusal name() still gives the old name.
        name_ = CleanCellName(UTrim(ui_->txtPromptCellName->text()));
        accept();
    }
}

} // namespace ff
