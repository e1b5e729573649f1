#pragma once
// The settings form's "Target &Path": the appraiser picks the Databook file
// itself (not only a folder), so the target has its folder, file and table
// at once. The choice is kept where the maker's target is read from, the
// comparables program's settings file, so the preferences read that follows
// the form, and every later start, find it.

#include <QString>
#include <optional>

namespace ff {

struct TargetDatabookChoice {
    QString dir;   // with a trailing "/"
    QString file;
    QString table; // COMPS
};

// Asks for the Databook file (filter "Databooks (*.mdb)"), opening at the
// current target's folder. A file that is missing or no Databook is named
// in a message; the answer is then nothing, as after a cancelled dialog.
std::optional<TargetDatabookChoice> ChooseTargetDatabook(const QString& currentDir, const QString& currentFile);

// Writes the choice as [DIRECTORIES] DATADIR, DATAFILE and TABLE of the
// comparables program's settings file (gZolt700IniPath).
void StoreTargetDatabook(const TargetDatabookChoice& choice);

} // namespace ff
