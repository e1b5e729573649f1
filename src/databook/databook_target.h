#pragma once
// The target Databook: the maker's Databook, whose folder, file and table
// the comparables program keeps in zolt700.ini (vendor 0), or ClickForms'
// comparables file (vendor 1). The target globals name it; the Setup menu's
// ticks show the vendor.

#include <QString>
#include <functional>

namespace ff {

class DatabookHost;

extern int gTargetVendor;        // 0 the maker's Databook, 1 ClickForms
extern QString gTargetDir;       // folder of the target Databook, as stored
extern QString gTargetDataFile;  // its file name
extern QString gTargetTable;     // its table
extern QString gClickFormsDir;   // ClickForms' database folder, "/" at its end once known
extern QString gZolt700AppDir;   // the comparables program's folder (template newdata.mdb)
extern QString gZolt700ExportDir; // its export folder (where the Databook dialog opens)

inline constexpr int kMakersDatabook = 0;
inline constexpr int kClickForms = 1;

// Sets the three target globals for a vendor: 0 from [DIRECTORIES] DATADIR,
// DATAFILE and TABLE of gZolt700IniPath (empty when missing), 1 the
// ClickForms folder, "comparables.mdb" and "comps"; another value changes
// nothing. Opens nothing.
void SetTargetDatabase(int vendor);

// Ticks the Setup menu item of the vendor (3 for 0, 4 for 1) and clears the
// other; another value changes nothing.
void CheckTargetMenu(DatabookHost& host, int vendor);

// The vendor the settings choose: 0 when the maker's Databook is chosen,
// else 1. The settings form answers while it is loaded (it installs its
// reader); otherwise the choice stored in the settings file ([VENDOR] KMB,
// default "1") answers.
int GetTargetVendor();
void SetTargetVendorReader(std::function<int()> reader);

// The Setup menu's target items: the vendor becomes the target vendor (and
// is stored as the settings form stores it, so the form and the next start
// agree), its item is ticked and the target globals are set.
void ChooseTargetVendor(DatabookHost& host, int vendor);

// The Databook file the target globals name (folder and file joined).
QString TargetDatabookPath();
// True when a Databook can be opened in `folder` under the name `file`: a
// database on a server (the folder a "postgresql://" address), or a file
// that is there.
bool DatabookPresentIn(const QString& folder, const QString& file);
// The same for the target Databook.
bool TargetDatabookPresent();

// Empties the globals above (tests).
void ResetDatabookGlobals();

} // namespace ff
