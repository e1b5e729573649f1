#pragma once
// "Close Debug": the settings of the main window's close-debug-window
// timer (on or off, its seconds, the process to close). OK and the close
// box save them to the settings file and the globals of
// common/close_debug_settings.h; Cancel saves nothing.

#include <QDialog>
#include <memory>

namespace Ui {
class frmCloseDebug;
}

namespace ff {

class frmCloseDebug : public QDialog {
    Q_OBJECT
public:
    explicit frmCloseDebug(QWidget* parent = nullptr);
    ~frmCloseDebug() override;

    Ui::frmCloseDebug& ui() { return *ui_; }

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void done(int result) override;

private:
    // The seconds and process boxes are in use only while the timer is on.
    void EnableTimerFields(bool timerOn);
    void StoreCloseDebugSettings();

    std::unique_ptr<Ui::frmCloseDebug> ui_;
    bool unloaded_ = false;
};

// Shows the form modally; gFormCancelled tells OK (0) from Cancel (-1).
void ShowCloseDebug(QWidget* parent);

} // namespace ff
