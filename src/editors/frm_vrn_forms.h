#pragma once
// frmVrnForms, "Appraisal Forms": the appraiser picks the form of the open
// report when neither the main window nor the appraisal program knows it.
// A borderless modal list; its buttons only close it, and the caller reads
// the chosen code (lblFormType, blank for no choice).

#include <QDialog>
#include <memory>

namespace Ui {
class frmVrnForms;
}

namespace ff {

class frmVrnForms : public QDialog {
    Q_OBJECT
public:
    explicit frmVrnForms(QWidget* parent = nullptr);
    ~frmVrnForms() override;

    // The chosen code, upper-cased and trimmed; "" when none was chosen or
    // the chooser was cancelled.
    QString formType() const;
    Ui::frmVrnForms& ui() { return *ui_; }

public slots:
    void lstVrnForms_Click();
    void lstVrnForms_DblClick();
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    // The chooser has no cancel key: Escape does nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::frmVrnForms> ui_;
};

} // namespace ff
