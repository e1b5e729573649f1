#pragma once
// frmRulesListDouble, "Rule List": the pairs of a translation list, each a
// source text (what is found) and its target text (what it becomes), row n
// of the right list belonging to row n of the left. A click on either list
// brings the other to the same pair and shows both texts in the boxes, so
// a pair is changed by clicking it, editing the target and pressing Add.
// The keyboard goes source box, target box, Add; Enter in either box adds
// the pair. OK hides the form, first asking whether a pair still typed in
// the boxes is to be added; Cancel and the close box leave it cancelled.

#include <QDialog>
#include <memory>

namespace Ui {
class frmRulesListDouble;
}

namespace ff {

class frmRulesListDouble : public QDialog {
    Q_OBJECT
public:
    explicit frmRulesListDouble(QWidget* parent = nullptr);
    ~frmRulesListDouble() override;

    Ui::frmRulesListDouble& ui() { return *ui_; }
    bool cancelled() const { return cancelled_; }
    // Fills both lists from a pair memo ("source|target" lines); an empty
    // memo leaves them empty.
    void fill(const QString& memo);
    // The rows as a pair memo: "source|target" + CR LF each.
    QString memo() const;

public slots:
    void cmdAdd_Click();
    void cmdRemove_Click();
    void lstSource_Click();
    void lstTarget_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    // Text in the boxes that the lists do not hold as that pair.
    bool pairPending() const;

    std::unique_ptr<Ui::frmRulesListDouble> ui_;
    bool cancelled_ = false;
};

} // namespace ff
