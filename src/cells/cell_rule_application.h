#pragma once
// A cell's rules turn its captured text into its final form: every rule of
// the given collection in order through the rules engine, then the built-in
// steps the user switched on (rule_preferences.h): trim, non-breaking
// spaces, case. Data cells and report cells have all three steps, each with
// its own settings; prompts only the case step.
//
// The caller's texts are not changed; an error raised by a rule leaves at
// once (later rules and the built-in steps do not run).

#include "cells/rule_call.h"

#include <QString>

namespace ff {

class rules;
struct datacell;
struct orvcell;
struct PromptCell;

// `id` is taken and not used; `cell` owns the rules (its Data, id, Index,
// Direction and BreakText are what the rules read).
QString ApplyRules(const QString& BreakText, const QString& text, const QString& id,
                   const rules& cellRules, const datacell& cell);
QString ApplyRules(const QString& BreakText, const QString& text, const QString& id,
                   const rules& cellRules, const orvcell& cell);
QString ApplyRules(const QString& BreakText, const QString& text, const QString& id,
                   const rules& cellRules, const PromptCell& cell);

// What ApplyRules gives for a prompt with no rules of its own: the built-in
// case step as the settings have it (UPPERCASE, PROPERCASE or LOWERCASE),
// applied without a rules-engine call. The matching pass runs it over every
// web cell of the page.
QString PromptCaseStep(const QString& text);

// Whether ApplyRules gives this prompt the same result for the same text
// whatever web cell holds it: each of its rules, and the case step in force,
// reads only the text it rewrites (rule_dispatch.h).
bool PromptRulesReadOnlyText(const PromptCell& cell);

RuleOwner RuleOwnerOf(const datacell& cell);
RuleOwner RuleOwnerOf(const orvcell& cell);
RuleOwner RuleOwnerOf(const PromptCell& cell);

// A rule that reads another cell's field with that cell's rules runs those
// rules inside its own; these stop a field that leads back to itself.
// True while the rules of the cell with this identity are running.
bool CellRulesRunning(const void* identity);
// How many ApplyRules calls are running, one inside the other.
int CellRulesDepth();
inline constexpr int kMaxCellRulesDepth = 8;

} // namespace ff
