#pragma once
// The engine's failures as the program's error numbers. Most become 3146
// (the engine refused a statement); the few the user can act on keep their
// own: a full disk (61) and a device fault (57) ask Retry through
// HandleError, a damaged file (3049) and a read-only one (3051) give their
// caller's message.

#include "common/app_error.h"

#include <QSqlError>
#include <QString>
#include <cstdint>

class QSqlDriver;

namespace ff {

// The program's number for an error of a connection's `driver` (a query's
// driver() or a database's).
std::int32_t SqlErrorNumber(const QSqlError& e, const QSqlDriver* driver);

// Throws AppError with that number and the engine's text, after `what` and
// ": " when `what` is given.
[[noreturn]] void RaiseSqlError(const QSqlError& e, const QSqlDriver* driver, const QString& what = {});

} // namespace ff
