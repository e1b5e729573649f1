/*
 * Carries out the commands of the prompt dialog's three rule lists on the cells' own rules
 * collections. It reaches the dialog's state through the session s_, and the current cells and
 * rules through globals. Each list line's key leads back to its rule. Up and Down exchange rule
 * contents, never keys, through SwapLines and SwapContents. Delete, Add and Paste change the
 * collection, then redisplay or rebuild the list. Storing a built rule in a target first finds the
 * cell named in the name box. It then stores the contents and, for a new rule, moves it above any
 * trailing case rules before listing it.
 */
#include "editors/rule_list_editing.h"

#include "cells/cell_fields.h"
#include "cells/cell_globals.h"
#include "cells/rule_names.h"
#include "common/text_utils.h"
#include "editors/prompt_editor_session.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

// Both buffers stay null until a Copy; PasteRules does nothing with a null buffer, so Paste before
// any Copy changes nothing.
std::shared_ptr<rules> gCopiedPromptRules;
std::shared_ptr<rules> mCopiedRules;

void ResetRuleCopyBuffers()
{
    gCopiedPromptRules.reset();
    mCopiedRules.reset();
}

namespace {

// Name, PromptCellName and TargetField are not exchanged, so each list line's key still finds a
// rule in the same slot after a move.
void SwapContents(Rule& a, Rule& b)
{
    std::swap(a.Description, b.Description);
    std::swap(a.Parameter1, b.Parameter1);
    std::swap(a.Parameter2, b.Parameter2);
    std::swap(a.ParameterMemo, b.ParameterMemo);
    std::swap(a.regexp, b.regexp);
    std::swap(a.RegReplace, b.RegReplace);
    std::swap(a.ruletype, b.ruletype);
}

bool SwapLines(rules& list, const QList<RuleListLine>& lines, int a, int b)
{
    // The indexes are checked against the lines, not the collection; a line whose key no longer
    // finds a rule gives false with nothing exchanged.
    if (a < 0 || b < 0 || a >= lines.size() || b >= lines.size())
        return false;
    const std::shared_ptr<Rule> first = list.Item(lines[a].key);
    const std::shared_ptr<Rule> second = list.Item(lines[b].key);
    if (!first || !second)
        return false;
    SwapContents(*first, *second);
    return true;
}

// The rule's contents as a freshly built rule's line shows them.
QString BuiltRuleLine(const Rule& rule, bool withParameter2)
{
    // Parts are joined by single spaces even when empty: Description TRIM, Parameter1 5 and empty
    // Parameter2 and memo give "TRIM 5  " with two trailing spaces.
    QString text = rule.Description + QLatin1Char(' ') + rule.Parameter1;
    if (withParameter2)
        text += QLatin1Char(' ') + rule.Parameter2;
    return text + QLatin1Char(' ') + rule.ParameterMemo;
}

void StoreCellRule(rules& own, const Rule& rule)
{
    // The key is trimmed through UTrim before the lookup, and a missing rule is added under that
    // trimmed key; a blank one stores nothing.
    const QString key = UTrim(rule.Name);
    if (key.isEmpty())
        return;
    std::shared_ptr<Rule> stored = own.Item(key);
    if (!stored)
        stored = own.Add(key);
    if (!stored)
        return;
    stored->Description = rule.Description;
    stored->Parameter1 = rule.Parameter1;
    stored->Parameter2 = rule.Parameter2;
    stored->ParameterMemo = rule.ParameterMemo;
    stored->regexp = rule.regexp;
    stored->ruletype = rule.ruletype;
}

void ClearRules(rules& own)
{
    // Keys are gathered first and deleted afterwards, so nothing is deleted while the collection
    // is being walked.
    QStringList keys;
    for (const auto& rule : own)
        keys.append(rule->Name);
    for (const QString& key : keys)
        own.Delete(key);
}

// The line that takes the place of a deleted one: the same line, or the
// new last when the last was deleted; none in an empty list.
int LineAfterDelete(int deleted, int count)
{
    if (count == 0)
        return -1;
    return deleted + 1 > count ? count - 1 : deleted;
}

bool CanMove(const RuleListState& list, bool up)
{
    // Up needs a line above (selected at least 1), Down a line below (selected at most size minus
    // 2); no selection (-1) or an empty list allows neither.
    const int i = list.selected;
    return up ? i >= 1 && i < list.lines.size() : i >= 0 && i < list.lines.size() - 1;
}

bool IsCaseRule(const Rule& rule)
{
    // Only an exact match after UTrim counts, so a Description carrying anything after the case
    // name is not a case rule.
    const QString name = UTrim(rule.Description);
    return name == u"UPPERCASE" || name == u"PROPERCASE" || name == u"LOWERCASE";
}

// The list's line of a rule just stored: added at the end where the rule
// stands last; the list shown anew where it went above the case rules.
void ListStoredRule(RuleListState& list, const rules& cellRules, const Rule& rule,
                    const std::shared_ptr<Rule>& holder)
{
    // A holder under another key means KeepCaseRulesLast moved the contents into another slot, so
    // the whole list is rebuilt with no selection; otherwise one line is appended under the rule's
    // key.
    if (holder && UTrim(holder->Name) != UTrim(rule.Name))
        list = {RuleListLines(cellRules), -1};
    else
        list.lines.append({BuiltRuleLine(rule, true), UTrim(rule.Name)});
}

void RefuseOrphanTarget(const QString& side, const QString& name)
{
    CurrentDialogs().message(QStringLiteral("The rule was not added: ") + name + QStringLiteral(" is not a ") + side
                                 + QStringLiteral(" target of this prompt.  Save the target first."),
                             DefaultTitle());
}

} // namespace

