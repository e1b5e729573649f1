#pragma once
// The Databook's schema, built into the program: what a new Databook holds,
// on a file (data/newdata.sql) or on a PostgreSQL server
// (data/newdata_postgresql.sql: the same table and fields, text compared
// without case through the collation nocase it makes).

#include "databook/db_connection.h"

#include <QString>
#include <QStringList>

namespace ff {

// The statements of an SQL script: "--" comments dropped, split at ";".
QStringList SqlScriptStatements(const QString& script);
// The statements of an SQL script built into the program (a resource path;
// its module registers its resources first). `missing` is the message when
// the script is not there.
QStringList BuiltInSqlScript(const QString& resource, const QString& missing);
// Writes a database file at `path` from `statements` in one transaction:
// built beside it and renamed over it, so a failure leaves the file as it
// was and nothing half-written. `notWritten` is the message when the
// rename fails ("%1" is the path).
void WriteSqlScriptFile(const QString& path, const QStringList& statements, const QString& notWritten);

// The Databook's statements for a file (tables, then indexes).
QStringList DatabookSchemaStatements();
// The statements for an engine.
QStringList DatabookSchemaStatements(SqlDialect dialect);

// Creates the Databook's tables and indexes on an empty database, in one
// transaction. On a server whose database a role of the user's owns (an
// office's group role), that role owns them, so every member may use them.
// A file is marked as built under today's folding of its keys
// (nocase_collation.h), so its first opening rebuilds nothing.
void WriteDatabookSchema(DbConnection& db);

// A server Databook made before its key had an index on its fold with "ß"
// as "ss" (DbConnection::sharpSFold) gets it, quietly: without it a key with
// "ss" is still found through the index on lower(), only a little more
// slowly. It is built concurrently, beside the saves of others, by a user
// who may act as the table's owner, and only outside a transaction. A file,
// a Databook that has it, and one where it cannot be made now (the user may
// not, another program's write is under way past kSchemaLockWaitMilliseconds)
// are left as they are; an index a build left unfinished is dropped at the
// next try. True when the index is there, whole, afterwards.
bool EnsureKeySpellingIndex(DbConnection& db);
// How long the start-up's own schema work waits for another program's lock.
constexpr int kSchemaLockWaitMilliseconds = 100;

// Writes a new Databook file (the template newdata.mdb) at `path`, which
// must not exist yet or be empty. A failure leaves no file behind.
void WriteDatabookTemplate(const QString& path);

} // namespace ff
