#pragma once
// The prompt definition dialog while it is open: what each of its
// state-bearing controls shows, and everything the dialog does, without
// a window. The form (frmPromptCellDialog) shows this state and turns the
// user's clicks into calls of the members named after its events; tests
// drive the same members.
//
// The dialog works on the cell model's globals in place (gPromptCell,
// gDataCells, gDataCell, gOrvCells, gOrvCell and their rules): a change is
// in the cell model as soon as it is made. A session lives from the opening
// to the closing of one dialog; a closed dialog has no state of its own.
//
// Members are grouped as the dialog's areas are: the dialog as a whole
// (prompt_editor_session.cpp), the prompt panel (prompt_panel.cpp), the
// Databook tab (data_targets.cpp), the compasses (direction_compass.cpp),
// the report-cell members (orv_targets.cpp), the form type and the
// form-field grid (orv_field_grid_view.cpp), the report-cell commands
// (orv_cell_commands.cpp) and the tab strip (target_tabs.cpp).

#include "databook/data_control.h"
#include "editors/rules_catalogue.h"
#include "mining/cell_list_widgets.h"
#include "platform/dde_link/dde_link.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

namespace ff {

struct PromptCell;
struct Rule;
class rules;
struct datacell;
struct orvcell;
class Orvcells;

// A list box as the dialog shows it: its items and the selected position
// (-1 none).
struct ListState {
    QStringList items;
    int selected = -1;
    QString selectedText() const { return selected >= 0 && selected < items.size() ? items[selected] : QString(); }
};

// A rule list: one line per rule shown, each knowing its rule's key.
struct RuleListState {
    QList<RuleListLine> lines;
    int selected = -1;
};

// A rule picker: a strip of eight category images beside eight category
// lists (lstPromptRuleCategory, lstDataRuleCategory, lstOrvRuleCategory),
// of which one at most is visible.
struct RulePickerState {
    std::array<ListState, kRuleCategoryCount> lists;
    int pressed = -1; // the category whose pressed image shows; -1 all up
    int shown = -1;   // the category whose list is visible; -1 none
};

// The tabs of TabTarget.
inline constexpr int kAppraisalTab = 0;
inline constexpr int kDatabookTab = 1;

class PromptEditorSession {
public:
    // ---- state-bearing controls, named as the form's controls ----
    // Prompt panel.
    QString lblPromptCellName; // UTrim of the prompt's Name
    QString lblPromptCellData; // the prompt's text, rules applied
    // Said when the prompt's text stands more than once on the page and the
    // copy clicked is not the first: a capture finds the label at its first
    // copy, and the targets show the values found from there.
    QString lblFirstCopy;
    RuleListState lstPromptRules;
    QString txtPromptRule; // hidden: the catalogue entry last picked for the prompt
    QStringList lstPromptCells; // hidden: every prompt's Name

    // Tab "Databook".
    ListState lstDataCellNames;
    ListState lstDatacellTargetField; // the Databook's fields
    QStringList lstFieldTypes;        // their type numbers, item for item
    QString txtDataCellTargetField;
    QString txtdataCellname;
    QString lblTargetType;
    int ckbDataCellKey = 0;     // check values: 0, 1 (2, greyed, counts as ticked)
    int ckbDataCellDefault = 0;
    int ckbCopyToAppraisal = 0;
    QString lblDataCellData;
    QString lblDataCellApply;
    RuleListState lstDataRules;
    QString txtdatarule; // hidden
    int dataCompass = -1; // the pressed image, -1 none

    // Tab "Appraisal".
    QString lblOrvCellData;
    QString lblOrvCellApply;
    QString txtOrvCellName;
    ListState lstOrvCellNames;
    RuleListState lstOrvRules;
    int ckbOrvCellDefault = 0;
    int ckbcopyToDatabook = 0;
    // The constants mode: "Define Constants", the one-line editor laid over
    // the value cell of grid row orvConstantRow (-1 none) and its text.
    int ckbDefineConstants = 0;
    QString txtorvConstant;
    int orvConstantRow = -1;
    int orvCompass = -1;
    int compType = 0; // the ticked optSaleRentalListing option
    // Hidden frame.
    QString txtOrvCellTargetField;
    QString txtOrvRule = QStringLiteral("txtOrvRule"); // the report list's last pick
    QString lblDescription;
    QString lblOrvCell;
    QString lblOrvRow;
    QString lblHOffset;
    QString txtFormType;
    QStringList lstOrvCellTargetField;

