#pragma once
// frmPromptCellRename: stores the prompt being defined under a new name.
// A name some prompt has already is refused in the form's message line and
// the form stays open.

#include <QDialog>
#include <memory>

namespace Ui {
class frmPromptCellRename;
}

namespace ff {

class frmPromptCellRename : public QDialog {
    Q_OBJECT
public:
    explicit frmPromptCellRename(QWidget* parent = nullptr);
    ~frmPromptCellRename() override;

    // Shows the name of the prompt being defined.
    void Form_Load(const QString& current);
    // The prompt's name when the form closed (the old one unless renamed).
    QString name() const { return name_; }
    Ui::frmPromptCellRename& ui() { return *ui_; }

public slots:
    // The toolbar's buttons by their keys: "RENAME" and "CANCEL".
    void tlbDataRules_ButtonClick(const QString& key);

private:
    std::unique_ptr<Ui::frmPromptCellRename> ui_;
    QString name_;
};

} // namespace ff
