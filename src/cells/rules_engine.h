#pragma once
// The rules engine: rewrites one text by one named rule.
//
// The rule is chosen by its name (rule_dispatch.h lists the names in the
// order they are tested; families attach their handlers there). A name that
// fits none falls back to the rule's regular expression and rule type.
//
// Engine state that lives for the whole run and is shared by the rules of
// every cell and page: registers A and B and the memory positions 0..100.

#include "cells/rule_call.h"

#include <QString>
#include <array>

namespace ff {

QString ApplyRule(const QString& BreakText, const QString& text, const QString& pattern,
                  const QString& Description, const QString& ruletype,
                  const QString& RegReplace, const QString& Parameter1,
                  const QString& Parameter2, const QString& ParameterMemo,
                  const QString& kind, const RuleOwner& cell);

// The fall-back for a name that fits no test: the rule's pattern
// (case-insensitive, global) and its type decide.
QString ApplyPatternRule(const RuleCall& call);

// Registers A and B and the memory positions; never saved.
extern QString gRegisterA;
extern QString gRegisterB;
inline constexpr int kMemoryPositions = 101;
extern std::array<QString, kMemoryPositions> gMemoryPositions;

// The memory position n; error 9 (subscript out of range) outside 0..100.
QString& MemoryPosition(int n);

// Empties the registers and memory positions and forgets which invalid
// patterns were reported (tests start from here).
void ResetRulesEngineGlobals();

// Marks the start of a rules pass over the page: an invalid pattern met
// during the pass is reported once.
void BeginRulesPass();

// Registers the engine's own entry, REMOVE SPECIFIED CHARACTER(S).
void RegisterEngineRules();

} // namespace ff
