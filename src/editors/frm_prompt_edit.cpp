/*
 * Window over a RawPromptEditor: each edit or click is handed to the editor, and showEditor then
 * rewrites every box, check box and list from the editor's state. Typing in a line box goes
 * straight to editor_.setBox. List clicks and command buttons go through act, which runs the
 * handler under RunEvent and then refreshes, and does nothing once the form has unloaded. done
 * unloads the editor only once, however the window closes. ShowRawPromptEditor creates a form that
 * deletes itself on close, loads it, then runs it modal or modeless.
 */
#include "editors/frm_prompt_edit.h"

#include "common/error_handling.h"
#include "ui_frm_prompt_edit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace ff {

namespace {

// Signals are blocked so that refreshing the list raises no change signals back into the form. The
// items are replaced only when their texts differ, so an unchanged list is not cleared. For
// example, with the same items and selected 2, only the current row moves. With selected -1, any
// highlight is also cleared.
void ShowList(QListWidget* list, const ListState& state)
{
    const QSignalBlocker block(list);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    if (shown != state.items) {
        list->clear();
        list->addItems(state.items);
    }
    list->setCurrentRow(state.selected);
    if (state.selected < 0)
        list->clearSelection();
}

} // namespace

frmPromptEdit::frmPromptEdit(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmPromptEdit>())
{
    ui_->setupUi(this);
    layOut();
    // What the user types is the editor's at once; only the prompt's own
    // boxes are ever stored.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::textEdited, this,
                [this, box](const QString& text) { editor_.setBox(box->objectName(), text); });
    // textChanged also fires when showEditor calls setPlainText, unlike QLineEdit::textEdited, so
    // showing_ keeps that echo from being written back into the editor.
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        connect(box, &QPlainTextEdit::textChanged, this, [this, box] {
            if (!showing_)
                editor_.setBox(box->objectName(), box->toPlainText());
        });
    // The editor keeps check states as the integers 0 and 1, not as bools.
    connect(ui_->ckbBold, &QCheckBox::clicked, this, [this](bool on) { editor_.ckbBold = on ? 1 : 0; });

    wireList(ui_->lstPromptName, &RawPromptEditor::lstPromptName_Click);
    wireList(ui_->lstDataCellNames, &RawPromptEditor::lstDataCellNames_Click);
    wireList(ui_->lstOrvCellNames, &RawPromptEditor::lstOrvCellNames_Click);
    wireList(ui_->lstPromptRuleNames, &RawPromptEditor::lstPromptRuleNames_Click);
    wireList(ui_->lstDataRuleNames, &RawPromptEditor::lstDataRuleNames_Click);
    wireList(ui_->lstOrvRuleNames, &RawPromptEditor::lstOrvRuleNames_Click);

    const std::pair<QPushButton*, void (RawPromptEditor::*)()> commands[] = {
        {ui_->CmdDelete, &RawPromptEditor::cmdDelete_Click},
        {ui_->cmdDeletePromptCell, &RawPromptEditor::cmdDeletePromptCell_Click},
        {ui_->cmdDeletePromptRule, &RawPromptEditor::cmdDeletePromptRule_Click},
        {ui_->cmddeleteDataCell, &RawPromptEditor::cmddeleteDataCell_Click},
        {ui_->cmdDeleteDataRule, &RawPromptEditor::cmdDeleteDataRule_Click},
        {ui_->cmdDeleteOrvCell, &RawPromptEditor::cmdDeleteOrvCell_Click},
        {ui_->cmdDeleteOrvRule, &RawPromptEditor::cmdDeleteOrvRule_Click},
        {ui_->cmdPromptSwapUp, &RawPromptEditor::cmdPromptSwapUp_Click},
        {ui_->cmdPromptSwapDown, &RawPromptEditor::cmdPromptSwapDown_Click},
    };
    // Each button's object name is copied into a QByteArray in the lambda, so the const char*
    // handed to act stays valid for every click.
    for (const auto& [button, command] : commands)
        connect(button, &QPushButton::clicked, this,
                [this, command = command, name = button->objectName().toLatin1()] {
                    act(name.constData(), [&] { (editor_.*command)(); });
                });
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmPromptEdit::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmPromptEdit::cmdCancel_Click);
}

frmPromptEdit::~frmPromptEdit() = default;

