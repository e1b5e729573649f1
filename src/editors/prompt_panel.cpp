// The prompt panel: the prompt's name, its text with its rules applied and
// its rules; and the showing of a whole definition, which binds the
// prompt's targets to the page again.

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "common/text_utils.h"
#include "common/shown_text.h"
#include "mining/default_target_cells.h"
#include "mining/direction_codes.h"
#include "mining/matching_pass.h"
#include "mining/target_binding.h"

namespace ff {

void PromptEditorSession::DisplayEntirePromptCell(const std::shared_ptr<PromptCell>& prompt)
{
    gDataCells = prompt->datacells();
    gOrvCells = prompt->Orvcells();
    // A side without targets gets its placeholder, in gDefaultDirection. A
    // taught side is shown as it stands: showing a definition moves no
    // default flag and no direction (OK settles the defaults).
    if (gDataCells->Count() == 0)
        gDataCell = ObtainDefaultDataCell();
    if (gOrvCells->Count() == 0)
        gOrvCell = ObtainDefaultOrvCell();
    DisplayPromptCell(prompt);
    BindPromptTargets();

    ListDataCellNames();
    gDataCell = ShownDataCell(*prompt);
    gDataRules = gDataCell->rules();
    const QString owner = UTrim(lblPromptCellName);
    for (const auto& rule : *gDataRules)
        rule->PromptCellName = owner;
    DisplayDataCell(gDataCell);

    ListOrvCellNames();
    gOrvCell = ShownOrvCell(*prompt);
    gOrvRules = gOrvCell->rules();
    for (const auto& rule : *gOrvRules)
        rule->PromptCellName = owner;
    DisplayOrvCell(gOrvCell);
    gOrvRules = gOrvCell->rules();
}

void PromptEditorSession::DisplayPromptCell(const std::shared_ptr<PromptCell>&)
{
    DisplayPromptName();
    DisplayPromptData();
    DisplayPromptRules();
}

void PromptEditorSession::DisplayPromptName() { lblPromptCellName = UTrim(gPromptCell->Name); }

void PromptEditorSession::DisplayPromptData()
{
    const PromptCell& prompt = *gPromptCell;
    const rules& own = *prompt.rules();
    lblPromptCellData = own.Count() == 0 ? prompt.Data
                                         : ApplyRules(prompt.BreakText, prompt.Data, prompt.id, own, prompt);
}

void PromptEditorSession::DisplayPromptRules()
{
    gPromptRules = gPromptCell->rules();
    lstPromptRules = {RuleListLines(*gPromptRules), -1};
}

void PromptEditorSession::SetPromptData2Children()
{
    BindPromptTargets();
    EnsureDefaultDataCell();
    EnsureDefaultOrvCell();
}

void PromptEditorSession::BindPromptTargets()
{
    // A label whose text stands twice on the page is found by a capture at
    // its first copy, whichever copy was clicked: the targets show what the
    // capture will take, so that a value taught here is the value stored.
    const QString label = CaptureLabelId(gPromptCell->Direction);
    RebindDataCells(gPromptCell, label);
    RebindOrvCells(gPromptCell, label);
}

QString PromptEditorSession::CaptureLabelId(std::int16_t code)
{
    lblFirstCopy.clear();
    const std::shared_ptr<PromptCell> prompt = gPromptCell.peek();
    if (!prompt || code == direction::SAMECELL)
        return {};
    const PromptOnPage found = FindPromptOnPage(prompt, *gWebCells);
    if (!found.first)
        return {};
    const std::shared_ptr<webcell> clicked = gWebCell.peek();
    const QString clickedId = clicked ? QString(clicked->id) : QString(prompt->id);
    if (found.count > 1 && UTrim(found.first->id) != UTrim(clickedId)) {
        lblFirstCopy = QStringLiteral("\"%1\" stands %2 times on this page, and a capture finds it at its first "
                                      "copy: the values shown are the ones found from there, not beside the copy "
                                      "you clicked. To take a value beside that copy, teach it from another label, "
                                      "or give it the rule that reaches it.")
                           .arg(QuotedInMessage(OneLineText(prompt->Data).trimmed()))
                           .arg(found.count);
    }
    return found.first->id;
}

namespace {

// The target a side shows first: the one flagged default, else the
// placeholder, else the first.
template <class Cells>
auto ShownTarget(const Cells& cells, decltype(cells.itemnumber(1)) flagged)
{
    if (flagged)
        return flagged;
    if (auto placeholder = cells.Item(kDefaultTargetName))
        return placeholder;
    return cells.itemnumber(1);
}

} // namespace

std::shared_ptr<datacell> PromptEditorSession::ShownDataCell(const PromptCell& prompt)
{
    return ShownTarget(*prompt.datacells(), GetDataCellDefault(prompt));
}

std::shared_ptr<orvcell> PromptEditorSession::ShownOrvCell(const PromptCell& prompt)
{
    return ShownTarget(*prompt.Orvcells(), GetOrvCellDefault(prompt));
}

} // namespace ff
