#pragma once
// Names of keyed records: the cleaned form callers get back and the key a
// record is filed under.

#include <QString>

namespace ff {

// The name with every blank (space) and ":" removed; case and every other
// character kept.
QString CleanCellName(const QString& name);

// The normal form names are compared in: blanks trimmed, upper-cased.
QString NameKey(const QString& name);

// The key a record is filed under: NameKey(CleanCellName(name)).
QString CellKey(const QString& name);

} // namespace ff
