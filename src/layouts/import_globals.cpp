/*
 * Shared import state; ResetImportGlobals returns both values to their start values.
 */
#include "layouts/import_globals.h"

namespace ff {

QString gImportFile;
bool gFirstRecordIsHeader = false;

void ResetImportGlobals()
{
    gImportFile.clear();
    gFirstRecordIsHeader = false;
}

} // namespace ff
