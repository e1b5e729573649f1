/*
 * Turns the engine's failures into the program's exceptions, and those into the program's words.
 * RaiseSqlError reads a QSqlError with its driver and throws ConnectionLost, FileReplaced or
 * EngineError, with the engine's code and its first-line message kept beside the description.
 * DatabookHindrance later takes any AppError and returns a phrase to follow "could not be saved:
 * ". The exceptions that already carry their own words return those, and a plain EngineError is
 * read by code: ServerHindrance for a server's SQLSTATE, FileHindrance for a file's result code.
 * Each words_ is kept lowercase, and only the description is capitalised.
 */
#include "databook/sql_errors.h"

#include "databook/db_connection.h"
#include "databook/db_errors.h"

#include <QSqlDriver>

namespace ff {

namespace {

bool FromSqlite(const QSqlDriver* driver)
{
    // A null driver gives false, so callers without a driver treat the error as a server's.
    return driver && driver->dbmsType() == QSqlDriver::SQLite;
}

// The engine's message without what a server adds around it: the first
// line, without its "ERROR:" and without the SQLSTATE the driver appends
// ("(55P03)"); the statement and its position follow on lines of their own.
QString EngineMessage(const QString& text, const QString& code)
{
    // "ERROR:  could not obtain lock (55P03)\nSTATEMENT: ..." keeps only the first line here, and
    // the lines below turn it into "could not obtain lock".
    QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const char* severity : {"ERROR:", "FATAL:", "PANIC:"}) {
        if (line.startsWith(QLatin1String(severity))) {
            line = line.mid(qsizetype(qstrlen(severity))).trimmed();
            break;
        }
    }
    // Stripped only when the code is known and the line ends with exactly "(code)". The 2 is the
    // two parentheses.
    if (!code.isEmpty() && line.endsWith(QLatin1Char('(') + code + QLatin1Char(')')))
        line = line.left(line.size() - code.size() - 2).trimmed();
    return line;
}

// Ends a message taken from elsewhere as a sentence, as the program's words
// end.
QString AsSentence(const QString& text)
{
    // An empty text stays empty, so callers test for empty before relying on a sentence.
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!'))
        || text.endsWith(QLatin1Char('?')))
        return text;
    return text + QLatin1Char('.');
}

QString ServerHindrance(const EngineError& e)
{
    const QString& code = e.code();
    // The SQLSTATE class, "53" for "53100", tests whole groups after the exact codes.
    const QString cls = code.left(2);
    // Exact codes are tested before their class, so 53100 and 22001 get their own words ahead of
    // the "53" and "22" catch-alls.
    if (code == u"55P03")
        return HeldDatabookWords(QString(), DbConnection::stepWaitMs(SqlDialect::Postgres));
    if (code == u"40P01" || code == u"40001")
        return QStringLiteral("the server undid the step, as another program's save crossed it.");
    if (code == u"57014")
        return QStringLiteral("the server cancelled the step (a time limit of the server's).");
    // Comes after the lock, deadlock and cancel codes, so those keep their words even if
    // IsConnectionLost would take them.
    if (IsConnectionLost(e))
        return QStringLiteral("the connection to the Databook's server was lost.");
    if (code == u"42501")
        return QStringLiteral("the server does not let this user change the Databook.");
    if (code == u"53100")
        return QStringLiteral("the server's disk is full.");
    if (cls == u"53")
        return QStringLiteral("the server ran short of memory or room.");
    if (cls == u"58")
        return QStringLiteral("the server could not read or write its disk.");
    if (code == u"25006")
        return QStringLiteral("the server takes no changes (the Databook is read-only there).");
    if (code == u"XX001" || code == u"XX002")
        return QStringLiteral("the Databook is damaged on the server.");
    if (code == u"22001")
        return QStringLiteral("a value is longer than its field.");
    if (cls == u"22")
        return QStringLiteral("a value does not fit its field.");
    if (cls == u"23")
        return QStringLiteral("the Databook's table refused the record (one of its rules).");
    if (code == u"42P01" || code == u"42703")
        return QStringLiteral("the Databook lacks a table or field the record needs.");
    // What a trigger or rule of an office's own raised, and what the
    // program has no words for: the server's own message, without the
    // statement.
    return e.engineMessage().isEmpty() ? QStringLiteral("the Databook's server refused the step.")
                                       : AsSentence(e.engineMessage());
}

