#pragma once
// Rules that take their value from the prompt, another prompt's field, the
// cell's own captured text or the web cells after or beside the cell's own.

#include "cells/rule_call.h"

#include <QString>

namespace ff {

// Most passes an APPEND SIBLINGS walk makes before it stops.
inline constexpr int kMaxSiblingPasses = 1000;

QString SamePromptValues();
QString FirstFollowingNumber(const RuleOwner& cell);
QString FirstFollowingLetter(const RuleOwner& cell);
QString FirstFollowingWithChar(const RuleOwner& cell, const QString& character);
QString AppendASibling(const RuleOwner& cell, const QString& separator, bool sameStyleOnly);
QString AppendSiblings(const RuleOwner& cell, const QString& separator);

void RegisterPageReadingRules();

} // namespace ff
