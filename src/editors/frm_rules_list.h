#pragma once
// frmRulesList, "Rule List": collects a list of texts for a list rule. Add
// takes the text box's text unless it is blank or already listed (trimmed,
// without case); Remove drops the selected texts. OK hides the form; Cancel
// and the close box leave it cancelled.

#include <QDialog>
#include <memory>

namespace Ui {
class frmRulesList;
}

namespace ff {

class frmRulesList : public QDialog {
    Q_OBJECT
public:
    explicit frmRulesList(QWidget* parent = nullptr);
    ~frmRulesList() override;

    Ui::frmRulesList& ui() { return *ui_; }
    bool cancelled() const { return cancelled_; }
    // The listed texts as a list memo (each followed by CR LF).
    QString memo() const;

public slots:
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    std::unique_ptr<Ui::frmRulesList> ui_;
    bool cancelled_ = false;
};

} // namespace ff
