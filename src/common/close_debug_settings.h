#pragma once
// The settings of the main window's close-debug-window timer, as the
// close-debug form and the start-up leave them. Only the process name is
// ever read (by that timer, which nothing switches on).

#include <QString>

namespace ff {

extern bool gCloseDebugTimerOn;
extern bool gCloseDebugTimerOff;
extern QString gCloseDebugSecs;
extern QString gCloseDebugProcess;

void ResetCloseDebugSettings();

} // namespace ff
