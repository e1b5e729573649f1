#pragma once
// Checks on a database file before the engine touches it. The engine would
// happily create a missing file or rewrite the first page of a file that is
// not its own, so every open goes through these first.
//
// The file's first bytes are read through the engine, never through a
// descriptor of the program's own: closing any descriptor of a file ends
// every lock this process holds on it (POSIX record locks go with any
// close), so a check while another connection of the program holds the
// file's write lock would let another program write under it. The engine
// keeps a descriptor it would close open while a connection of the process
// holds a lock on that file.

#include <QString>

struct sqlite3;

namespace ff {

// True when the file starts with the SQLite header.
bool IsSqliteFile(const QString& path);

// Throws AppError 3024 for a missing file and 3343 for a file that is not an
// SQLite database (a genuine Access file, a text file, an empty file, a
// FIFO or a device); the message names the file. The file is only read.
void CheckDatabaseFile(const QString& path);

// The same for a file the engine has open already on `engine` (opened for
// reading only or without creating it, and not read yet): its first bytes
// are read through that connection's own descriptor.
void CheckDatabaseFile(const QString& path, sqlite3* engine);

// What the check tells without reading the file: 3024 for a missing file or a
// folder, 3343 for something at the name that is no plain file (a FIFO, whose
// open would wait for a writer).
void CheckDatabaseFileKind(const QString& path);

} // namespace ff
