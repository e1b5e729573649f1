#pragma once
// The raw prompt editor ("Edit Prompt") without its window: every stored
// field of one prompt, of its data and report cells and of their rules;
// the prompt's own fields stored on OK, deletions at once, and a new order
// of the layout's prompts when it closes other than by Cancel.
//
// The boxes are kept by the names of the form's controls (txtName,
// txtDataCellIndex, txtOrvRuleParameter1 ...); the form shows each in the
// control of that name.

#include "editors/prompt_editor_session.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace ff {

struct PromptCell;
class PromptCells;

class RawPromptEditor {
public:
    // Text boxes and labels by control name; "" for a box never set.
    QHash<QString, QString> boxes;
    int ckbBold = 0;
    int ckbDataCellDefault = 0;
    int ckbOrvCellDefault = 0;

    ListState lstPromptName; // the layout's prompts, in the order they will take
    ListState lstPromptRuleNames;
    ListState lstPromptCellRules;
    ListState lstDataCellNames;
    ListState lstDataRuleNames;
    ListState lstDataRules;
    ListState lstOrvCellNames;
    ListState lstOrvRuleNames;
    ListState lstOrvRules;

    QString box(const QString& name) const { return boxes.value(name); }
    void setBox(const QString& name, const QString& text) { boxes.insert(name, text); }

    void Form_Load();
    // Clicks in the lists (index of the item clicked).
    void lstPromptName_Click(int index);
    void lstDataCellNames_Click(int index);
    void lstOrvCellNames_Click(int index);
    void lstPromptRuleNames_Click(int index);
    void lstDataRuleNames_Click(int index);
    void lstOrvRuleNames_Click(int index);
    // Deletions. "&Delete" asks first; the prompt it deletes leaves the list.
    void cmdDelete_Click();
    void cmdDeletePromptCell_Click();
    void cmdDeletePromptRule_Click();
    void cmddeleteDataCell_Click();
    void cmdDeleteDataRule_Click();
    void cmdDeleteOrvCell_Click();
    void cmdDeleteOrvRule_Click();
    // Moves in the prompt list.
    void cmdPromptSwapUp_Click();
    void cmdPromptSwapDown_Click();
    // OK stores the prompt's fields; false (with a message) when a box holds
    // what the prompt cannot take, and the editor stays open.
    bool cmdOk_Click();
    void cmdCancel_Click();
    // Every closing: the prompts take the list's order unless cancelled.
    void Form_Unload();

    // The prompt cell OK writes into (the one on show).
    const std::shared_ptr<PromptCell>& editedCell() const { return edited_; }

private:
    void ShowRawPromptCell(const std::shared_ptr<PromptCell>& cell);
    void ShowRawDataCell(const PromptCell& cell, const QString& name);
    void ShowRawOrvCell(const PromptCell& cell, const QString& name);
    void ListRawDataRules(const QString& dataCellName);
    void ListRawOrvRules(const QString& orvCellName);
    void ListRawPromptRules(const PromptCell& cell);
    void ClearRawLists();
    void FillPromptNameList();
    void ReselectPromptAfterDelete(int index);
    void swapPrompts(int from, int to);
    bool StoreRawPromptFields();
    void RebuildPromptCellsInListOrder();

    std::shared_ptr<PromptCell> edited_;           // mEditedCell
    QList<std::shared_ptr<PromptCell>> entries_;   // the prompt each lstPromptName item stands for
    std::shared_ptr<PromptCells> collection_;      // gPromptCells as the editor found it
    bool cancelled_ = false;
};

// The names of the first data (report) cell to show: the only one, else
// the first flagged default, else "".
QString DefaultDataCellName(const PromptCell& cell);
QString DefaultOrvCellName(const PromptCell& cell);

// Opens the raw prompt editor on gPromptCell: modally (Tree "Prompt
// Reorder", the prompt choosers' "&Edit", the dialog's "Edit Prompt") or
// beside the main window (Maintenance "Edit Prompt Cell(s)").
void ShowRawPromptEditor(QWidget* parent, bool modal);

} // namespace ff
