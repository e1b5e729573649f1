#pragma once
// frmRule: the parameters of an existing rule: its two parameter boxes and
// the lines of its memo (shown, not editable). OK and Cancel only hide it;
// the caller reads cancelled() and the controls, then deletes the form.
// The close box is Cancel: a closed dialog must not hand back its boxes.

#include <QDialog>
#include <memory>

namespace Ui {
class frmRule;
}

namespace ff {

class frmRule : public QDialog {
    Q_OBJECT
public:
    explicit frmRule(QWidget* parent = nullptr);
    ~frmRule() override;

    Ui::frmRule& ui() { return *ui_; }
    // True unless the dialog was left with OK.
    bool cancelled() const { return cancelled_; }

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    // The close box and Escape.
    void reject() override;

private:
    std::unique_ptr<Ui::frmRule> ui_;
    bool cancelled_ = true;
};

} // namespace ff
