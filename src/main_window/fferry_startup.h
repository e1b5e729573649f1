#pragma once
// The start-up of Fferry, apart from main() so tests can run it: the main
// window is made and loaded (frmMain::Form_Load: settings files, preferences,
// bound settings, cell collections, working databases, report, grids,
// tabs) and shown.

#include <memory>

namespace ff {

class frmMain;

// Returns the shown main window, or null when the settings file can be
// neither read nor made (the user has been told; the program must end
// writing nothing). A first start on a fresh drive root writes the shipped
// settings and goes on. The running
// copy's wake-up request, when this copy is the running one, brings the
// window forward.
std::unique_ptr<frmMain> StartFferry();

} // namespace ff