bool MoveRuleUp(rules& list, const QList<RuleListLine>& lines, int line)
{
    return SwapLines(list, lines, line - 1, line);
}

bool MoveRuleDown(rules& list, const QList<RuleListLine>& lines, int line)
{
    // For the last line this asks for one past the end, which is refused the same way.
    return SwapLines(list, lines, line, line + 1);
}

void PasteRules(rules& target, const std::shared_ptr<rules>& source)
{
    // A null buffer (nothing copied yet) or an empty source leaves the target as it is.
    if (!source || source->Count() == 0)
        return;
    // What the source holds now: pasting a list into itself adds each once.
    QList<std::shared_ptr<Rule>> copied;
    for (const auto& rule : *source)
        copied.append(rule);
    for (const auto& from : copied) {
        // A key is asked of NewRuleName for each rule against the target as it stands then; a
        // failed Add skips only that rule.
        const std::shared_ptr<Rule> pasted = target.Add(NewRuleName(target));
        if (!pasted)
            continue;
        pasted->TargetField = from->TargetField;
        CopyRuleParameters(*pasted, *from);
    }
}

void StoreDataCellRule(datacell& cell, const Rule& rule) { StoreCellRule(*cell.rules(), rule); }

void StoreOrvCellRule(orvcell& cell, const Rule& rule) { StoreCellRule(*cell.rules(), rule); }

void ClearDataCellRules(datacell& cell) { ClearRules(*cell.rules()); }

std::shared_ptr<Rule> KeepCaseRulesLast(rules& list, const QString& addedKey)
{
    // A key that finds no rule gives null; an added case rule is returned where it stands, already
    // last.
    const std::shared_ptr<Rule> added = list.Item(addedKey);
    if (!added || IsCaseRule(*added))
        return added;
    // The collection's order is copied into a list so each rule's neighbour above can be reached
    // by index.
    QList<std::shared_ptr<Rule>> order;
    for (const auto& rule : list)
        order.append(rule);
    qsizetype at = order.indexOf(added);
    // With A holding TRIM, B UPPERCASE and C the added APPEND: at starts at 2, B and C exchange
    // contents, so B now holds APPEND. The walk stops at A, not a case rule, and B is returned.
    while (at > 0 && IsCaseRule(*order[at - 1])) {
        SwapContents(*order[at - 1], *order[at]);
        --at;
    }
    // at is -1 only when the added rule is not in the walked order; the rule found by key is then
    // returned.
    return at < 0 ? added : order[at];
}

void ClearOrvCellRules(orvcell& cell) { ClearRules(*cell.rules()); }

bool DataCellHasRules(const datacell& cell) { return cell.rules()->Count() > 0; }

bool OrvCellHasRules(const orvcell& cell) { return cell.rules()->Count() > 0; }

// ---- Add ----

void RuleListEditing::imaAddPromptRule_Click()
{
    // The entry is the carrier box's text, trimmed; an empty box, no builder or a built rule with
    // a blank key adds nothing.
    const QString entry = TrimBlanks(s_.txtPromptRule);
    if (entry.isEmpty() || !build_)
        return;
    const std::shared_ptr<Rule> rule = build_(entry, *gPromptRules);
    if (!rule || TrimBlanks(rule->Name).isEmpty())
        return;
    AddOrEditPromptRule(rule);
    // Redisplayed in the same order pickRule uses after storing a prompt rule.
    s_.DisplayPromptCell(gPromptCell);
    s_.SetPromptData2Children();
}

void RuleListEditing::imaAddDataRule_Click()
{
    const QString entry = TrimBlanks(s_.txtdatarule);
    if (entry.isEmpty() || !build_)
        return;
    const std::shared_ptr<Rule> rule = build_(entry, *gDataRules);
    if (!rule || TrimBlanks(rule->Name).isEmpty())
        return;
    // Only a stored rule redisplays the data cell; a refused target leaves the list as it was.
    if (AddOrEditDataRule(rule))
        s_.DisplayDataCell(gDataCell);
}

