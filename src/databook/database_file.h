#pragma once
// Checks on a database file before the engine touches it. The engine would
// happily create a missing file or rewrite the first page of a file that is
// not its own, so every open goes through these first.

#include <QString>

namespace ff {

// True when the file starts with the SQLite header.
bool IsSqliteFile(const QString& path);

// Throws AppError 3024 for a missing file and 3343 for a file that is not an
// SQLite database (a genuine Access file, a text file, an empty file); the
// message names the file. The file is only read.
void CheckDatabaseFile(const QString& path);

} // namespace ff
