#pragma once
// The preferences the program consults while it works, copied from the
// settings at start-up and again whenever the settings form closes
// (ReadSetupPreferences, ApplySetupSettings). The rule-step flags live with
// the rules engine (cells/rule_preferences.h), the page highlight colours in
// gColors, the grid colours in common/color_scheme.h and the Databook target
// in databook/databook_target.h.

#include <QString>

namespace ff {

// The program, data, user and import folders ([DIRECTORIES] APPDIR,
// DATADIR, UserDir, ImportDir). The preferences read gives them their
// trailing "/"; the settings form's apply step stores them as typed.
extern QString gAppDir;
extern QString gDataDir;
extern QString gUserDir;
extern QString gImportDir;

extern bool gAllowPopups;                    // "View Error Messages/Scripts": both browsers silent when false
extern bool gCopyCells;                      // the prompt dialog copies rules between data and report cells
extern bool gAppraisalClearAppraisalColumn;  // after a slot is written: empty the report grid's column 4
extern bool gAppraisalClearFieldferryColumn; // ... and its page column 3
extern bool gAppraisalAutoFieldferryIfEmpty; // stored and applied; nothing acts on it
extern bool gDatabaseClearDatabaseColumn;    // after a Databook save: empty the Databook grid's column 3
extern bool gDatabaseClearFieldferryColumn;  // ... and its page column 2
extern bool gDatabaseAutoFieldferryIfEmpty;  // the Databook tab fills an empty page column from the page
extern bool gFontComparison;                 // stored and applied; nothing acts on it

// Folders empty, flags as before any read: the check boxes' defaults (on),
// font comparison off (tests).
void ResetPreferenceGlobals();

} // namespace ff