    int tab = kAppraisalTab; // the tab shown (lblTab holds it between openings)

    // The rule pickers (rule_pickers.cpp) and the catalogue they list,
    // reached through the hidden data control adorules.
    RulePickerState promptRulePicker; // fraPromptRuleButtons
    RulePickerState dataRulePicker;   // fraDataRuleButtons
    RulePickerState orvRulePicker;    // fraOrvRuleButtons
    // What each listed rule does, by Description: the lists' tool tips.
    QHash<QString, QString> ruleExplanations;
    DataControl adorules;

    // ---- the dialog as a whole ----
    // Form_Load after the bound settings were read (tab as stored).
    void Form_Load();
    void InitDialog();
    void CopyFormType();
    void FillPromptCellList();
    bool ChildrenShareDirection() const;
    // OK stores the shown targets and the prompt; Cancel only closes.
    void imaOk_Click();
    void imaCancel_Click();
    // Asks; true when the definition was deleted and the dialog closes.
    bool imaDelete_Click();
    void DeletePromptCell();
    // Every closing, the close box's included.
    void Form_Unload();
    // What the dialog answers its caller: 0 until OK, Cancel or a confirmed
    // Delete closed it (the close box), else that outcome (1, 2, 3).
    std::int16_t answer() const { return answer_; }

    // ---- rule pickers and rules made from the catalogue ----
    RulePickerState& rulePicker(RuleKind kind);
    void ClearRuleCategoryLists();
    void ClearPromptRuleCategories();
    void ClearOrvRuleCategories();
    // Opens the catalogue of the program folder; one that cannot be opened
    // is reported once and leaves the pickers empty.
    void OpenRulesCatalogue();
    void LoadRuleCatalogue();
    void FillPromptRuleCategories();
    void FillDataRuleCategories();
    void FillOrvRuleCategories();
    void DisplayAllButtonsUp();
    void DisplayAllPromptButtonsUp();
    void DisplayAllDataButtonsUp();
    void DisplayAllOrvButtonsUp();
    void DisplayAppendButtonsDown();
    void DisplayAppendListBoxes();
    void ShowPromptRuleCategory(int category);
    void ShowDataRuleCategory(int category);
    void ShowOrvRuleCategory(int category);
    // A click on strip image `index` (0-7 up, 8-15 pressed).
    void imaPromptRule_Click(int index);
    void imaDataRule_Click(int index);
    void ImaOrvRule_Click(int index);
    // A click on entry `row` of category list `category`: the rule of that
    // catalogue entry is built and stored in the cell on show.
    void lstPromptRuleCategory_Click(int category, int row);
    void lstDataRuleCategory_Click(int category, int row);
    void lstOrvRuleCategory_Click(int category, int row);
    // The rule of a catalogue entry, its key new among `among`; nullptr
    // when nothing is to be added.
    std::shared_ptr<Rule> RuleFromCatalogue(const QString& description, rules& among);
    // A double-click on the selected line of a rule list edits that rule's
    // parameters.
    void lstPromptRules_DblClick();
    void lstDataRules_DblClick();
    void lstOrvRules_DblClick();