void frmPromptEdit::layOut()
{
    // The prompt list and the commands stand beside the boxes, never
    // scrolled away; each panel's rule boxes stand beside its cell boxes so
    // that the panels fit the window's height, and the boxes are as narrow
    // as their short values allow.
    ui_->layEdit->setStretch(0, 0);
    ui_->layEdit->setStretch(1, 1);
    ui_->lstPromptName->setMaximumWidth(170);
    for (QPushButton* command : {ui_->CmdDelete, ui_->cmdCancel, ui_->cmdOk})
        command->setMaximumWidth(170);
    for (QPushButton* command : {ui_->cmdPromptSwapUp, ui_->cmdPromptSwapDown, ui_->cmdDeletePromptCell})
        command->setMaximumWidth(55);
    for (QBoxLayout* panel : {ui_->layPromptPanel, ui_->layDataPanel, ui_->layOrvPanel})
        panel->setDirection(QBoxLayout::LeftToRight);
    for (QFormLayout* form : findChildren<QFormLayout*>())
        form->setVerticalSpacing(2);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setMinimumWidth(60);
    // An Ignored horizontal policy makes a box take its width from the layout instead of from its
    // text's size hint, down to the 60-pixel minimum set above.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setSizePolicy(QSizePolicy::Ignored, box->sizePolicy().verticalPolicy());
    // A prompt's name is a page's text, of any length: it wraps within the
    // strip and never widens the window.
    ui_->lblPromptName->setWordWrap(true);
    ui_->lblPromptName->setSizePolicy(QSizePolicy::Ignored, ui_->lblPromptName->sizePolicy().verticalPolicy());
    resize(1260, 720);
}

void frmPromptEdit::wireList(QListWidget* list, void (RawPromptEditor::*click)(int))
{
    connect(list, &QListWidget::itemClicked, this, [this, list, click](QListWidgetItem* item) {
        // The row is taken from the clicked item before act runs, and the click handler receives
        // it as an index.
        const int index = list->row(item);
        act("List_Click", [&] { (editor_.*click)(index); });
    });
}

void frmPromptEdit::Form_Load()
{
    RunEvent("Form_Load", [this] { editor_.Form_Load(); });
    showEditor();
}

void frmPromptEdit::act(const char* event, const std::function<void()>& handling)
{
    // After done has unloaded the editor, late clicks and signals are dropped instead of reaching
    // an editor that has unloaded.
    if (unloaded_)
        return;
    RunEvent(event, handling);
    showEditor();
}

// showing_ stays true through the whole refresh so that the plain-text boxes' textChanged handlers
// ignore the writes below. A box is rewritten only when its text differs, so a box the user is
// typing in keeps its cursor.
void frmPromptEdit::showEditor()
{
    showing_ = true;
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        const QString text = editor_.box(box->objectName());
        if (box->text() != text)
            box->setText(text);
    }
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>()) {
        const QString text = editor_.box(box->objectName());
        if (box->toPlainText() != text)
            box->setPlainText(text);
    }
    ui_->lblPromptName->setText(editor_.box(QStringLiteral("lblPromptName")));
    ui_->ckbBold->setChecked(editor_.ckbBold != 0);
    ui_->ckbDataCellDefault->setChecked(editor_.ckbDataCellDefault != 0);
    ui_->ckbOrvCellDefault->setChecked(editor_.ckbOrvCellDefault != 0);
    ShowList(ui_->lstPromptName, editor_.lstPromptName);
    ShowList(ui_->lstPromptRuleNames, editor_.lstPromptRuleNames);
    ShowList(ui_->lstPromptCellRules, editor_.lstPromptCellRules);
    ShowList(ui_->lstDataCellNames, editor_.lstDataCellNames);
    ShowList(ui_->lstDataRuleNames, editor_.lstDataRuleNames);
    ShowList(ui_->lstDataRules, editor_.lstDataRules);
    ShowList(ui_->lstOrvCellNames, editor_.lstOrvCellNames);
    ShowList(ui_->lstOrvRuleNames, editor_.lstOrvRuleNames);
    ShowList(ui_->lstOrvRules, editor_.lstOrvRules);
    showing_ = false;
}

void frmPromptEdit::cmdOk_Click()
{
    bool stored = false;
    // act refreshes the window first; the window closes only when the editor reports that the
    // prompt was stored, otherwise it stays open.
    act("cmdOk_Click", [&] { stored = editor_.cmdOk_Click(); });
    if (stored)
        done(QDialog::Accepted);
}

void frmPromptEdit::cmdCancel_Click()
{
    act("cmdCancel_Click", [this] { editor_.cmdCancel_Click(); });
    // Cancel closes the window whatever the editor's handler did.
    done(QDialog::Rejected);
}

void frmPromptEdit::done(int result)
{
    // unloaded_ is set before Form_Unload runs, so OK, Cancel and the close box unload only once,
    // and any act reached during or after the unload is ignored.
    if (!unloaded_) {
        unloaded_ = true;
        RunEvent("Form_Unload", [this] { editor_.Form_Unload(); });
    }
    QDialog::done(result);
}

void ShowRawPromptEditor(QWidget* parent, bool modal)
{
    auto* form = new frmPromptEdit(parent);
    // The form deletes itself when done closes it, so after exec returns nothing may use form.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Form_Load();
    if (modal)
        form->exec();
    else
        form->show();
}

} // namespace ff
