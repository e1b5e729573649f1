#pragma once
// frmSelectLayout, "Select A Layout File": the layout files of a site, from
// which the user picks one and may strike entries. The form touches neither
// the link table nor a file: its callers fill it and write back what it
// gives, and only when the user left it with Ok (a pick that was cancelled
// says so).

#include "layouts/layout_picker.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSelectLayout;
}

namespace ff {

class frmSelectLayout final : public QDialog, public LayoutPicker {
    Q_OBJECT
public:
    explicit frmSelectLayout(QWidget* parent = nullptr);
    ~frmSelectLayout() override;

    // Fills the list, shows the form modally and reads it.
    LayoutPick pick(const QStringList& entries) override;
    // What the caller reads once the form was left.
    LayoutPick result() const;
    Ui::frmSelectLayout& ui() { return *ui_; }
    void fill(const QStringList& entries);

public slots:
    void imaOk_Click();
    void imaCancel_Click();
    void imaDelete_Click();

    // Cancel, the close box and Escape.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::frmSelectLayout> ui_;
    bool cancelled_ = false;
};

} // namespace ff
