#pragma once
// A notice that closes itself: its timer (Timer1, 1000 ms unless the caller
// sets another interval) unloads it at the first tick.

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class frmPause;
}

namespace ff {

class frmPause : public QDialog {
    Q_OBJECT
public:
    explicit frmPause(QWidget* parent = nullptr);
    ~frmPause() override;

    QTimer Timer1;

private:
    std::unique_ptr<Ui::frmPause> ui_;
};

// Shows the notice with `caption` for `intervalMs`; it deletes itself.
frmPause* ShowPause(QWidget* parent, const QString& caption, int intervalMs);

} // namespace ff