QString FileHindrance(const EngineError& e)
{
    // FileReplaced derives from ConnectionLost, so it must be tested first or it would read as a
    // lost connection.
    if (dynamic_cast<const FileReplaced*>(&e))
        return QStringLiteral("another program put another file in the Databook file's place meanwhile.");
    if (dynamic_cast<const ConnectionLost*>(&e))
        return QStringLiteral("the connection to the Databook file was lost.");
    bool ok = false;
    // An extended code such as 2067 masks to its primary 19; a code that is not a number,
    // including an empty one, leaves ok false.
    const int code = e.code().toInt(&ok) & 0xff; // the primary code of an extended one
    const QString& message = e.engineMessage();
    // A code that is not a number goes to -1, which no case matches, so only the message tests
    // below decide.
    switch (ok ? code : -1) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return HeldDatabookWords(QString(), DbConnection::stepWaitMs(SqlDialect::Sqlite));
    case 7: return QStringLiteral("the computer ran short of memory.");
    case 8: return QStringLiteral("the Databook file can be read but not written.");
    case 10: return QStringLiteral("the disk holding the Databook could not be read or written.");
    case 11:
    case 26: return QStringLiteral("the Databook file is damaged.");
    case 13: return QStringLiteral("the disk holding the Databook is full.");
    case 14: return QStringLiteral("the Databook file could not be opened.");
    case 18: return QStringLiteral("a value is too large for the Databook.");
    case 19: // SQLITE_CONSTRAINT: the table's rules; a trigger's own words stand
        // A constraint's own message ("UNIQUE constraint failed: ...") gives the general words.
        // Any other message under this code, such as a trigger's RAISE text, is shown as it
        // stands.
        if (message.isEmpty() || message.contains(QLatin1String("constraint failed")))
            return QStringLiteral("the Databook's table refused the record (one of its rules).");
        return AsSentence(message);
    default: break;
    }
    // Only reached for codes that no case above matched, or with no number at all.
    if (message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("no such column"))
        || message.contains(QLatin1String("has no column")))
        return QStringLiteral("the Databook lacks a table or field the record needs.");
    return message.isEmpty() ? QStringLiteral("the Databook file refused the step.") : AsSentence(message);
}

// The SQLSTATE given to a server's ConnectionLost, which IsConnectionLost's "08" test also
// matches.
const QString kServerConnectionFailure = QStringLiteral("08006");

// What kept an open from reaching the server, read from the client
// library's message.
QString OutOfReachCause(const QString& driverText)
{
    // Tested in order, and the first match wins; a message matching none is blamed on the network.
    if (driverText.contains(QLatin1String("Connection refused")))
        return QStringLiteral("no server answers there: it is not running, or not on that port");
    if (driverText.contains(QLatin1String("timeout expired")))
        return QStringLiteral("it did not answer in time");
    if (driverText.contains(QLatin1String("translate host name")))
        return QStringLiteral("this computer does not know that host name");
    if (driverText.contains(QLatin1String("the database system is")))
        return QStringLiteral("it is starting or stopping");
    return QStringLiteral("the network does not reach it");
}

QString Capitalised(QString text)
{
    // Only the first character is raised: "the server..." becomes "The server...".
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

// The description doubles as the engine message, so ServerHindrance's fallback would show it. A
// file's loss carries no code.
ConnectionLost::ConnectionLost(QString description, bool server)
    : EngineError(dberr::EngineFailure, description, server ? kServerConnectionFailure : QString(), server,
                  description)
{
}

// The engine's extended code of a write refused because the file was
// moved or deleted under its name since it was opened.
constexpr int kSqliteReadOnlyDbMoved = 1032;

// A file's failure (server false) with no code; FileHindrance finds it by its type.
FileReplaced::FileReplaced()
    : ConnectionLost(QStringLiteral("The Databook file was replaced under its name."), false)
{
}

// The description gets the capitalised form and words_ keeps the lowercase one, which continues a
// sentence.
ServerNotOpened::ServerNotOpened(QString words, QString code, QString engineMessage)
    : EngineError(dberr::EngineFailure, Capitalised(words), std::move(code), true, std::move(engineMessage)),
      words_(std::move(words))
{
}

// No code is passed, so EngineMessage removes only the "FATAL:" prefix and keeps the rest of the
// first line.
ServerOutOfReach::ServerOutOfReach(const QString& address, const QString& driverText)
    : ServerNotOpened(QStringLiteral("the Databook's server at %1 is out of reach (%2).")
                          .arg(address, OutOfReachCause(driverText)),
                      QStringLiteral("08001"), EngineMessage(driverText, QString()))
{
}

bool ServerOutOfReach::isOutOfReach(const QString& driverText)
{
    // A server that answered says why it refused in a message of its own
    // ("FATAL: password authentication failed"), unless it refused as it
    // starts or stops.
    return !driverText.contains(QLatin1String("FATAL:")) || driverText.contains(QLatin1String("the database system is"));
}

namespace {

QString BeingRebuiltWords(const QString& holder)
{
    return QStringLiteral("another program (%1) is bringing the Databook up to date, which an older version of the "
                          "program wrote; that is done once and holds the Databook for a minute or two.  Save again "
                          "once it is done.")
        .arg(holder);
}

} // namespace

// The same words are built twice, once capitalised for the description and once plain for words().
DatabookBeingRebuilt::DatabookBeingRebuilt(const QString& holder)
    : AppError(dberr::EngineFailure, Capitalised(BeingRebuiltWords(holder))), words_(BeingRebuiltWords(holder))
{
}

QString HeldDatabookWords(const QString& holder, int waitMs, bool tryAgain)
{
    // Rounds up to whole seconds: 4500 ms gives 5 seconds, 1000 gives "1 second", 1 gives 1, and 0
    // gives "0 seconds".
    const int seconds = (waitMs + 999) / 1000;
    return QStringLiteral("another program%1 kept the Databook busy for longer than Fieldferry waits for it (%2 %3)%4")
        .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder))
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"),
             tryAgain ? QStringLiteral("; try again once it has let go of it.") : QStringLiteral("."));
}