    // ---- prompt panel ----
    void DisplayEntirePromptCell(const std::shared_ptr<PromptCell>& prompt);
    void DisplayPromptCell(const std::shared_ptr<PromptCell>& prompt);
    void DisplayPromptName();
    void DisplayPromptData();
    void DisplayPromptRules();
    void SetPromptData2Children();
    // Binds the prompt's data and report cells to the page (no default
    // flag is moved), from where a capture finds the prompt.
    void BindPromptTargets();
    // The id of the web cell a capture finds the prompt at, for a prompt
    // pointing in `direction`: its first copy on the page; empty for "Same
    // cell" and for a text a capture would not find (the dialog then works
    // from the cell it always did). Sets lblFirstCopy.
    QString CaptureLabelId(std::int16_t direction);
    // The target a side shows first: the one flagged default, else the
    // placeholder "DEFAULT", else the first; nothing for an empty side.
    static std::shared_ptr<datacell> ShownDataCell(const PromptCell& prompt);
    static std::shared_ptr<orvcell> ShownOrvCell(const PromptCell& prompt);

    // ---- commands on the whole prompt ----
    // Takes the targets of a prompt of the import layout.
    void ImaImport_Click();
    // Copies the prompt under a name asked for and goes on with the copy.
    void cmdPromptCopy_Click();
    // Gives the prompt a new name.
    void imaRename_Click();
    // Opens the raw prompt editor on the prompt.
    void cmdPromptEdit_Click();

    // ---- tab "Databook" ----
    // A double-click on the field at `index` of the Databook's fields.
    void lstDatacellTargetField_DblClick(int index);
    void lstDataCellNames_Click(int index);
    void imaSaveDataCell_Click() { SaveDataCell(); }
    void imaDeleteDataCell_Click();
    void SelectDataTargetField();
    void SetKeyDefaultBoxesByCount();
    void SaveDataCell();
    void AddCompanionDataCells(const QString& name);
    void DataCellClearDefaults();
    void SetMyDataCell(const std::shared_ptr<datacell>& cell);
    void DisplayDataCell(const std::shared_ptr<datacell>& cell);
    void DisplayDataCellName(const datacell& cell);
    void ShowOrvCellFields(const std::shared_ptr<orvcell>& cell);
    // The prompt's data-cell names (UTrim), in collection order.
    static QStringList DataCellNames(const PromptCell& prompt);
    // The prompt's default data cell, looked up again by its name.
    static std::shared_ptr<datacell> GetDataCellDefault(const PromptCell& prompt);
    // The rule keys of the prompt's data cell of that name.
    static QStringList DataCellRuleNames(const PromptCell& prompt, const QString& dataCellName);

    // ---- compasses ----
    void ImaDataCompass_Click(int index);
    void ImaOrvCompass_Click(int index);
    void DisplayDataCellCompass(const datacell& cell);
    void DisplayOrvCellCompass(const orvcell& cell);
    std::int16_t PressedDataDirection() const;
    std::int16_t PressedOrvDirection() const;
    void SetPromptDirectionAll(std::int16_t direction);

    // ---- report cells ----
    void lstOrvCellNames_Click(int index);
    // The user typed into the report cell's name box.
    void txtOrvCellName_Change(const QString& text);
    void DisplayOrvCell(const std::shared_ptr<orvcell>& cell);
    void DisplayOrvCellData(const orvcell& cell);
    void DisplayOrvCellName(const orvcell& cell);
    void DisplayOrvcellTargetfield(const orvcell& cell);
    void DisplayOrvCellDefault(const orvcell& cell);
    void SetMyOrvCell(const std::shared_ptr<orvcell>& cell);
    // The prompt's report cell of that name, added when gOrvCells has none.
    static std::shared_ptr<orvcell> AddOrEditOrvCell(const std::shared_ptr<PromptCell>& prompt, const QString& name);
    static QStringList OrvCellNames(const PromptCell& prompt);
    static QStringList OrvCellRuleNames(const PromptCell& prompt, const QString& orvCellName);
    // The prompt's first report cell flagged default, or nullptr.
    static std::shared_ptr<orvcell> GetOrvCellDefault(const PromptCell& prompt);

    // Puts a name into the data-cell name box and saves the data cell of
    // that name when it is not blank.
    void CopyOrvFieldToDataCell(const QString& field);
    // Makes the prompt's report cell of a form field (nothing for a field
    // the form-field grid does not offer).
    void AddOrvCellFromField(const QString& field);
    bool IsOrvFieldTarget(const QString& text) const;
    // Shows the report cell of that name marked in the form-field grid.
    void MarkOrvFieldRow(const QString& name);

