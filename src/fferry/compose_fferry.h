#pragma once
// The composition root of Fferry. The main window and the modules below it
// reach the forms and state of the modules above them (editors, cell tree
// viewer, settings) only through hooks and hosts; this is the one place
// that fills them all, so the program a person starts and the tests that
// walk a user's road run the same wiring. main() calls it; nothing else in
// the program installs a host or hook.

#include <memory>

namespace ff {

class frmMain;

// Installs every hook and host, then starts the main window as StartFferry
// does and gives the window-bound ones (the prompt editors' host, the
// report grid's translation table) that window. Null when the program must
// end (StartFferry's answer).
std::unique_ptr<frmMain> ComposeFferry();

} // namespace ff
