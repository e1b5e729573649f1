#pragma once
// The connection texts of the main window's two working databases, set at
// start-up: the field map Comp2vrn.mdb (the report grid's rows) and the link
// database LayoutLink.mdb (each site's layouts). Each names the program
// folder's copy when it is there, else the comparables program's.

#include <QString>

namespace ff {

extern QString gFieldMapConnection;
extern QString gLayoutLinkConnection;

// Empties both (tests).
void ResetWorkingConnections();

} // namespace ff
