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

// A failure the database engine reported: the program's number and the
// engine's text (AppError), and the engine's own name for it, a server's
// SQLSTATE ("55P03") or a file's extended result code ("5"), by which the
// program can say in its own words what stood in the way.
class EngineError : public AppError {
public:
    EngineError(std::int32_t number, QString description, QString code, bool server, QString engineMessage)
        : AppError(number, std::move(description)), code_(std::move(code)), server_(server),
          engineMessage_(std::move(engineMessage))
    {
    }
    const QString& code() const noexcept { return code_; }
    bool fromServer() const noexcept { return server_; }
    // The engine's own message, its first line only: no statement, no code.
    const QString& engineMessage() const noexcept { return engineMessage_; }

private:
    QString code_;
    bool server_;
    QString engineMessage_;
};

// A connection found gone in the middle of its work (the server ended it or
// restarted, the network dropped it, the connection was closed under the
// step): whatever its transaction held is gone with it, and nothing of it
// was committed by this step. A server's code "08006".
class ConnectionLost : public EngineError {
public:
    ConnectionLost(QString description, bool server);
};

// A Databook file put in another file's place under its name (renamed
// over, or deleted and written anew) while a transaction of the program was
// open on the file that was there: what that transaction wrote went into a
// file no one finds at the name now. Counts as a lost connection: its work
// is to be written again into the file at the name. The engine refuses a
// write into such a file of its own accord (SQLITE_READONLY_DBMOVED), which
// is told so too, never as a file that cannot be written.
class FileReplaced : public ConnectionLost {
public:
    FileReplaced();
};

// A server Databook that could not be opened: its server was not reached,
// or it answered and refused the sign-in. Told in the program's words,
// which name the server's address ("host:port") and say what to do.
class ServerNotOpened : public EngineError {
public:
    // "the Databook's server at <address> ..." (for a message that goes on
    // from "could not be saved: ").
    const QString& words() const noexcept { return words_; }

protected:
    ServerNotOpened(QString words, QString code, QString engineMessage);

private:
    QString words_;
};

// A server that could not be reached when a connection to it was opened
// (nothing listens at its address, the network does not reach it, it is
// starting or stopping). A server's code "08001".
class ServerOutOfReach : public ServerNotOpened {
public:
    // `driverText`: the client library's message, read for the cause.
    ServerOutOfReach(const QString& address, const QString& driverText);
    // Whether the client library's message on an open that failed says the
    // server was not reached (rather than that it answered and refused: a
    // wrong password, a database missing).
    static bool isOutOfReach(const QString& driverText);
};

// A Databook file that another program has held past a save's wait while
// it brings the file up to date (its one-time rebuild after an older
// version, rebuild_mark.h): told in the program's words, naming that
// program's user and computer and since when, and what to do.
class DatabookBeingRebuilt : public AppError {
public:
    // `holder`: "Fieldferry of ann on office-2, since 10:31".
    explicit DatabookBeingRebuilt(const QString& holder);
    // For a message that goes on from "could not be saved: ".
    const QString& words() const noexcept { return words_; }

private:
    QString words_;
};

// Another program held the Databook for longer than a step of this program
// waits for it (databook_wait.h): a file's lock, a server's lock on the
// Databook's table or on a record's key. Told in the program's words,
// naming that program where that can be known ("sqlite3 of ann on this
// computer, process 4242"; "psql of admin on 10.0.0.7, since 10:31") and
// what to do. Keeps the engine's code of the hold (a file's 5, a server's
// 55P03), so whatever tells a busy file apart still does.
class DatabookHeld : public EngineError {
public:
    // `holder`: who holds it, "" where that cannot be known; `waitMs`: how
    // long the step waited in all.
    DatabookHeld(const EngineError& held, const QString& holder, int waitMs);
    // Another program's rebuild of the file past the step's wait, in its
    // own words (it keeps a file's busy code).
    explicit DatabookHeld(const DatabookBeingRebuilt& rebuilt);
    // For a message that goes on from "could not be saved: ".
    const QString& words() const noexcept { return words_; }
    // The same without what to do, for a message that goes on with what
    // the program does about it (opens the Databook once it is free).
    const QString& whatHeldIt() const noexcept { return whatHeldIt_; }

private:
    QString words_;
    QString whatHeldIt_;
};

// The words of a Databook another program held past a step's wait of
// `waitMs`: "another program (<holder>) kept the Databook busy for longer
// than Fieldferry waits for it (5 seconds); try again once it has let go of
// it." Without `tryAgain`, they end after the wait.
QString HeldDatabookWords(const QString& holder, int waitMs, bool tryAgain = true);

// Whether `e` says the connection is gone (ConnectionLost, or a server's
// code of a connection ended or refused: class 08, 57P01-57P03).
bool IsConnectionLost(const AppError& e);

// The program's number for an error of a connection's `driver` (a query's
// driver() or a database's).
std::int32_t SqlErrorNumber(const QSqlError& e, const QSqlDriver* driver);

// Throws EngineError with that number and the engine's text, after `what`
// and ": " when `what` is given; ConnectionLost when the driver's
// connection is no longer open (the error it left may be an older one, or
// none: Qt's drivers refuse a closed connection's step without one).
[[noreturn]] void RaiseSqlError(const QSqlError& e, const QSqlDriver* driver, const QString& what = {});

// What stood in the way of a step on a Databook, for a message that goes on
// from "could not be saved: ": for a failure of the engine, the program's
// words for what it was (another program holding the record past the wait,
// a full disk, a lost connection...), never the statement or the engine's
// code; any other failure's own description (the program's words already).
QString DatabookHindrance(const AppError& e);

} // namespace ff
