/*
 * Defines the preference globals with their start-up values: folders empty, every flag on except
 * font comparison.
 */
#include "main_window/preference_globals.h"

namespace ff {

QString gAppDir;
QString gDataDir;
QString gUserDir;
QString gImportDir;

bool gAllowPopups = true;
bool gCopyCells = true;
bool gAppraisalClearAppraisalColumn = true;
bool gAppraisalClearFieldferryColumn = true;
bool gAppraisalAutoFieldferryIfEmpty = true;
bool gDatabaseClearDatabaseColumn = true;
bool gDatabaseClearFieldferryColumn = true;
bool gDatabaseAutoFieldferryIfEmpty = true;
bool gFontComparison = false;

// Must restore exactly the initialisers above; a flag added there needs its reset here too, or a
// reset would leave its last value in place.
void ResetPreferenceGlobals()
{
    gAppDir.clear();
    gDataDir.clear();
    gUserDir.clear();
    gImportDir.clear();
    gAllowPopups = gCopyCells = true;
    gAppraisalClearAppraisalColumn = gAppraisalClearFieldferryColumn = gAppraisalAutoFieldferryIfEmpty = true;
    gDatabaseClearDatabaseColumn = gDatabaseClearFieldferryColumn = gDatabaseAutoFieldferryIfEmpty = true;
    gFontComparison = false;
}

} // namespace ff
