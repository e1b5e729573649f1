#pragma once
// The start-up of Fferry, apart from main() so tests can run it: the
// settings files are located, the folders read, the rules' neighbour search,
// the page highlight colours and the rule preferences set up, and the main window made, connected
// to its link database and shown.

#include <memory>

namespace ff {

class frmMain;

// Returns the shown main window, or null when the settings file cannot be
// read or, on a first start, made (the user has been told; the program must
// end writing nothing more). The running
// copy's wake-up request, when this copy is the running one, brings the
// window forward.
std::unique_ptr<frmMain> StartFferry();

// The folders of section [DIRECTORIES] of the settings file, each absolute
// with a trailing "/": APPDIR (the program folder), UserDir and ImportDir;
// a blank one is its drive-root default (ReadFolderSetting).
void ReadFolderSettings(frmMain& form);

} // namespace ff
