#pragma once
// Rules that cut a value out of a longer text or take it from other fields
// (web cells) of the page, counted by their page-order Index.

#include "cells/rule_call.h"

#include <QString>

namespace ff {

QString TextUntilUnprintable(const QString& text);
QString ExtractWithinText(const QString& text, const QString& startMark, const QString& endMark);
QString ExtractOccurrences(const QString& text, const QString& startMark);
QString ReplaceFirstOccurrence(const QString& text, const QString& find, const QString& replacement);
QString SkipAField();
QString SkipFields(int n);
QString FieldAtOffset(int n, const RuleOwner& cell);
QString FirstFieldWithData(const RuleOwner& cell);
QString FirstFieldAllNumbers(const RuleOwner& cell);
QString FirstFieldAllLetters(const RuleOwner& cell);
QString FirstFieldMatching(const RuleOwner& cell, const QString& pattern);
bool IsAllNumbers(const QString& text);
bool IsAllLetters(const QString& text);
QString DataFollowsCharacter(const QString& mark);

void RegisterFieldWalkRules();

} // namespace ff
