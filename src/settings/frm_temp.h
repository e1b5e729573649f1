#pragma once
// A developer's view of what the layout captured: for every prompt, its
// report cells and its data cells with their target fields, captured values
// and values after rules. Values end in "*" so trailing blanks show.

#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class frmTemp;
}

namespace ff {

class PromptCells;

// The trimmed text followed by "*".
QString MarkEnd(const QString& text);

// The eight lists' entries, report cells first, each list in prompt order.
struct TempCellLists {
    QStringList orv, orvTarget, orvData, orvDataRules;
    QStringList data, dataTarget, dataData, dataRules;
};
TempCellLists ListTempCells(const PromptCells& cells);

class frmTemp : public QWidget {
    Q_OBJECT
public:
    // Fills the lists from gPromptCells once, as the form loads.
    explicit frmTemp(QWidget* parent = nullptr);
    ~frmTemp() override;

    Ui::frmTemp& ui() { return *ui_; }

private:
    std::unique_ptr<Ui::frmTemp> ui_;
};

// The Tree menu's "Temp": shows the view without making it modal; it
// deletes itself when closed.
frmTemp* ShowTempForm(QWidget* parent);

} // namespace ff
