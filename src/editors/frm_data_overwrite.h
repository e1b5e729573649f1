#pragma once
// frmDataOverWrite, "Regarding the rules": before the data cell's rules are
// copied into a report cell that has rules of its own, the appraiser sees
// those rules and chooses to replace them, keep and extend them, or stop.
// The answer is gOverwriteChoice.

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class frmDataOverWrite;
}

namespace ff {

class frmDataOverWrite : public QDialog {
    Q_OBJECT
public:
    explicit frmDataOverWrite(QWidget* parent = nullptr);
    ~frmDataOverWrite() override;

    // gOverwriteChoice becomes 0 (Cancel) and the list shows the report
    // cell's rules, one Description a line.
    void Form_Load(const QStringList& ruleDescriptions);
    Ui::frmDataOverWrite& ui() { return *ui_; }

public slots:
    void cmdOverwrite_Click();
    void cmdAppend_Click();
    void cmdCancel_Click();

private:
    void answer(std::int16_t choice);

    std::unique_ptr<Ui::frmDataOverWrite> ui_;
};

} // namespace ff
