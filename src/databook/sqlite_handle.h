#pragma once
// The engine's own handle behind a Qt SQLite connection, for what Qt's
// driver does not reach (collations, functions, the file the engine holds).

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace ff {

// Null for another driver or a connection not open.
inline sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QSQLITE") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace ff
