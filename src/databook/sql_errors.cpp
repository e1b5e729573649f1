#include "databook/sql_errors.h"

#include "databook/db_errors.h"

#include <QSqlDriver>

namespace ff {

std::int32_t SqlErrorNumber(const QSqlError& e, const QSqlDriver* driver)
{
    // Only the SQLite driver's codes are the engine's result codes; a server
    // driver's codes mean other things.
    if (!driver || driver->dbmsType() != QSqlDriver::SQLite)
        return dberr::EngineFailure;
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        return dberr::EngineFailure;
    switch (code & 0xff) { // the primary code of an extended one
    case 8: return dberr::ReadOnlyDatabase; // SQLITE_READONLY
    case 10: return err::DeviceIO;          // SQLITE_IOERR
    case 11:                                // SQLITE_CORRUPT
    case 26: return dberr::DamagedDatabase; // SQLITE_NOTADB
    case 13: return err::DiskFull;          // SQLITE_FULL
    default: return dberr::EngineFailure;
    }
}

void RaiseSqlError(const QSqlError& e, const QSqlDriver* driver, const QString& what)
{
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (!what.isEmpty())
        text = what + QStringLiteral(": ") + text;
    throw AppError(SqlErrorNumber(e, driver), text);
}

} // namespace ff