// The held error's number, code, origin and engine message are kept. Only the words change, and
// whatHeldIt_ is the form without "try again".
DatabookHeld::DatabookHeld(const EngineError& held, const QString& holder, int waitMs)
    : EngineError(held.number(), Capitalised(HeldDatabookWords(holder, waitMs)), held.code(), held.fromServer(),
                  held.engineMessage()),
      words_(HeldDatabookWords(holder, waitMs)), whatHeldIt_(HeldDatabookWords(holder, waitMs, false))
{
}

// The code "5" with fromServer false makes it look like a file's busy error to any code test,
// although DatabookHindrance returns its words before reaching FileHindrance.
DatabookHeld::DatabookHeld(const DatabookBeingRebuilt& rebuilt)
    : EngineError(rebuilt.number(), rebuilt.description(), QStringLiteral("5"), false, rebuilt.description()),
      words_(rebuilt.words()), whatHeldIt_(rebuilt.words())
{
}

bool IsConnectionLost(const AppError& e)
{
    if (dynamic_cast<const ConnectionLost*>(&e))
        return true;
    const auto* engine = dynamic_cast<const EngineError*>(&e);
    // A file's EngineError counts as lost only through the ConnectionLost type above.
    if (!engine || !engine->fromServer())
        return false;
    const QString& code = engine->code();
    // The client library's own failures carry no SQLSTATE: a connection
    // gone says so in its message.
    if (code.isEmpty())
        return engine->engineMessage().contains(QLatin1String("connection"))
            || engine->engineMessage().contains(QLatin1String("not open"));
    // Class 08 and the 57P0x codes, a server shutting down or unable to accept the connection.
    return code.startsWith(QLatin1String("08")) || code == u"57P01" || code == u"57P02" || code == u"57P03";
}

std::int32_t SqlErrorNumber(const QSqlError& e, const QSqlDriver* driver)
{
    // Only the SQLite driver's codes are the engine's result codes; a server
    // driver's codes mean other things.
    if (!FromSqlite(driver))
        return dberr::EngineFailure;
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        return dberr::EngineFailure;
    // 1032 masks to 8 and would give ReadOnlyDatabase, which is why RaiseSqlError tests 1032
    // before calling this.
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
    // A closed connection wins over the error, which may be stale. Without a driver this test is
    // skipped.
    if (driver && !driver->isOpen()) {
        const QString lost = QStringLiteral("The connection to the database was lost.");
        throw ConnectionLost(what.isEmpty() ? lost : what + QStringLiteral(": ") + lost, !FromSqlite(driver));
    }
    // databaseText is the engine's own message. The driver's text stands in when that is empty.
    const QString engineText = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    QString text = engineText;
    if (!what.isEmpty())
        text = what + QStringLiteral(": ") + text;
    const QString code = e.nativeErrorCode();
    // The full extended code is compared here, before SqlErrorNumber masks it to the read-only
    // number.
    if (FromSqlite(driver) && code.toInt() == kSqliteReadOnlyDbMoved)
        throw FileReplaced();
    // Without a driver, FromSqlite is false, so the error is marked as a server's.
    throw EngineError(SqlErrorNumber(e, driver), text, code, !FromSqlite(driver), EngineMessage(engineText, code));
}

QString DatabookHindrance(const AppError& e)
{
    // ServerNotOpened and DatabookHeld derive from EngineError, so they are caught here before the
    // code-based readers.
    if (const auto* notOpened = dynamic_cast<const ServerNotOpened*>(&e))
        return notOpened->words();
    if (const auto* rebuilt = dynamic_cast<const DatabookBeingRebuilt*>(&e))
        return rebuilt->words();
    if (const auto* held = dynamic_cast<const DatabookHeld*>(&e))
        return held->words();
    const auto* engine = dynamic_cast<const EngineError*>(&e);
    if (!engine)
        return e.description();
    return engine->fromServer() ? ServerHindrance(*engine) : FileHindrance(*engine);
}

} // namespace ff
