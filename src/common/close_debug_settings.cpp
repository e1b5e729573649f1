/*
 * Defines the close-debug timer settings, and the reset puts them back to off and empty.
 */
#include "common/close_debug_settings.h"

namespace ff {

bool gCloseDebugTimerOn = false;
bool gCloseDebugTimerOff = false;
QString gCloseDebugSecs;
QString gCloseDebugProcess;

void ResetCloseDebugSettings()
{
    gCloseDebugTimerOn = false;
    gCloseDebugTimerOff = false;
    gCloseDebugSecs.clear();
    gCloseDebugProcess.clear();
}

} // namespace ff
