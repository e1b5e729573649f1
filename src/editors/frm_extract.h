#pragma once
// frmExtract, "Extract": the search text of an extract rule and where the
// extracted text ends (a line break, any unprintable character, or a typed
// ending). A tool window without a close box: OK is the only way out, and
// each showing starts empty with no ending chosen.

#include <QDialog>
#include <QList>
#include <memory>

class QRadioButton;

namespace Ui {
class frmExtract;
}

namespace ff {

class frmExtract : public QDialog {
    Q_OBJECT
public:
    explicit frmExtract(QWidget* parent = nullptr);
    ~frmExtract() override;

    Ui::frmExtract& ui() { return *ui_; }
    // optEnding 0, 1, 2.
    const QList<QRadioButton*>& optEnding() const { return optEnding_; }
    // The chosen ending: CR LF, "ANY", the typed ending, or "" when no
    // option is chosen.
    QString ExtractEnding() const;

public slots:
    void optEnding_Click(int index);
    void cmdOk_Click();
    // Escape and the window manager's close do nothing: there is no Cancel.
    void reject() override {}

private:
    std::unique_ptr<Ui::frmExtract> ui_;
    QList<QRadioButton*> optEnding_;
};

} // namespace ff
