#pragma once
// frmPromptEdit, "Edit Prompt": the raw prompt editor's window. It shows the
// RawPromptEditor's boxes and lists and hands it every click; the editor
// holds the logic.

#include "editors/raw_prompt_editor.h"

#include <QDialog>
#include <functional>
#include <memory>

class QListWidget;

namespace Ui {
class frmPromptEdit;
}

namespace ff {

class frmPromptEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmPromptEdit(QWidget* parent = nullptr);
    ~frmPromptEdit() override;

    // Shows gPromptCell (a new empty prompt when there is none).
    void Form_Load();
    RawPromptEditor& editor() { return editor_; }
    Ui::frmPromptEdit& ui() { return *ui_; }
    // Writes every box and list from the editor.
    void showEditor();

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    // Every closing (OK, Cancel, the close box) unloads once.
    void done(int result) override;

private:
    void layOut();
    void act(const char* event, const std::function<void()>& handling);
    void wireList(QListWidget* list, void (RawPromptEditor::*click)(int));

    std::unique_ptr<Ui::frmPromptEdit> ui_;
    RawPromptEditor editor_;
    bool unloaded_ = false;
    bool showing_ = false;
};

} // namespace ff