void RuleListEditing::imaAddOrvRule_Click()
{
    const QString entry = TrimBlanks(s_.txtOrvRule);
    if (entry.isEmpty() || !build_)
        return;
    const std::shared_ptr<Rule> rule = build_(entry, *gOrvRules);
    if (!rule || TrimBlanks(rule->Name).isEmpty())
        return;
    if (AddOrEditOrvRule(rule))
        showOrvApplied();
}

// ---- Delete ----

void RuleListEditing::imaDeletePromptRule_Click()
{
    const RuleListState& list = s_.lstPromptRules;
    const int i = list.selected;
    // An empty list or no valid selection deletes nothing and redisplays nothing.
    if (list.lines.isEmpty() || i < 0 || i >= list.lines.size())
        return;
    if (!gPromptRules.isEmpty())
        gPromptRules->Delete(list.lines[i].key);
    s_.DisplayPromptCell(gPromptCell);
    s_.SetPromptData2Children();
}

void RuleListEditing::imaDeleteDataRule_Click()
{
    const int i = s_.lstDataRules.selected;
    if (i >= 0 && i < s_.lstDataRules.lines.size()) {
        gDataRules->Delete(s_.lstDataRules.lines[i].key);
        // The lines are rebuilt from the cell's rules so they match the collection. The selection
        // then goes to the line that took the deleted one's place.
        s_.lstDataRules = {RuleListLines(*gDataCell->rules()), -1};
        s_.lstDataRules.selected = LineAfterDelete(i, static_cast<int>(s_.lstDataRules.lines.size()));
    }
    // The applied label is refreshed even when nothing was selected and nothing deleted.
    s_.lblDataCellApply = RulesApplied(*gDataCell);
}

void RuleListEditing::imaDeleteOrvRule_Click()
{
    const int i = s_.lstOrvRules.selected;
    if (i >= 0 && i < s_.lstOrvRules.lines.size()) {
        gOrvRules->Delete(s_.lstOrvRules.lines[i].key);
        s_.lstOrvRules = {RuleListLines(*gOrvCell->rules()), -1};
        s_.lstOrvRules.selected = LineAfterDelete(i, static_cast<int>(s_.lstOrvRules.lines.size()));
    }
    showOrvApplied();
}

void RuleListEditing::showOrvApplied()
{
    // Called after each change to the report cell's rules: recomputes its applied label and marks
    // its field row by the name box.
    s_.lblOrvCellApply = RulesApplied(*gOrvCell);
    s_.MarkOrvFieldRow(s_.txtOrvCellName);
}

// ---- Up and Down ----

void RuleListEditing::imaPromptRuleUp_Click() { movePromptRule(true); }
void RuleListEditing::imaPromptRuleDown_Click() { movePromptRule(false); }
void RuleListEditing::imaDataRuleUp_Click() { moveDataRule(true); }
void RuleListEditing::imaDataRuleDown_Click() { moveDataRule(false); }
void RuleListEditing::imaOrvRuleUp_Click() { moveOrvRule(true); }
void RuleListEditing::imaOrvRuleDown_Click() { moveOrvRule(false); }

void RuleListEditing::movePromptRule(bool up)
{
    if (!CanMove(s_.lstPromptRules, up))
        return;
    const int i = s_.lstPromptRules.selected;
    // The result is not checked; CanMove has already kept both lines within the list.
    up ? MoveRuleUp(*gPromptRules, s_.lstPromptRules.lines, i) : MoveRuleDown(*gPromptRules, s_.lstPromptRules.lines, i);
    s_.DisplayPromptCell(gPromptCell);
    s_.SetPromptData2Children();
    s_.lstPromptRules.selected = up ? i - 1 : i + 1;
}

void RuleListEditing::moveDataRule(bool up)
{
    if (!CanMove(s_.lstDataRules, up))
        return;
    const int i = s_.lstDataRules.selected;
    up ? MoveRuleUp(*gDataRules, s_.lstDataRules.lines, i) : MoveRuleDown(*gDataRules, s_.lstDataRules.lines, i);
    s_.DisplayDataCell(gDataCell);
    s_.lstDataRules.selected = up ? i - 1 : i + 1;
}

void RuleListEditing::moveOrvRule(bool up)
{
    if (!CanMove(s_.lstOrvRules, up))
        return;
    const int i = s_.lstOrvRules.selected;
    up ? MoveRuleUp(*gOrvRules, s_.lstOrvRules.lines, i) : MoveRuleDown(*gOrvRules, s_.lstOrvRules.lines, i);
    s_.DisplayOrvCell(gOrvCell);
    s_.lstOrvRules.selected = up ? i - 1 : i + 1;
}

// ---- Copy and Paste ----

void RuleListEditing::imaPromptCopy_Click() { gCopiedPromptRules = gPromptCell->rules(); }

