/*
 * Holds the twelve rule-preference switches and case choices for prompts, data cells and report
 * cells, all starting off with no case choice; both public calls set every one together through
 * SetAll.
 */
#include "cells/rule_preferences.h"

namespace ff {

bool gAutoTrimPromptSpaces = false;
bool gAutoTrimPromptNonPrintable = false;
bool gAutoTrimPromptCase = false;
std::int16_t gPromptCaseChoice = 0;
bool gAutoTrimDataSpaces = false;
bool gAutoTrimDataNonPrintable = false;
bool gAutoTrimDataCase = false;
std::int16_t gDataCaseChoice = 0;
bool gAutoTrimOrvSpaces = false;
bool gAutoTrimOrvNonPrintable = false;
bool gAutoTrimOrvCase = false;
std::int16_t gOrvCaseChoice = 0;

namespace {

// Sets all three switches of each kind to `on` and all three case choices to `choice`, so no kind
// is left behind.
void SetAll(bool on, std::int16_t choice)
{
    gAutoTrimPromptSpaces = gAutoTrimPromptNonPrintable = gAutoTrimPromptCase = on;
    gAutoTrimDataSpaces = gAutoTrimDataNonPrintable = gAutoTrimDataCase = on;
    gAutoTrimOrvSpaces = gAutoTrimOrvNonPrintable = gAutoTrimOrvCase = on;
    gPromptCaseChoice = gDataCaseChoice = gOrvCaseChoice = choice;
}

} // namespace

void ResetRulePreferences() { SetAll(false, 0); }
void SetDefaultRulePreferences() { SetAll(true, 1); }

} // namespace ff
