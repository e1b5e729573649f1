#pragma once
// frmPromptCellDialog, "Prompt Definition Screen": where the appraiser
// defines what the program looks for around one label of a listing page.
// The form holds only what needs its widgets; the dialog's state and logic
// are its PromptEditorSession. Every event hands the user's input to the
// session and shows the session's state again.

#include "editors/prompt_editor_session.h"
#include "editors/rule_list_editing.h"
#include "mining/prompt_dialog.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QButtonGroup;
class QFrame;
class QKeyEvent;
class QListWidget;
class QStackedWidget;
class QToolButton;

namespace Ui {
class frmPromptCellDialog;
}

namespace ff {

// The item data role of a form-field grid cell that carries its row's mark.
inline constexpr int kOrvFieldMarkRole = Qt::UserRole + 1;

class frmPromptCellDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmPromptCellDialog(QWidget* parent = nullptr);
    ~frmPromptCellDialog() override;

    // Reads the bound settings, opens the session on gPromptCell and
    // gWebCell and shows it. Run once, before the dialog is shown.
    void Form_Load();
    // What the dialog answers: 0 (close box), 1 Cancel, 2 Delete, 3 OK.
    std::int16_t answer() const { return session_.answer(); }
    // True once the form has closed (its settings and found flags saved).
    bool unloaded() const { return unloaded_; }

    PromptEditorSession& session() { return session_; }
    Ui::frmPromptCellDialog& ui() { return *ui_; }
    // The compass images, 0 to 5 (ImaDataCompass, ImaOrvCompass).
    const QList<QToolButton*>& dataCompass() const { return dataCompass_; }
    const QList<QToolButton*>& orvCompass() const { return orvCompass_; }
    // A rule picker: its strip frame, the eight category images (checked:
    // pressed) and, beside the strip, the stack of its eight lists.
    struct RulePickerWidgets {
        QFrame* strip = nullptr;
        QList<QToolButton*> images;
        QStackedWidget* stack = nullptr;
        QList<QListWidget*> lists;
    };
    const RulePickerWidgets& rulePickerWidgets(RuleKind kind) const { return pickers_[static_cast<int>(kind)]; }

    // Writes every control from the session.
    void showSession();

    // The gated lists ignore the selections code makes while the gate is off.
    void DataListsClicksOff();
    void DataListsClicksOn();
    void OrvListsClicksOff();
    void OrvListsClicksOn();
    void PromptRulesClicksOff();
    void PromptRulesClicksOn();

public slots:
    void imaOk_Click();
    void imaCancel_Click();
    void imaDelete_Click();
    void ImaImport_Click();
    // Rename, Copy Prompt and Edit Prompt keep their commands but their
    // controls stay hidden: a prompt is renamed or copied by defining it
    // anew, and the raw editor opens from the main window's menus. Copy
    // Data Rules stays shown: it is the one way to give a report cell the
    // Databook rules again once both hold rules of their own, or with
    // "Copy Cell Definitions" switched off.
    void imaRename_Click();
    void cmdPromptCopy_Click();
    void cmdPromptEdit_Click();
    void ImaDataCompass_Click(int index);
    void ImaOrvCompass_Click(int index);
    void lstDatacellTargetField_DblClick(int index);
    void lstDataCellNames_Click();
    void imaSaveDataCell_Click();
    void imaDeleteDataCell_Click();
    void lstOrvCellNames_Click();
    void TabTarget_Click(int tab);
    void imaSaveOrvCell_Click();
    void imaDeleteOrvCell_Click();
    void cmdCopyDataRules_Click();
    // A click on the form-field grid's cell (row, col).
    void msfOrv_Click(int row, int col);
    void optSaleRentalListing_Click(int index);

protected:
    // Every closing (OK, Cancel, Delete, the close box, Escape) unloads once.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs one event's handling as the outermost frame, then shows the
    // session and closes when the session has answered. `pressed` shows an
    // image button pressed while it works.
    void act(const char* event, const std::function<void()>& handling, QToolButton* pressed = nullptr);
    void Form_Unload();
    void SaveTab();
    void RestoreTab();
    void wireEvents();
    void keepSize();
    void wireRuleLists(); // frm_prompt_cell_dialog_rules.cpp
    // Rules built from the rules catalogue, asking through its forms.
    RuleBuilder catalogueRules();
    // The constants mode (frm_prompt_cell_dialog_constants.cpp); a key the
    // constants editor acts on is handled (true) and goes no further.
    void wireConstants();
    bool constantsEditorKey(QKeyEvent* event);
    void showConstants();
    void setIcons();
    void showCompass(const QList<QToolButton*>& images, QButtonGroup* group, int pressed);
    void showGrid();
    // The rule pickers (frm_prompt_cell_dialog_pickers.cpp).
    void buildRulePickers();
    void showRulePickers();
    void ruleImageClicked(RuleKind kind, int category);
    void ruleEntryClicked(RuleKind kind, int category, int row);

    std::unique_ptr<Ui::frmPromptCellDialog> ui_;
    PromptEditorSession session_;
    QList<QToolButton*> dataCompass_;
    QList<QToolButton*> orvCompass_;
    QButtonGroup* dataCompassGroup_ = nullptr;
    QButtonGroup* orvCompassGroup_ = nullptr;
    std::array<RulePickerWidgets, kRuleKindCount> pickers_;
    bool unloaded_ = false;
    int placedConstantRow_ = -1; // the grid row the constants editor covers
};

// The dialog as the page-click road opens it: a new form for each opening,
// shown modally. `user` stands in for the appraiser in tests: it is given
// the loaded form instead of the modal loop and acts on it.
class PromptCellDialogRunner final : public PromptDefinitionDialog {
public:
    using User = std::function<void(frmPromptCellDialog&)>;
    explicit PromptCellDialogRunner(User user = {}) : user_(std::move(user)) {}
    std::int16_t exec() override;

private:
    User user_;
};

} // namespace ff
