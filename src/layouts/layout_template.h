#pragma once
// The layout template: the tables every layout file holds.

#include <QString>
#include <QStringList>

namespace ff {

class DbConnection;

// The template's statements (tables, then indexes), from data/newfieldferry.sql.
QStringList LayoutSchemaStatements();

// Fills an empty database with the template: a copy of the template file's
// schema and records when LayoutTemplatePath() names an SQLite file, else
// the built-in schema.
void WriteLayoutTemplate(DbConnection& db);

// Opens the template for comparison (the file, else the built-in schema in
// memory).
void OpenLayoutTemplate(DbConnection& db);

} // namespace ff
