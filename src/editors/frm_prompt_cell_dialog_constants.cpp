// frmPromptCellDialog's constants mode on the Appraisal tab: "Define
// Constants" shows "Save Constants" and the constants editor, a one-line
// box laid over one value cell of the form-field grid. The box lives on the
// grid's viewport, so it scrolls with the cell it covers.

#include "editors/frm_prompt_cell_dialog.h"

#include "editors/orv_constants.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QKeyEvent>

namespace ff {

RuleBuilder frmPromptCellDialog::catalogueRules()
{
    return [this](const QString& description, rules& among) { return session_.RuleFromCatalogue(description, among); };
}

void frmPromptCellDialog::wireConstants()
{
    QLineEdit* editor = ui_->txtorvConstant;
    editor->setParent(ui_->msfOrv->viewport());
    editor->hide();
    editor->installEventFilter(this);
    connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) { session_.txtorvConstant = text; });
    connect(ui_->ckbDefineConstants, &QCheckBox::clicked, this, [this](bool ticked) {
        act("ckbDefineConstants_Click",
            [&] { OrvConstantsEditor(session_, catalogueRules()).ckbDefineConstants_Click(ticked ? 1 : 0); });
    });
    connect(ui_->cmdConstants, &QPushButton::clicked, this, [this] {
        act("cmdConstants_Click", [&] { OrvConstantsEditor(session_, catalogueRules()).cmdConstants_Click(); });
    });
}

bool frmPromptCellDialog::constantsEditorKey(QKeyEvent* event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = kKeyEnter; break;
    case Qt::Key_Up: code = kKeyUp; break;
    case Qt::Key_Down: code = kKeyDown; break;
    default: return false; // the box edits its text itself
    }
    act("txtorvConstant_KeyDown", [&] { OrvConstantsEditor(session_, catalogueRules()).txtorvConstant_KeyDown(code); });
    // Enter must not reach the dialog's default button.
    return true;
}

void frmPromptCellDialog::showConstants()
{
    const PromptEditorSession& s = session_;
    const bool on = s.ckbDefineConstants != 0;
    {
        const QSignalBlocker block(ui_->ckbDefineConstants);
        ui_->ckbDefineConstants->setChecked(on);
    }
    ui_->cmdConstants->setVisible(on);
    QLineEdit* editor = ui_->txtorvConstant;
    const int row = s.orvConstantRow;
    if (!on || row < 0 || row >= ui_->msfOrv->rowCount()) {
        editor->hide();
        placedConstantRow_ = -1;
        return;
    }
    if (editor->text() != s.txtorvConstant)
        editor->setText(s.txtorvConstant);
    const QModelIndex cell = ui_->msfOrv->model()->index(row, 1);
    // The box takes the focus when it is laid over another cell, not at
    // every redisplay of the dialog.
    const bool moved = placedConstantRow_ != row;
    placedConstantRow_ = row;
    if (moved)
        ui_->msfOrv->scrollTo(cell);
    editor->setGeometry(ui_->msfOrv->visualRect(cell));
    editor->show();
    editor->raise();
    if (moved) {
        editor->setFocus();
        editor->selectAll();
    }
}

} // namespace ff
