#pragma once
// frmImportPrompt, "Prompt Names": picks a prompt of the layout read by
// "Read Import File" (gImportPromptCells) whose targets the prompt being
// defined takes.

#include <QDialog>
#include <memory>

namespace Ui {
class frmImportPrompt;
}

namespace ff {

struct PromptCell;

class frmImportPrompt : public QDialog {
    Q_OBJECT
public:
    explicit frmImportPrompt(QWidget* parent = nullptr);
    ~frmImportPrompt() override;

    // Lists the import layout's prompts; says so when there are none.
    void Form_Load();
    // The prompt last clicked when the form was left by OK or a
    // double-click; nullptr otherwise.
    std::shared_ptr<PromptCell> picked() const;
    Ui::frmImportPrompt& ui() { return *ui_; }

public slots:
    void lstPrompts_Click();
    void lstPrompts_DblClick();
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    std::unique_ptr<Ui::frmImportPrompt> ui_;
    std::shared_ptr<PromptCell> clicked_;
    bool cancelled_ = false;
};

} // namespace ff
