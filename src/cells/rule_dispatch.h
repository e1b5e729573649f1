#pragma once
// The rules engine's dispatch: the fixed, ordered list of rule names and the
// handlers that rule families attach to them.
//
// A rule's name is tested against the list in order and the first name that
// fits (and whose handler gives a result) decides. Many tests are "contains"
// tests, so the order is part of the behaviour; it is fixed here, and a
// family only attaches handlers to its own entries:
//
//     void RegisterDateRules()
//     {
//         RegisterRule("VERIFY DATE", [](RuleCall& c) -> std::optional<QString> {...});
//         RegisterRule(113, ...);   // by test number, e.g. for a name listed twice
//     }
//
// Each family's registration function is called once, from
// RegisterRuleFamilies() (rule_families.cpp), before the first dispatch.
// A name whose entry has no handler yet is skipped, as if it did not fit.

#include "cells/rule_call.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ff {

enum class RuleTest {
    Contains,        // the name holds the phrase anywhere
    Equals,          // the name, trimmed of blanks once more, is the phrase
    EqualsUntrimmed, // the name as formed is the phrase
};

struct RuleTestEntry {
    int number;   // place in the test order, from 1
    const char* phrase;
    RuleTest test;
};

// The test order, entries numbered 1 to 115.
const std::vector<RuleTestEntry>& RuleTestOrder();

// What a handler reads. A TextOnly handler's result (or its passing the call
// on) depends on nothing but the call's text and the rule's own fields
// (name, pattern, type, parameters, memo): not the cell, the page, the
// registers, the clock or the user. The same text then gives the same
// result, so a pass over a page that repeats its texts may keep results by
// text. Anything else reads More, which is what a handler is taken to do
// unless it says otherwise.
enum class RuleReads { TextOnly, More };

// Attaches a handler to one entry, replacing any earlier handler. The name
// must be listed exactly once (APPEND CHILD # (DATA RELATIONSHIPS) is listed
// twice: use the numbers 84 and 89). Throws std::logic_error for an unknown
// name or number, so a misspelt registration fails at once.
void RegisterRule(int testNumber, RuleHandler handler, RuleReads reads = RuleReads::More);
void RegisterRule(const QString& phrase, RuleHandler handler, RuleReads reads = RuleReads::More);

// RegisterRule for a handler that reads TextOnly.
inline void RegisterTextRule(const QString& phrase, RuleHandler handler)
{
    RegisterRule(phrase, std::move(handler), RuleReads::TextOnly);
}

// Whether a rule of this name reads only its text: every handler whose name
// fits reads TextOnly (a name that fits none goes to the pattern fall-back,
// which reads only its text too).
bool RuleReadsOnlyText(const QString& name);

// Moves on whenever a handler is attached or the handlers are reset: results
// kept by text are good only while it stands still.
std::uint64_t RuleHandlersGeneration();

// Calls every family's registration function (defined in rule_families.cpp;
// a new family adds its one line there).
void RegisterRuleFamilies();

// Drops every handler and registers the families again (tests that replace
// a handler restore the program's own with this).
void ResetRuleHandlers();

// Forms the rule's name from its Description: upper-cased, trimmed of
// blanks, every NUL removed.
QString RuleName(const QString& description);

// Runs the handlers whose names fit call.name, in the test order, and
// returns the first result; nullopt when none gave one (the engine then
// uses its fall-back on call.pattern).
std::optional<QString> DispatchRule(RuleCall& call);

} // namespace ff
