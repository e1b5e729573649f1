#pragma once
// How a SAMECELL prompt with rules recognises its cell: by its place in page
// order ("MATCH FIELD NUMBER") or by its text after the prompt's rules
// compared with the first match rule's parameter ("MATCH CHARACTERS",
// "MATCH LEFT CHARACTERS", "MATCH RIGHT CHARACTERS", "MATCH WITHIN
// CHARACTERS"). A rule holds a match word when its Description contains it,
// case included.

#include "cells/cell_globals.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace ff {

bool MatchesByRules(const webcell& cell, const PromptCell& prompt);

// What MatchesByRules reads of the prompt's rules, read once for a pass over
// many cells (the prompt's rules must not change meanwhile).
struct MatchPlan {
    QString kind;
    std::int32_t fieldNumber = 0;
    bool onlyFieldNumberRules = false; // no rule but field-number rules
};
MatchPlan PlanMatch(const PromptCell& prompt);
// A web cell's Index as the field-number match reads it: a whole number,
// rounded down; nullopt when it is none.
std::optional<std::int64_t> IndexNumber(const QString& index);
std::optional<std::int64_t> IndexNumber(const BoxText& index);
bool MatchesByRules(const webcell& cell, const PromptCell& prompt, const MatchPlan& plan);

// The first match word found, rule by rule (the words tested in the order
// above, field number first); "" when no rule holds one.
QString MatchKind(const PromptCell& prompt);
bool FieldNumberMatches(const webcell& cell, const PromptCell& prompt);
// Parameter1 of the first "MATCH FIELD NUMBER" rule as a whole number (halves
// to even); 0 without such a rule, -1 when it reads as no number in range.
std::int32_t MatchFieldNumber(const PromptCell& prompt);
bool CharacterRulesMatch(const webcell& cell, const PromptCell& prompt);
bool CharacterMatch(const PromptCell& prompt, const QString& text);
bool HasMatchRule(const PromptCell& prompt);
// Parameter1 of the first rule whose Description holds "MATCH".
QString FirstMatchParameter(const PromptCell& prompt);

} // namespace ff
