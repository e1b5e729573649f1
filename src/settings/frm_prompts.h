#pragma once
// "Prompt Names": the pickers with which the prompt definition dialog
// chooses another prompt of the layout (frmPrompts, one name; frmPrompts3,
// two). They list every prompt of gPromptCells but the one being edited,
// and can also delete a prompt or open the raw prompt editor on one.
//
// The chosen names are the captions of lblPromptName (and lblPromptName2);
// OK hides the form with gFormCancelled 0, Cancel with -1; the caller
// reads the labels and the list's selection, then deletes the form.

#include "editors/prompt_choosers.h" // PromptPick

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;

namespace Ui {
class frmPrompts;
class frmPrompts3;
}

namespace ff {

class PromptCells;

// The names a picker lists: every prompt's name, trimmed and upper-cased,
// in the collection's order.
QStringList FillPromptList(const PromptCells& cells);

// The raw prompt editor that Edit opens modally on gPromptCell; the
// program installs it (an empty one opens nothing).
using PromptEditorOpener = std::function<void(QWidget* parent)>;
PromptEditorOpener InstallPromptEditor(PromptEditorOpener opener);

// What the two pickers share.
class PromptPicker : public QDialog {
    Q_OBJECT
public:
    QListWidget* lstPrompts = nullptr;
    QLabel* lblPromptLabel = nullptr;
    QLabel* lblPromptName = nullptr;

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdEdit_Click();

protected:
    explicit PromptPicker(QWidget* parent);
    // Wires the shared controls (found by name) and runs the load: the
    // list, the edited prompt taken out of it, the second list's copy, the
    // notice when nothing is left, gFormCancelled := 0.
    void load(const QString& editedPromptName);
    // frmPrompts3 fills its second list here.
    virtual void afterFill() {}
};

class frmPrompts : public PromptPicker {
    Q_OBJECT
public:
    // `editedPromptName` is the prompt the definition dialog shows.
    frmPrompts(QWidget* parent, const QString& editedPromptName);
    ~frmPrompts() override;

private:
    std::unique_ptr<Ui::frmPrompts> ui_;
};

class frmPrompts3 : public PromptPicker {
    Q_OBJECT
public:
    frmPrompts3(QWidget* parent, const QString& editedPromptName);
    ~frmPrompts3() override;

    QListWidget* lstPrompts2 = nullptr;
    QLabel* lblPromptLabel2 = nullptr;
    QLabel* lblPromptName2 = nullptr;

protected:
    void afterFill() override;

private:
    std::unique_ptr<Ui::frmPrompts3> ui_;
};

// The rule dialogs' calls: the picker shown modally, read and deleted.
PromptPick PickPrompt(QWidget* parent, const QString& editedPromptName);
PromptPick PickTwoPrompts(QWidget* parent, const QString& editedPromptName);
// The Maintenance menu's Copy Prompt Rules: frmPrompts shown without being
// modal, with `hint` in its (hidden) lblPromptLabel. It deletes itself
// when closed.
frmPrompts* ShowPromptsModeless(QWidget* parent, const QString& editedPromptName, const QString& hint);

} // namespace ff
