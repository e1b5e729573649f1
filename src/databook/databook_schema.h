#pragma once
// The Databook's schema (data/newdata.sql, built into the program): what a
// new Databook holds, on a file or on a server. The file's statements are
// SQLite's; a server gets the same tables and indexes in its own words
// (names kept in upper case, text compared folded through lower()).

#include "databook/db_connection.h"

#include <QString>
#include <QStringList>

namespace ff {

// The statements of an SQL script: "--" comments dropped, split at ";".
QStringList SqlScriptStatements(const QString& script);

// The Databook's statements as shipped (tables, then indexes).
QStringList DatabookSchemaStatements();
// The same statements for an engine.
QStringList DatabookSchemaStatements(SqlDialect dialect);

// Creates the Databook's tables and indexes on an empty database, in one
// transaction.
void WriteDatabookSchema(DbConnection& db);

// Writes a new Databook file (the template newdata.mdb) at `path`, which
// must not exist yet or be empty. A failure leaves no file behind.
void WriteDatabookTemplate(const QString& path);

} // namespace ff
