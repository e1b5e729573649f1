/*
 * Stores both dialog answers; ResetDialogResults puts them back to OK and 0.
 */
#include "common/dialog_results.h"

namespace ff {

std::int16_t gFormCancelled = kFormOk;
std::int16_t gYesNoAnswer = 0;

void ResetDialogResults()
{
    gFormCancelled = kFormOk;
    gYesNoAnswer = 0;
}

} // namespace ff
