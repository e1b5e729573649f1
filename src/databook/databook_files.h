#pragma once
// The File menu's Databook commands: New Database makes a Databook from the
// template and connects the main window's Databook control to it; Open
// Database connects it to a chosen Databook after that one passed the
// Databook check. Neither changes the target Databook. A file that cannot
// serve leaves the control on the Databook it had.

#include <QString>

namespace ff {

class DataControl;
class DatabookHost;

// The Databook file dialog (filter "Databooks (*.mdb)", opening in the
// export folder): the chosen path, "" when cancelled or failed.
QString FindDestination(const QString& title, const QString& defaultFileName);

// Writes a new Databook at `path` from the template newdata.mdb (the
// built-in schema when the template is missing or no Databook of ours),
// replacing a file there only once the new one is complete. False after a
// message when it cannot.
bool CreateDatabookFile(const QString& path);

// Points the control at the Databook file, table COMPS (not refreshed). The
// path keeps its case.
void ConnectDestination(DataControl& dc, const QString& path);

// The Databook that the shipped comparables settings name (data/zolt700.ini,
// written on a first start): when the settings choose the maker's Databook
// and the comparables settings name that very file, a missing one is made
// from the template newdata.mdb, which is first written into the
// comparables program's folder when it is not there. Another Databook is
// left alone: it is the user's. Runs before the preferences are read, which
// take a target only when its file exists. False after a message when the
// file could not be made.
bool MakeShippedDatabook();

void FileNewDatabase(DatabookHost& host, DataControl& dc);
void FileOpenDatabase(DatabookHost& host, DataControl& dc);

} // namespace ff
