#pragma once
// Selecting the records of a table whose field equals a value, and testing
// that exactly one does. Values are bound; table and field names are
// looked up in the file's schema.

#include <QString>

namespace ff {

class DataControl;

// Selects the records of `table` whose `field` equals `value` (as given,
// compared without case), or every record when the value is blank, and
// refreshes the control.
void AdoSelect(DataControl& control, const QString& table, const QString& field, const QString& value);

// AdoSelect with the value trimmed and upper-cased; true exactly when the
// selection holds one record (so a blank value is true only for a table of
// one record). The selection stays in the control.
bool AdoRecordExists(DataControl& control, const QString& table, const QString& field, const QString& value);

} // namespace ff
