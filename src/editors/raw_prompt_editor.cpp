/*
 * Shows one prompt's stored fields, its data and Orv cells and their rules in named boxes and
 * parallel lists, and writes the prompt's own fields back on OK. Form_Load remembers the
 * collection and the current prompt, shows that prompt and fills lstPromptName with entries_
 * beside it, item for item. List clicks reach the Show and List helpers, directly or through
 * Select, and change which prompt, cell or rule is shown. Deletions act on the collection at once.
 * Swaps reorder only the list, which Form_Unload applies to the collection unless Cancel was
 * pressed.
 */
#include "editors/raw_prompt_editor.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "editors/prompt_editor_session.h"
#include "platform/dialogs/dialogs.h"

#include <limits>

namespace ff {

namespace {

// Spells a flag as True or False for the read-only flag boxes.
QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The eight boxes of a rule group, by the ending of their names.
const char* const kRuleBoxes[] = {"Name", "Description", "Parameter1", "Parameter2",
                                  "ParameterMemo", "RegExp", "RegReplace", "RuleType"};

// Writes one rule into its group's boxes, each key being the group prefix plus an ending, e.g.
// txtDataRule plus Parameter1 gives txtDataRuleParameter1. A null rule writes blank text to every
// box it reaches. When withName is false, the Name box is left alone, because the list clicks fill
// it from the list text.
void ShowRuleBoxes(QHash<QString, QString>& boxes, const QString& group, const Rule* rule, bool withName)
{
    // The values follow kRuleBoxes index for index, so reordering one array without the other puts
    // fields in the wrong boxes.
    const QString values[] = {rule ? QString(rule->Name) : QString(),
                              rule ? rule->Description : QString(),
                              rule ? rule->Parameter1 : QString(),
                              rule ? rule->Parameter2 : QString(),
                              rule ? rule->ParameterMemo : QString(),
                              rule ? rule->regexp : QString(),
                              rule ? rule->RegReplace : QString(),
                              rule ? rule->ruletype : QString()};
    // Starting at 1 skips the Name entry; 8 is the length of both arrays.
    for (int i = withName ? 0 : 1; i < 8; ++i)
        boxes.insert(group + QLatin1String(kRuleBoxes[i]), values[i]);
}

// Selecting in code clicks as the user does; a position outside the list
// selects nothing and clicks nothing.
template <class Click>
void Select(ListState& list, int index, Click click)
{
    // An index of -1, as ReselectedIndex gives for an empty list, lands here and clears the
    // selection.
    if (index < 0 || index >= list.items.size()) {
        list.selected = -1;
        return;
    }
    list.selected = index;
    click(index);
}

// Returns the first position whose text equals the wanted text once both pass through UTrim, or -1
// when none does.
int IndexOfUTrim(const QStringList& items, const QString& text)
{
    const QString wanted = UTrim(text);
    for (int i = 0; i < items.size(); ++i)
        if (UTrim(items[i]) == wanted)
            return i;
    return -1;
}

// Where the selection goes after an item was deleted at `index`: none in an
// empty list, else that position, except that one at or past the new last
// selects the one before the last (a list left with one item has none).
int ReselectedIndex(int count, int index)
{
    // An empty list keeps no selection, whatever index was deleted.
    if (count == 0)
        return -1;
    // With 4 items left after deleting at 1, 1 < 3 keeps 1, the item that followed. Deleting at 3
    // or 4 of a former five gives 2. With one item left, 0 is not below 0, so the result is -1. A
    // remembered -1 stays -1 while items remain.
    return index < count - 1 ? index : count - 2;
}

} // namespace

// A single cell is returned whether or not it is flagged. With several cells, the first flagged
// one in collection order wins, and none flagged gives an empty name.
QString DefaultDataCellName(const PromptCell& cell)
{
    const datacells& cells = *cell.datacells();
    if (cells.Count() == 1)
        return cells.itemnumber(1)->Name;
    for (const auto& c : cells)
        if (c->Default)
            return c->Name;
    return {};
}

// The same choice as DefaultDataCellName, made over the Orv cells.
QString DefaultOrvCellName(const PromptCell& cell)
{
    const Orvcells& cells = *cell.Orvcells();
    if (cells.Count() == 1)
        return cells.itemnumber(1)->Name;
    for (const auto& c : cells)
        if (c->Default)
            return c->Name;
    return {};
}

void RawPromptEditor::Form_Load()
{
    // Each load starts uncancelled, so only a Cancel during this showing skips the reorder in
    // Form_Unload.
    cancelled_ = false;
    // Kept so that RebuildPromptCellsInListOrder can tell whether the collection was replaced
    // while the editor was open.
    collection_ = gPromptCells.get();
    // With no current prompt the editor shows a new empty one, of no collection.
    edited_ = gPromptCell.get();
    ShowRawPromptCell(edited_);
    FillPromptNameList();
}

void RawPromptEditor::FillPromptNameList()
{
    // entries_ is filled alongside the list, item for item. Swaps, deletions and
    // RebuildPromptCellsInListOrder all rely on the two keeping the same length and order.
    lstPromptName = {};
    entries_.clear();
    for (const auto& prompt : *gPromptCells) {
        // Names are shown upper-cased; lstPromptName_Click puts this text through UTrim before
        // looking it up in the collection.
        lstPromptName.items.append(QString(prompt->Name).toUpper());
        entries_.append(prompt);
    }
}

void RawPromptEditor::ShowRawPromptCell(const std::shared_ptr<PromptCell>& cell)
{
    // The fields come from p, but the cell and rule clicks made below look up gPromptCell. After
    // Form_Load and after a prompt click, the two are the same prompt.
    const PromptCell& p = *cell;
    setBox(QStringLiteral("lblPromptName"), UTrim(p.Name));
    setBox(QStringLiteral("txtName"), p.Name);
    setBox(QStringLiteral("txtId"), p.id);
    setBox(QStringLiteral("txtIndex"), p.Index);
    ckbBold = p.Bold ? 1 : 0;
    setBox(QStringLiteral("txtBreakText"), p.BreakText);
    setBox(QStringLiteral("txtBGColor"), p.BGColor);
    setBox(QStringLiteral("txtFGColor"), p.FGColor);
    setBox(QStringLiteral("txtData"), p.Data);
    setBox(QStringLiteral("txtDataID"), p.DataId);
    setBox(QStringLiteral("txtFontFace"), p.FontFace);
    setBox(QStringLiteral("txtFontSize"), p.FontSize);
    setBox(QStringLiteral("txtDataText"), p.DataText);
    setBox(QStringLiteral("txtDirection"), QString::number(p.Direction));
    // txtPromptApply holds the prompt's Data run through its own rules, beside the raw Data in
    // txtData.
    setBox(QStringLiteral("txtPromptApply"), ApplyRules(p.BreakText, p.Data, p.id, *p.rules(), p));
    // Descriptions are appended here, not reset. lstPromptName_Click clears the lists before this
    // call and rebuilds this one with ListRawPromptRules after it.
    for (const auto& rule : *p.rules())
        lstPromptCellRules.items.append(rule->Description);

    lstDataCellNames = {PromptEditorSession::DataCellNames(p), -1};
    const QString dataName = DefaultDataCellName(p);
    // The first data cell is clicked whenever the list has one, which fills txtDataCellName and
    // its rule lists. The default cell is clicked after that only when it sits further down.
    Select(lstDataCellNames, 0, [this](int i) { lstDataCellNames_Click(i); });
    const int dataIndex = IndexOfUTrim(lstDataCellNames.items, dataName);
    if (dataIndex > 0)
        Select(lstDataCellNames, dataIndex, [this](int i) { lstDataCellNames_Click(i); });
    // When dataName matches no cell, ShowRawDataCell writes nothing, and the boxes keep the fields
    // of the cell clicked above.
    ShowRawDataCell(p, dataName);
    if (!TrimBlanks(dataName).isEmpty() && p.datacells()->Item(dataName))
        ListRawDataRules(dataName);

    lstOrvCellNames = {PromptEditorSession::OrvCellNames(p), -1};
    const QString orvName = DefaultOrvCellName(p);
    // Unlike the data side, the Orv list is clicked only when it has a single cell or a default
    // name exists. Several Orv cells with none flagged leave the list unselected and the Orv boxes
    // as they were.
    if (p.Orvcells()->Count() == 1)
        Select(lstOrvCellNames, 0, [this](int i) { lstOrvCellNames_Click(i); });
    if (TrimBlanks(orvName).isEmpty())
        return;
    Select(lstOrvCellNames, 0, [this](int i) { lstOrvCellNames_Click(i); });
    const int orvIndex = IndexOfUTrim(lstOrvCellNames.items, orvName);
    if (orvIndex > 0)
        Select(lstOrvCellNames, orvIndex, [this](int i) { lstOrvCellNames_Click(i); });
    ShowRawOrvCell(p, orvName);
    if (p.Orvcells()->Item(orvName))
        ListRawOrvRules(orvName);
}

void RawPromptEditor::ShowRawDataCell(const PromptCell& cell, const QString& name)
{
    const std::shared_ptr<datacell> d = cell.datacells()->Item(name);
    // A name the collection does not hold returns before any box is written.
    if (!d)
        return;
    ckbDataCellDefault = d->Default ? 1 : 0;
    setBox(QStringLiteral("txtDataCellBreakText"), d->BreakText);
    setBox(QStringLiteral("txtDataCellCellType"), d->Celltype);
    setBox(QStringLiteral("txtDataCellData"), d->Data);
    setBox(QStringLiteral("txtdatacelldataapply"), RulesApplied(*d));
    setBox(QStringLiteral("txtDataCellDataIndex"), d->DataIndex);
    setBox(QStringLiteral("txtDataCellDirection"), QString::number(d->Direction));
    setBox(QStringLiteral("txtDataCellEnabled"), TrueFalse(d->Enabled));
    setBox(QStringLiteral("txtDataCellFound"), TrueFalse(d->found));
    setBox(QStringLiteral("txtDataCellId"), d->id);
    setBox(QStringLiteral("txtDataCellIndex"), d->Index);
    setBox(QStringLiteral("txtDataCellKey"), TrueFalse(d->Key));
    setBox(QStringLiteral("txtDataCellPromptCellName"), d->PromptCellName);
    setBox(QStringLiteral("txtDataCellRelationShip"), QString::number(d->RelationShip));
    setBox(QStringLiteral("txtDataCellTargetField"), d->TargetField);
    setBox(QStringLiteral("txtDataCellTargetType"), d->TargetType);
}

void RawPromptEditor::ShowRawOrvCell(const PromptCell& cell, const QString& name)
{
    const std::shared_ptr<orvcell> o = cell.Orvcells()->Item(name);
    if (!o)
        return;
    ckbOrvCellDefault = o->Default ? 1 : 0;
    setBox(QStringLiteral("txtOrvCellBreakText"), o->BreakText);
    setBox(QStringLiteral("txtOrvCellCellType"), o->Celltype);
    setBox(QStringLiteral("txtOrvCellData"), o->Data);
    setBox(QStringLiteral("txtorvcelldataapply"), RulesApplied(*o));
    setBox(QStringLiteral("txtOrvCellDataIndex"), o->DataIndex);
    setBox(QStringLiteral("txtOrvCellDirection"), QString::number(o->Direction));
    setBox(QStringLiteral("txtOrvCellEnabled"), TrueFalse(o->Enabled));
    setBox(QStringLiteral("txtOrvCellFound"), TrueFalse(o->found));
    setBox(QStringLiteral("txtOrvCellHOffset"), o->HOffset);
    setBox(QStringLiteral("txtOrvCellId"), o->id);
    setBox(QStringLiteral("txtOrvCellIndex"), o->Index);
    setBox(QStringLiteral("txtOrvCellPromptCellName"), o->PromptCellName);
    setBox(QStringLiteral("txtOrvCellRelationShip"), QString::number(o->RelationShip));
    setBox(QStringLiteral("txtOrvCellTargetField"), o->TargetField);
    setBox(QStringLiteral("txtOrvCellTargetType"), o->TargetType);
}

void RawPromptEditor::ListRawDataRules(const QString& dataCellName)
{
    // Names and descriptions are two parallel lists, index for index. The cell is looked up
    // through gPromptCell, not through the prompt shown by ShowRawPromptCell.
    lstDataRuleNames = {};
    lstDataRules = {};
    if (const auto cell = gPromptCell->datacells()->Item(dataCellName))
        for (const auto& rule : *cell->rules()) {
            lstDataRuleNames.items.append(rule->Name);
            lstDataRules.items.append(rule->Description);
        }
}

void RawPromptEditor::ListRawOrvRules(const QString& orvCellName)
{
    lstOrvRuleNames = {};
    lstOrvRules = {};
    if (const auto cell = gPromptCell->Orvcells()->Item(orvCellName))
        for (const auto& rule : *cell->rules()) {
            lstOrvRuleNames.items.append(rule->Name);
            lstOrvRules.items.append(rule->Description);
        }
}

void RawPromptEditor::ListRawPromptRules(const PromptCell& cell)
{
    lstPromptCellRules = {};
    lstPromptRuleNames = {};
    for (const auto& rule : *cell.rules()) {
        lstPromptRuleNames.items.append(rule->Name);
        lstPromptCellRules.items.append(rule->Description);
    }
}

void RawPromptEditor::ClearRawLists()
{
    // lstPromptName is not among these lists, so its items and selection survive a prompt click.
    for (ListState* list : {&lstPromptCellRules, &lstDataCellNames, &lstDataRules, &lstOrvCellNames, &lstOrvRules,
                            &lstPromptRuleNames, &lstOrvRuleNames, &lstDataRuleNames})
        *list = {};
}

void RawPromptEditor::lstPromptName_Click(int index)
{
    lstPromptName.selected = index;
    ClearRawLists();
    // The label takes the list's upper-cased text, and the UTrim form of it is the key looked up
    // in the collection.
    setBox(QStringLiteral("lblPromptName"), lstPromptName.selectedText());
    const QString name = UTrim(box(QStringLiteral("lblPromptName")));
    // A listed name the collection no longer holds leaves the lists cleared and the other boxes
    // still showing the previous prompt.
    if (!gPromptCells->ItemExists(name))
        return;
    // Both the global current prompt and edited_ move to the clicked prompt, so a later OK writes
    // into it.
    gPromptCell = gPromptCells->Item(name);
    edited_ = gPromptCell.get();
    ShowRawPromptCell(edited_);
    ListRawPromptRules(*edited_);
}

void RawPromptEditor::lstDataCellNames_Click(int index)
{
    lstDataCellNames.selected = index;
    const QString name = lstDataCellNames.selectedText();
    ShowRawDataCell(*gPromptCell, name);
    ListRawDataRules(name);
    // The data rule click and the data deletions read this box to find the cell, so it must follow
    // every data cell click.
    setBox(QStringLiteral("txtDataCellName"), name);
}

void RawPromptEditor::lstOrvCellNames_Click(int index)
{
    lstOrvCellNames.selected = index;
    const QString name = lstOrvCellNames.selectedText();
    ListRawOrvRules(name);
    ShowRawOrvCell(*gPromptCell, name);
    // Read by the Orv rule click and the Orv deletions, like txtDataCellName.
    setBox(QStringLiteral("txtOrvCellName"), name);
}

void RawPromptEditor::lstPromptRuleNames_Click(int index)
{
    lstPromptRuleNames.selected = index;
    const QString name = lstPromptRuleNames.selectedText();
    setBox(QStringLiteral("txtPromptRuleName"), name);
    // If the lookup finds no rule, ShowRuleBoxes blanks the seven boxes it fills.
    gPromptRule = gPromptCell->rules()->Item(name);
    ShowRuleBoxes(boxes, QStringLiteral("txtPromptRule"), gPromptRule.peek().get(), false);
}

void RawPromptEditor::lstDataRuleNames_Click(int index)
{
    lstDataRuleNames.selected = index;
    const QString name = lstDataRuleNames.selectedText();
    setBox(QStringLiteral("txtDataRuleName"), name);
    // The cell is found from txtDataCellName, which the last data cell click set. A rule that is
    // not found leaves the rule boxes untouched.
    const auto cell = gPromptCell->datacells()->Item(box(QStringLiteral("txtDataCellName")));
    if (const auto rule = cell ? cell->rules()->Item(name) : nullptr)
        ShowRuleBoxes(boxes, QStringLiteral("txtDataRule"), rule.get(), false);
}

void RawPromptEditor::lstOrvRuleNames_Click(int index)
{
    lstOrvRuleNames.selected = index;
    const QString name = lstOrvRuleNames.selectedText();
    setBox(QStringLiteral("txtOrvRuleName"), name);
    const auto cell = gPromptCell->Orvcells()->Item(box(QStringLiteral("txtOrvCellName")));
    if (const auto rule = cell ? cell->rules()->Item(name) : nullptr)
        ShowRuleBoxes(boxes, QStringLiteral("txtOrvRule"), rule.get(), false);
}

void RawPromptEditor::cmdDelete_Click()
{
    // The label holds the shown prompt's name, upper-cased. An empty label means there is nothing
    // to delete.
    const QString name = UTrim(box(QStringLiteral("lblPromptName")));
    if (name.isEmpty())
        return;
    if (CurrentDialogs().ask(QStringLiteral("Delete ") + name + QStringLiteral("?  Are you sure?"), DefaultTitle(),
                             Buttons::YesNo)
        != Answer::Yes)
        return;
    // The object is fetched before Delete so it can be found in entries_ by identity afterwards. A
    // name the collection did not hold gives null, and the method stops below.
    const std::shared_ptr<PromptCell> deleted = gPromptCells->Item(name);
    gPromptCells->Delete(name);
    // The list offers it no more (the moves made before stay), and the
    // boxes go on to the prompt listed next, as after the small button.
    const int at = deleted ? static_cast<int>(entries_.indexOf(deleted)) : -1;
    if (at < 0)
        return;
    entries_.removeAt(at);
    lstPromptName.items.removeAt(at);
    // Clicks the prompt now at that position, so deleting the second of four selects the one that
    // followed it. That click moves edited_ and gPromptCell.
    ReselectPromptAfterDelete(at);
    // edited_ still being the deleted prompt means no prompt was clicked in its place, as when one
    // item or none is left.
    if (edited_ == deleted) {
        // Nothing left to show in its place: the boxes stand for a new
        // prompt of no layout, as when the editor opens without one.
        edited_ = std::make_shared<PromptCell>();
        // Clearing first makes every box that ShowRawPromptCell does not write read as empty.
        boxes.clear();
        ckbDataCellDefault = 0;
        ckbOrvCellDefault = 0;
        ClearRawLists();
        ShowRawPromptCell(edited_);
    }
}

void RawPromptEditor::cmdDeletePromptCell_Click()
{
    // The refill below puts the list back in the collection's order and drops swaps not yet
    // applied. The remembered position is then reselected through ReselectedIndex.
    const int remembered = lstPromptName.selected;
    // Deletes by the txtName box text as it stands, not by the label.
    gPromptCells->Delete(box(QStringLiteral("txtName")));
    FillPromptNameList(); // back in the collection's order
    ReselectPromptAfterDelete(remembered);
}

void RawPromptEditor::ReselectPromptAfterDelete(int index)
{
    Select(lstPromptName, ReselectedIndex(static_cast<int>(lstPromptName.items.size()), index),
           [this](int i) { lstPromptName_Click(i); });
}

void RawPromptEditor::cmdDeletePromptRule_Click()
{
    gPromptCell->rules()->Delete(box(QStringLiteral("txtPromptRuleName")));
    ListRawPromptRules(*gPromptCell);
    // Passing 0 selects the first remaining rule when at least two remain. With one rule left,
    // ReselectedIndex gives -1 and nothing is selected.
    Select(lstPromptRuleNames, ReselectedIndex(static_cast<int>(lstPromptRuleNames.items.size()), 0),
           [this](int i) { lstPromptRuleNames_Click(i); });
}

void RawPromptEditor::cmddeleteDataCell_Click()
{
    const int remembered = lstDataCellNames.selected;
    gPromptCell->datacells()->Delete(box(QStringLiteral("txtDataCellName")));
    // The list is rebuilt from the prompt rather than edited in place, then the remembered
    // position is reselected.
    lstDataCellNames = {PromptEditorSession::DataCellNames(*gPromptCell), -1};
    Select(lstDataCellNames, ReselectedIndex(static_cast<int>(lstDataCellNames.items.size()), remembered),
           [this](int i) { lstDataCellNames_Click(i); });
}

void RawPromptEditor::cmdDeleteOrvCell_Click()
{
    const int remembered = lstOrvCellNames.selected;
    gPromptCell->Orvcells()->Delete(box(QStringLiteral("txtOrvCellName")));
    lstOrvCellNames = {PromptEditorSession::OrvCellNames(*gPromptCell), -1};
    Select(lstOrvCellNames, ReselectedIndex(static_cast<int>(lstOrvCellNames.items.size()), remembered),
           [this](int i) { lstOrvCellNames_Click(i); });
}

void RawPromptEditor::cmdDeleteDataRule_Click()
{
    const int remembered = lstDataRuleNames.selected;
    const QString cellName = box(QStringLiteral("txtDataCellName"));
    // When the named cell is missing, no rule is deleted, but the list is still rebuilt and
    // reselected.
    if (const auto cell = gPromptCell->datacells()->Item(cellName))
        cell->rules()->Delete(box(QStringLiteral("txtDataRuleName")));
    lstDataRuleNames = {PromptEditorSession::DataCellRuleNames(*gPromptCell, cellName), -1};
    Select(lstDataRuleNames, ReselectedIndex(static_cast<int>(lstDataRuleNames.items.size()), remembered),
           [this](int i) { lstDataRuleNames_Click(i); });
    // With no rules left, no click runs to refresh the boxes, so they are blanked here, Name
    // included.
    if (lstDataRuleNames.items.isEmpty()) {
        lstDataRules = {};
        ShowRuleBoxes(boxes, QStringLiteral("txtDataRule"), nullptr, true);
    }
}

void RawPromptEditor::cmdDeleteOrvRule_Click()
{
    const int remembered = lstOrvRuleNames.selected;
    const QString cellName = box(QStringLiteral("txtOrvCellName"));
    if (const auto cell = gPromptCell->Orvcells()->Item(cellName))
        cell->rules()->Delete(box(QStringLiteral("txtOrvRuleName")));
    lstOrvRuleNames = {PromptEditorSession::OrvCellRuleNames(*gPromptCell, cellName), -1};
    Select(lstOrvRuleNames, ReselectedIndex(static_cast<int>(lstOrvRuleNames.items.size()), remembered),
           [this](int i) { lstOrvRuleNames_Click(i); });
    // Blanks the Orv rule boxes, Name included, as the data side does.
    if (lstOrvRuleNames.items.isEmpty()) {
        lstOrvRules = {};
        ShowRuleBoxes(boxes, QStringLiteral("txtOrvRule"), nullptr, true);
    }
}

void RawPromptEditor::swapPrompts(int from, int to)
{
    // Both parallel lists are swapped together. The click then shows the moved prompt at its new
    // place, keeping the selection on it.
    lstPromptName.items.swapItemsAt(from, to);
    entries_.swapItemsAt(from, to);
    Select(lstPromptName, to, [this](int i) { lstPromptName_Click(i); });
}

void RawPromptEditor::cmdPromptSwapUp_Click()
{
    const int i = lstPromptName.selected;
    // Up needs a selected item below the top, so index 0 or -1 does nothing.
    if (i > 0 && i < lstPromptName.items.size())
        swapPrompts(i, i - 1);
}

void RawPromptEditor::cmdPromptSwapDown_Click()
{
    const int i = lstPromptName.selected;
    // Down needs a selected item above the last: with three items, only 0 and 1 move.
    if (i >= 0 && i < lstPromptName.items.size() - 1)
        swapPrompts(i, i + 1);
}

bool RawPromptEditor::cmdOk_Click()
{
    // A refused store keeps gPromptCell unchanged and the editor open.
    if (!StoreRawPromptFields())
        return false;
    // gPromptCell is pointed at the prompt on show, which may be the new empty prompt made by
    // cmdDelete_Click.
    gPromptCell = edited_;
    return true;
}

bool RawPromptEditor::StoreRawPromptFields()
{
    // Everything is checked before anything is stored: a refused OK leaves
    // the prompt as it was.
    bool ok = false;
    // toInt accepts any int, so the int16 range is checked separately. 40000 parses but is
    // refused, as are blank and non-numeric text.
    const int direction = TrimBlanks(box(QStringLiteral("txtDirection"))).toInt(&ok);
    if (!ok || direction < std::numeric_limits<std::int16_t>::min()
        || direction > std::numeric_limits<std::int16_t>::max()) {
        CurrentDialogs().message(QStringLiteral("Direction must be a whole number from -32768 to 32767."),
                                 DefaultTitle());
        return false;
    }
    // A prompt is found by its name in the collection's form of it; a name
    // another prompt has would hide one of the two.
    const QString name = CleanCellName(UTrim(box(QStringLiteral("txtName"))));
    // The name is checked after UTrim and CleanCellName, so text that cleans to nothing is
    // refused.
    if (name.isEmpty()) {
        CurrentDialogs().message(QStringLiteral("The prompt needs a name."), DefaultTitle());
        return false;
    }
    // The prompt being edited may keep its own name; only another prompt already holding it causes
    // a refusal.
    if (const auto holder = gPromptCells->Item(name); holder && holder != edited_) {
        CurrentDialogs().message(name + QStringLiteral(" already exists."), DefaultTitle());
        return false;
    }
    PromptCell& p = *edited_;
    p.Name = name;
    // Besides the name, only id is trimmed; the other boxes are stored as they stand.
    p.id = UTrim(box(QStringLiteral("txtId")));
    p.Index = box(QStringLiteral("txtIndex"));
    p.Bold = ckbBold != 0;
    p.BreakText = box(QStringLiteral("txtBreakText"));
    p.BGColor = box(QStringLiteral("txtBGColor"));
    p.FGColor = box(QStringLiteral("txtFGColor"));
    p.Data = box(QStringLiteral("txtData"));
    p.DataId = box(QStringLiteral("txtDataID"));
    p.FontFace = box(QStringLiteral("txtFontFace"));
    p.FontSize = box(QStringLiteral("txtFontSize"));
    p.DataText = box(QStringLiteral("txtDataText"));
    p.Direction = static_cast<std::int16_t>(direction);
    return true;
}

// Cancel only skips the reorder at unload; deletions made earlier stay made.
void RawPromptEditor::cmdCancel_Click() { cancelled_ = true; }

void RawPromptEditor::Form_Unload()
{
    if (!cancelled_)
        RebuildPromptCellsInListOrder();
}

void RawPromptEditor::RebuildPromptCellsInListOrder()
{
    // A layout loaded while the editor was open replaced the collection:
    // its prompts are not the ones listed here.
    if (gPromptCells.peek() != collection_)
        return;
    // lstPromptName.items is indexed with entries_'s positions. That holds because every change to
    // one list is also made to the other.
    QList<std::shared_ptr<PromptCell>> order;
    for (int i = 0; i < entries_.size(); ++i)
        if (!TrimBlanks(lstPromptName.items[i]).isEmpty())
            order.append(entries_[i]);
    // The same prompt objects, in the list's order; prompts deleted
    // meanwhile are gone already and any the list does not show stay after.
    gPromptCells->reorder(order);
}

} // namespace ff
