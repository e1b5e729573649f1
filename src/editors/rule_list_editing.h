#pragma once
// The prompt definition dialog's three rule lists (the prompt's rules, the
// shown Databook target's, the shown report target's) and their buttons:
// Add, Delete, Up, Down, Copy and Paste; the storing of a rule built from
// the rules catalogue into a list's cell; and the small rule operations the
// constants editor uses.
//
// Every line of a list carries the key of the rule it shows, so a button
// acts on that rule whatever rules have no line (a rule without a
// description is not listed). Changes are made on the cells' own rules
// collections in place.

#include "mining/cell_list_widgets.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace ff {

class PromptEditorSession;
class rules;
struct Rule;
struct datacell;
struct orvcell;

// The copy buffers. Each refers to the copied list itself, not a snapshot:
// a paste gives what that list holds at the time of the paste. The prompt
// list has its own; the Databook and report lists share theirs. Both last
// for the whole run; tests empty them with ResetRuleCopyBuffers.
extern std::shared_ptr<rules> gCopiedPromptRules;
extern std::shared_ptr<rules> mCopiedRules;
void ResetRuleCopyBuffers();

// Moves the rule of line `line` one line up (or down) by exchanging the
// contents (Description, Parameter1, Parameter2, ParameterMemo, regexp,
// RegReplace, ruletype) of its rule and the rule of the line above (below).
// Keys and owner fields stay where they are. False when there is no such
// line or rule.
bool MoveRuleUp(rules& list, const QList<RuleListLine>& lines, int line);
bool MoveRuleDown(rules& list, const QList<RuleListLine>& lines, int line);

// Appends to `target` a copy of every rule `source` holds when the paste
// begins, each under a new key (pasting a list into itself doubles it
// once). The owner prompt's name is left blank. Nothing without a source.
void PasteRules(rules& target, const std::shared_ptr<rules>& source);

// Stores the rule's contents (Description, Parameter1, Parameter2,
// ParameterMemo, regexp, ruletype) into the cell's rule of the same key,
// added when missing; nothing for a blank key.
void StoreDataCellRule(datacell& cell, const Rule& rule);
void StoreOrvCellRule(orvcell& cell, const Rule& rule);
void ClearDataCellRules(datacell& cell);
// A target whose rules end with a case rule (UPPERCASE, PROPERCASE or
// LOWERCASE; the key CENTRALKEY is given UPPERCASE when it is made) puts
// its value in that case once its other rules have read it, as the
// settings' case step does after every target's rules. The rule of
// `addedKey`, just added at the end of `list`, is moved above those case
// rules (its contents go up as the Up image moves them; the keys stay in
// place), so that it reads the value as the page writes it, which is how a
// user types a rule's characters. A case rule added stays last. Gives the
// rule that holds the added contents afterwards.
std::shared_ptr<Rule> KeepCaseRulesLast(rules& list, const QString& addedKey);
void ClearOrvCellRules(orvcell& cell);
bool DataCellHasRules(const datacell& cell);
bool OrvCellHasRules(const orvcell& cell);

// Builds the rule a catalogue entry names, its key new among `among`;
// nullptr when nothing was built (no such entry, or its question was
// cancelled).
using RuleBuilder = std::function<std::shared_ptr<Rule>(const QString& description, rules& among)>;

// The list commands over an open dialog's session. A command reads the
// selected line from the session's list state.
class RuleListEditing {
public:
    explicit RuleListEditing(PromptEditorSession& session, RuleBuilder build = {})
        : s_(session), build_(std::move(build))
    {
    }

    // Add builds the rule of the entry last picked for the list (its
    // carrier box) and stores it as a pick does; nothing is added when no
    // rule is built.
    void imaAddPromptRule_Click();
    void imaAddDataRule_Click();
    void imaAddOrvRule_Click();

    void imaDeletePromptRule_Click();
    void imaDeleteDataRule_Click();
    void imaDeleteOrvRule_Click();

    void imaPromptRuleUp_Click();
    void imaPromptRuleDown_Click();
    void imaDataRuleUp_Click();
    void imaDataRuleDown_Click();
    void imaOrvRuleUp_Click();
    void imaOrvRuleDown_Click();

    void imaPromptCopy_Click();
    void imaPromptPaste_Click();
    void imaDataCopy_Click();
    void imaDataPaste_Click();
    void imaOrvCopy_Click();
    void imaOrvPaste_Click();

    // Storing a rule built from the catalogue into the list's cell: the
    // prompt, the data cell or the report cell named in the name box. A
    // name box that names no target of the prompt is refused with a
    // message (the rule would be stored in a cell nothing keeps); false
    // then.
    void AddOrEditPromptRule(const std::shared_ptr<Rule>& rule);
    bool AddOrEditDataRule(const std::shared_ptr<Rule>& rule);
    bool AddOrEditOrvRule(const std::shared_ptr<Rule>& rule);

private:
    void moveDataRule(bool up);
    void moveOrvRule(bool up);
    void movePromptRule(bool up);
    void showOrvApplied();

    PromptEditorSession& s_;
    RuleBuilder build_;
};

} // namespace ff
