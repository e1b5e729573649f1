#pragma once
// frmEditLayoutLink, "Edit Link": the captions of a link record's site and
// sign-in fields. It stores nothing, neither in the link table nor in the
// settings file: a site's user name and password are never kept in the
// clear by this program.

#include <QDialog>
#include <memory>

namespace Ui {
class frmEditLayoutLink;
}

namespace ff {

class frmEditLayoutLink : public QDialog {
    Q_OBJECT
public:
    explicit frmEditLayoutLink(QWidget* parent = nullptr);
    ~frmEditLayoutLink() override;
    Ui::frmEditLayoutLink& ui() { return *ui_; }

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    std::unique_ptr<Ui::frmEditLayoutLink> ui_;
};

// The settings form's "&Edit" on its layout-link page.
void ShowEditLayoutLink(QWidget* parent);

} // namespace ff
