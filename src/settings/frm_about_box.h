#pragma once
// The about box: the product name (which the settings file may rename) and
// the program's version. A mouse press on its OK button with Ctrl alone
// held opens the expert-mode password form; any press closes the box at
// once.

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <memory>

namespace Ui {
class frmAboutBox;
class frmProPassword;
}

namespace ff {

class frmAboutBox : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is the window whose expert buttons the password form
    // shows or hides; the box belongs to it.
    explicit frmAboutBox(QWidget* mainWindow);
    ~frmAboutBox() override;

    Ui::frmAboutBox& ui() { return *ui_; }

public slots:
    void Cmd_OK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cmd_OK_MouseDown(Qt::KeyboardModifiers shift);

    std::unique_ptr<Ui::frmAboutBox> ui_;
    QPointer<QWidget> mainWindow_;
};

// The expert-mode password form. It is not modal; its Cancel button does
// nothing, so it closes through OK or its close box. However it closes,
// the expert buttons take the result of the last OK (gExpertGranted).
class frmProPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmProPassword(QWidget* mainWindow);
    ~frmProPassword() override;

    Ui::frmProPassword& ui() { return *ui_; }

public slots:
    void cmdOk_Click();
    void done(int result) override;

private:
    std::unique_ptr<Ui::frmProPassword> ui_;
    QPointer<QWidget> mainWindow_;
    bool unloaded_ = false;
};

// The Help menu's "About": shows the about box without making it modal.
frmAboutBox* ShowAboutBox(QWidget* mainWindow);

// The program's own picture, which the about box shows.
QIcon ProgramPicture();

} // namespace ff
