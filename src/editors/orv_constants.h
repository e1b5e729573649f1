#pragma once
// Constant report cells: with "Define Constants" ticked the appraiser types
// fixed values into the value column of the form-field grid; "Save
// Constants" makes each field with a value a report cell of the prompt
// whose rules throw the captured text away and put the value in its place
// ("CLEAR RESULTS", then "APPEND CHARACTER(S)" with the value). With "Copy
// To Data" ticked each such field also becomes a data cell with the same
// rules.
//
// The constants editor is a one-line box laid over one value cell of the
// grid (the session's PlaceOrvConstantEditor); Enter writes its text into
// the cell and moves down, Up and Down write it and move; other keys only
// edit the box. Nothing is stored until "Save Constants".

#include "editors/rule_list_editing.h"

#include <QString>

namespace ff {

class PromptEditorSession;
struct orvcell;

// The key codes the editor acts on.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;

class OrvConstantsEditor {
public:
    // `build` makes the "CLEAR RESULTS" rule from the rules catalogue.
    OrvConstantsEditor(PromptEditorSession& session, RuleBuilder build) : s_(session), build_(std::move(build)) {}

    // "Define Constants" ticked (1) or unticked (0): ticking shows the
    // editor over the first row's value; unticking hides it and keeps the
    // values typed.
    void ckbDefineConstants_Click(int value);
    void txtorvConstant_KeyDown(int keyCode);
    // "Save Constants".
    void cmdConstants_Click();
    // Gives the report cell named in the name box the two constant rules.
    void AddOrvConstantRules(const QString& field, const QString& constant);

private:
    void writeEditorText();
    void copyRulesToDataCell(const QString& field, const orvcell& report);

    PromptEditorSession& s_;
    RuleBuilder build_;
};

} // namespace ff
