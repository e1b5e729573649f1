#pragma once
// The main window's working databases apart from its widgets: where the
// field map and the link database are found, the link table's site column,
// and the start-up's check of the target Databook.

#include <QString>

namespace ff {

// The folder (with "/") holding the working database `file`: the program
// folder when its copy is there, else the comparables program's folder when
// its copy is there, else the program folder (where the link database is
// made on a first start; never the current folder).
QString WorkingDatabaseFolder(const QString& file);

// Widens the link table's WebSite field to 255 characters unless it already
// is. Throws AppError 3265 when the table has no such field.
void CheckLayoutLinkTable(const QString& path);

// What ends the message of a target Databook refused at start-up: the
// window goes on without one.
QString WorksWithoutDatabookNote();

// Why the target Databook cannot serve at start-up ("" when it can, or
// when none is named): a named file that is not there or is no database.
// A missing Databook of the maker's is the one the comparables program's
// settings name. The text is the message the user sees.
QString StartupDatabookProblem();

} // namespace ff
