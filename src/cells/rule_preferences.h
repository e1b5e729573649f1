#pragma once
// The user's rule preferences that a cell's built-in rule steps read: trim
// blanks and tabs at the ends, remove non-breaking spaces, change the case.
// The main window sets them from the settings form (section [PREFERENCES]).

#include <cstdint>

namespace ff {

// Case choices: 0 none, 1 upper case, 2 proper case, 3 lower case.
extern bool gAutoTrimPromptSpaces;       // offered by the settings form; no step reads it
extern bool gAutoTrimPromptNonPrintable; // likewise
extern bool gAutoTrimPromptCase;
extern std::int16_t gPromptCaseChoice;
extern bool gAutoTrimDataSpaces;
extern bool gAutoTrimDataNonPrintable;
extern bool gAutoTrimDataCase;
extern std::int16_t gDataCaseChoice;
extern bool gAutoTrimOrvSpaces;
extern bool gAutoTrimOrvNonPrintable;
extern bool gAutoTrimOrvCase;
extern std::int16_t gOrvCaseChoice;

// Every step off and no case choice (tests start from here).
void ResetRulePreferences();

// The settings form's defaults: every step on, upper case.
void SetDefaultRulePreferences();

} // namespace ff
