#pragma once
// frmTranslate: two character texts of a rule, what to find and what it
// becomes, under captions the caller gives. A tool window without a close
// box: OK is the only way out.

#include <QDialog>
#include <memory>

namespace Ui {
class frmTranslate;
}

namespace ff {

class frmTranslate : public QDialog {
    Q_OBJECT
public:
    explicit frmTranslate(QWidget* parent = nullptr);
    ~frmTranslate() override;

    Ui::frmTranslate& ui() { return *ui_; }

public slots:
    void cmdOk_Click();
    void reject() override {}

private:
    std::unique_ptr<Ui::frmTranslate> ui_;
};

} // namespace ff
