#pragma once
// The drive root: the one folder under which the program finds what a
// Windows installation kept on its system drive (the Windows folder, the
// system folder, the Appraise folder, the program folder).
//
// $FFERRY_ROOT when set, else $XDG_DATA_HOME/fieldferry, else
// ~/.local/share/fieldferry. Read on every call, so a test that points
// FFERRY_ROOT at a temporary folder needs nothing else.

#include <QString>

namespace ff {

// The drive root without a trailing "/". The folder need not exist.
QString DriveRoot();

} // namespace ff