void RuleListEditing::imaPromptPaste_Click()
{
    // The prompt cell is redisplayed whole so the pasted rules get their lines.
    PasteRules(*gPromptCell->rules(), gCopiedPromptRules);
    s_.DisplayPromptCell(gPromptCell);
}

void RuleListEditing::imaDataCopy_Click() { mCopiedRules = gDataCell->rules(); }

void RuleListEditing::imaDataPaste_Click()
{
    PasteRules(*gDataCell->rules(), mCopiedRules);
    s_.DisplayDataCell(gDataCell);
}

void RuleListEditing::imaOrvCopy_Click() { mCopiedRules = gOrvCell->rules(); }

void RuleListEditing::imaOrvPaste_Click()
{
    PasteRules(*gOrvCell->rules(), mCopiedRules);
    s_.DisplayOrvCell(gOrvCell);
}

// ---- storing a built rule ----

void RuleListEditing::AddOrEditPromptRule(const std::shared_ptr<Rule>& rule)
{
    // The key is used as the built rule holds it, untrimmed; a rule already under it is
    // overwritten, otherwise one is added.
    const QString key = rule->Name;
    std::shared_ptr<Rule> found = gPromptRules->Item(key);
    if (!found)
        found = gPromptRules->Add(key);
    if (!found)
        return;
    // gPromptRule is left on the stored rule, not on the built one.
    gPromptRule = found;
    Rule& stored = *found;
    stored.PromptCellName = UTrim(s_.lblPromptCellName);
    // A prompt's rule names its parameter in its description.
    stored.Description = rule->Description + QLatin1Char(' ') + rule->Parameter1;
    stored.Parameter1 = rule->Parameter1;
    stored.Parameter2 = rule->Parameter2;
    stored.ParameterMemo = rule->ParameterMemo;
    stored.regexp = rule->regexp;
    stored.ruletype = rule->ruletype;
    // The line uses the built rule's own Description with Parameter1 and the memo, without
    // Parameter2: APPEND, X and an empty memo give "APPEND X ".
    s_.lstPromptRules.lines.append(
        {rule->Description + QLatin1Char(' ') + rule->Parameter1 + QLatin1Char(' ') + rule->ParameterMemo,
         QString(stored.Name)});
}

bool RuleListEditing::AddOrEditDataRule(const std::shared_ptr<Rule>& rule)
{
    // The target is the cell named in the name box; a name no cell of gDataCells holds is refused
    // before anything is stored.
    const QString name = UTrim(s_.txtdataCellname);
    const std::shared_ptr<datacell> cell = gDataCells->Item(name);
    if (!cell) {
        RefuseOrphanTarget(QStringLiteral("Databook"), name);
        return false;
    }
    // The current cell and its rules follow the named cell, so later commands act where the rule
    // went.
    gDataCell = cell;
    gDataRules = cell->rules();
    // Newness is taken before the Add, since only a new rule is moved above the case rules; an
    // edited rule keeps its slot.
    const bool added = !gDataRules->Item(rule->Name);
    if (added)
        gDataRules->Add(rule->Name);
    gDataRule = rule;
    rule->PromptCellName = UTrim(s_.lblPromptCellName);
    // Fills the contents into the cell's rule of that key, the one just added when the key was
    // new.
    StoreDataCellRule(*cell, *rule);
    const std::shared_ptr<Rule> holder = added ? KeepCaseRulesLast(*gDataRules, rule->Name) : nullptr;
    ListStoredRule(s_.lstDataRules, *gDataRules, *rule, holder);
    return true;
}

bool RuleListEditing::AddOrEditOrvRule(const std::shared_ptr<Rule>& rule)
{
    const QString name = UTrim(s_.txtOrvCellName);
    const std::shared_ptr<orvcell> cell = gOrvCells->Item(name);
    if (!cell) {
        RefuseOrphanTarget(QStringLiteral("report"), name);
        return false;
    }
    gOrvCell = cell;
    gOrvRules = cell->rules();
    const bool added = !gOrvRules->Item(rule->Name);
    if (added)
        gOrvRules->Add(rule->Name);
    // The rule belongs to this prompt, as its data rules do.
    rule->PromptCellName = UTrim(s_.lblPromptCellName);
    // gOrvRule takes AddEditRule's result; for a new rule it is then replaced by the rule holding
    // the contents after the case-rule move.
    gOrvRule = cell->rules()->AddEditRule(rule);
    if (added)
        gOrvRule = KeepCaseRulesLast(*gOrvRules, rule->Name);
    // Only a new rule passes a holder, so an edited rule has its line appended instead of the list
    // being rebuilt.
    ListStoredRule(s_.lstOrvRules, *gOrvRules, *rule, added ? gOrvRule.peek() : nullptr);
    return true;
}

} // namespace ff