    // The form-field grid msfOrv: one row per field of the field map, or,
    // after a comparable-type choice, a heading row and the map's features.
    // A row's mark is kept with the row (not read back from its colours).
    struct GridRow {
        QString description;
        QString value;
        bool marked = false;
        bool operator==(const GridRow&) const = default;
    };
    QList<GridRow> msfOrv;
    int msfOrvFixedRows = 0; // 1 while the heading row of the features shows

    // ---- the form type and the form-field grid ----
    // The dialog's own link to the appraisal program (hidden txtdde).
    DdeLink txtdde;
    // The field map of the form type and comparable type in use.
    DataControl adoComp2vrn10;
    // Settles the open report's form type: the main window's, else the
    // dialog's own known one, else the appraisal program's, else the
    // appraiser's choice; false when none was found or chosen.
    bool ResolveFormType(const QString& mainFormType);
    // The main window's form type when it has one, else the dialog's.
    QString FormTypeInEffect() const;
    // Settles the form type and fills the grid and its field templates
    // from the field map (nothing when no form type was settled).
    void ShowOrvFieldGrid();
    int SelectedCompType() const { return compType; }
    // A comparable type chosen: the grid lists that type's features.
    void optSaleRentalListing_Click(int index);
    // A click on the grid's cell (row, col); in the constants mode it only
    // moves the constants editor there.
    void msfOrv_Click(int row, int col);
    // Lays the constants editor over the value cell of `row`; it takes that
    // cell's text.
    void PlaceOrvConstantEditor(int row);
    bool IsOrvFieldCellMarked(int row) const;
    void UnmarkOrvFieldRow(int row);

    // ---- report-cell commands ----
    void imaSaveOrvCell_Click() { SaveOrvCell(); }
    void SaveOrvCell();
    void imaDeleteOrvCell_Click();
    // Removes the report cell at that 1-based position of gOrvCells.
    void DeleteOrvCell(int position);
    // Removes the placeholder when it is the collection's only report cell.
    static void DropDefaultOrvCell(Orvcells& cells);
    void ListOrvCellRuleDescriptions();
    // The current report cell takes the current data cell's rules.
    void cmdCopyDataRules_Click();

    // ---- the tab strip ----
    // The appraiser left tab `previousTab` (tab already holds the new one).
    void TabTarget_Click(int previousTab);

private:
    std::shared_ptr<datacell> AddCompanionDataCell(const QString& companion, const QString& data,
                                                   std::int16_t direction);
    void AddUppercaseRule(const std::shared_ptr<datacell>& cell);
    void DeleteDataCell(int position);
    void ListDataCellNames();
    void ListOrvCellNames();
    // The name box and the applied label mark the grid row of the report
    // cell named whenever their text changes.
    void setOrvCellName(const QString& text);
    void setOrvCellApply(const QString& text);
    // The field map of a form type and comparable type, first comparable.
    void SelectOrvFieldMap(const QString& formType, int compType);
    void close(std::int16_t answer);
    void pickRule(RuleKind kind, int category, int row);

    std::int16_t answer_ = 0;
    // Set by a compass click (and by the opening of a prompt without
    // targets): OK then gives the prompt's direction to every target.
    bool directionChosen_ = false;
};

// The compass: image i stands for a direction code. DEFAULT (4) shows as
// INDEX, codes 7 and above as EAST.
int Direction2Array(std::int16_t direction);
// The direction of image i; DEFAULT when no image is pressed (-1).
std::int16_t CompassDirection(int index);

// A target's captured text after its rules (and the steps the user switched
// on), as its "applied" label shows it.
QString RulesApplied(const datacell& cell);
QString RulesApplied(const orvcell& cell);

// Binds each report cell of the prompt to the web cell that holds its value.
void SetOrvCellS(const std::shared_ptr<PromptCell>& prompt);

} // namespace ff
