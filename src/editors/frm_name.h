#pragma once
// frmName: asks for the name of a new target cell. OK and Cancel only hide
// it (Cancel empties the name first); the caller reads the name and then
// deletes the form.

#include <QDialog>
#include <memory>

namespace Ui {
class frmName;
}

namespace ff {

class frmName : public QDialog {
    Q_OBJECT
public:
    explicit frmName(QWidget* parent = nullptr);
    ~frmName() override;

    // The name typed, trimmed and upper-cased; "" after Cancel.
    QString name() const;
    Ui::frmName& ui() { return *ui_; }

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    std::unique_ptr<Ui::frmName> ui_;
};

} // namespace ff
