#pragma once
// The overwrite question of the mass transfer: six answers, stored in
// gYesNoAnswer (common/dialog_results.h). Closing it with its close box
// stores nothing.

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class frmYesNo;
}

namespace ff {

class frmYesNo : public QDialog {
    Q_OBJECT
public:
    explicit frmYesNo(QWidget* parent = nullptr);
    ~frmYesNo() override;

    Ui::frmYesNo& ui() { return *ui_; }

private:
    void answer(std::int16_t value);

    std::unique_ptr<Ui::frmYesNo> ui_;
};

// Asks `question` (the mass transfer writes "Overwrite <key>?") modally and
// returns gYesNoAnswer, which the caller set before its first question.
std::int16_t AskOverwrite(QWidget* parent, const QString& question);

} // namespace ff
