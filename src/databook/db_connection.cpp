#include "databook/db_connection.h"

#include "databook/database_file.h"
#include "databook/databook_wait.h"
#include "databook/db_errors.h"
#include "databook/key_spellings.h"
#include "databook/nocase_collation.h"
#include "databook/nocase_rebuild.h"
#include "databook/rebuild_mark.h"
#include "databook/shown_data_source.h"
#include "databook/sign_in_refusal.h"
#include "databook/sql_errors.h"
#include "databook/sqlite_handle.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cerrno>
#include <atomic>
#include <sys/stat.h>
#include <utility>

namespace ff {

namespace {

QString NextConnectionName()
{
    static std::atomic<unsigned long long> counter{0};
    return QStringLiteral("ff_db_%1").arg(++counter);
}

// Gives up a connection that would not open and raises the driver's error.
// The handle is let go first: the connection cannot be removed while one is
// held.
[[noreturn]] void AbandonOpen(DbConnection& connection, QSqlDatabase& db, const QString& what)
{
    const QSqlError e = db.lastError();
    const std::int32_t number = SqlErrorNumber(e, db.driver());
    db = QSqlDatabase();
    connection.close();
    // What was opened may be a connection text that holds a password (an
    // ODBC data source's "PWD="), which a driver's words may repeat.
    throw AppError(number, ShownDataSource(what) + QStringLiteral(": ")
                               + ShownDataSource(e.databaseText().isEmpty() ? e.text() : e.databaseText()));
}

const QString kServerScheme = QStringLiteral("postgresql");

// The most spellings of a key with "ss" a server without the collation
// nocase is asked for at once, through its index on lower(): a key with six
// "ss" (a key holds a few at most) has 64. A key with more is compared by
// its fold alone, which goes through an index only where its own is there.
constexpr int kMostKeySpellings = 64;

} // namespace

bool IsServerDataSource(const QString& source)
{
    const QString t = source.trimmed();
    return t.startsWith(kServerScheme + QStringLiteral("://"), Qt::CaseInsensitive)
        || t.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

ServerAddress ReadServerDataSource(const QString& source)
{
    const QUrl url(source.trimmed(), QUrl::StrictMode);
    ServerAddress a;
    const QString path = url.path();
    a.database = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    a.host = url.host();
    a.port = url.port(0);
    a.user = url.userName();
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        a.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("port")))
        a.port = query.queryItemValue(QStringLiteral("port")).toInt();
    if (query.hasQueryItem(QStringLiteral("user")))
        a.user = query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded);
    if (!url.isValid() || a.database.isEmpty() || a.database.contains(QLatin1Char('/')))
        throw AppError(dberr::FileNotFound,
                       QStringLiteral("'%1' does not name a database on a server "
                                      "(postgresql://user@host:port/database).").arg(ShownDataSource(source.trimmed())));
    return a;
}

DbConnection::DbConnection() = default;

DbConnection::~DbConnection()
{
    close();
}

void DbConnection::forgetSchema() const
{
    // Statements prepared against the schema go with it.
    kept_.clear();
    tables_.reset();
    columns_.clear();
    foldColumns_.clear();
    noCaseColumns_.clear();
    schemaVersion_ = -1;
    keysNoCase_.reset();
}

void DbConnection::checkSchemaVersion() const
{
    // A server's schema is read once and read again after this connection
    // changed it or on refreshSchema().
    if (dialect_ != SqlDialect::Sqlite)
        return;
    qint64 version = -2;
    try {
        BoundStatement read = runOwn(QStringLiteral("PRAGMA schema_version"));
        if (read.query().next())
            version = read.query().value(0).toLongLong();
    } catch (const AppError&) {
        // Read again at the next question.
    }
    if (version != schemaVersion_ || version < 0) {
        forgetSchema();
        schemaVersion_ = version;
    }
}

void DbConnection::openWith(const QString& driver, SqlDialect dialect)
{
    close();
    dialect_ = dialect;
    name_ = NextConnectionName();
    QSqlDatabase::addDatabase(driver, name_);
}

void DbConnection::openFile(const QString& path, bool readOnly)
{
    CheckDatabaseFileKind(path);
    openWith(QStringLiteral("QSQLITE"), SqlDialect::Sqlite);
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    // mode=rw: the engine must never create the file it was asked to open.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open()) {
        // A file the engine cannot open is named as the check names it
        // (one it may not read); else the engine's words.
        db = QSqlDatabase();
        try {
            CheckDatabaseFile(path);
        } catch (const AppError&) {
            close();
            throw;
        }
        db = QSqlDatabase::database(name_, false);
        AbandonOpen(*this, db, QStringLiteral("Could not open '%1'").arg(path));
    }
    // The engine has only opened the file: its first bytes are checked
    // through the engine's own descriptor before a statement could rewrite
    // them.
    try {
        CheckDatabaseFile(path, SqliteHandle(db));
    } catch (const AppError&) {
        db = QSqlDatabase();
        close();
        throw;
    }
    InstallNoCaseCollation(db);
    path_ = path;
    readOnly_ = readOnly;
    waitMs_ = stepWaitMs(SqlDialect::Sqlite);
    installBusyHandler();
    noteOpenedFile();
}

void DbConnection::createFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && (info.size() > 0 || info.isDir()))
        throw AppError(dberr::EngineFailure,
                       QStringLiteral("The file '%1' exists already.").arg(path));
    openWith(QStringLiteral("QSQLITE"), SqlDialect::Sqlite);
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.setDatabaseName(path);
    if (!db.open())
        AbandonOpen(*this, db, QStringLiteral("Could not create '%1'").arg(path));
    InstallNoCaseCollation(db);
    path_ = path;
    readOnly_ = false;
    waitMs_ = stepWaitMs(SqlDialect::Sqlite);
    installBusyHandler();
    noteOpenedFile();
}

void DbConnection::installBusyHandler()
{
    if (sqlite3* engine = SqliteHandle(database()))
        sqlite3_busy_handler(engine, &DbConnection::engineBusy, this);
}

int DbConnection::engineBusy(void* connection, int tries)
{
    auto* self = static_cast<DbConnection*>(connection);
    if (tries == 0 || !self->busySince_.isValid()) {
        self->busySince_.start();
        const DatabookWait* step = DatabookWait::current();
        self->busyLimitMs_ = step ? step->engineWaitMs() : self->waitMs_;
    }
    const qint64 left = self->busyLimitMs_ - self->busySince_.elapsed();
    if (left <= 0)
        return 0;
    // Tries often: a lock another program lets go of for a moment only (a
    // mass transfer between its batches) is met within it.
    constexpr int kFirstSleepsMs[] = {1, 2, 4};
    const int sleep = tries < 3 ? kFirstSleepsMs[tries] : 5;
    sqlite3_sleep(static_cast<int>(std::min<qint64>(sleep, left)));
    return 1;
}

QString DbConnection::keyLockClass(const QString& table)
{
    return QStringLiteral("fieldferry key of ") + table.toUpper();
}

void DbConnection::noteOpenedFile()
{
    openedFile_.reset();
    if (path_ == u":memory:")
        return;
    // The engine opened the file as it opened the connection; the name is
    // read after it. Where the engine finds the name holding another file
    // already (replaced in between), none is taken for its own.
    struct stat st {};
    int moved = 0;
    sqlite3* engine = SqliteHandle(database());
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0
        || (engine && sqlite3_file_control(engine, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved))
        openedFile_ = FileIdentity{};
    else
        openedFile_ = FileIdentity{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

bool DbConnection::fileReplaced() const
{
    if (!openedFile_)
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR; // deleted, not (yet) written anew
    return FileIdentity{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)} != *openedFile_;
}

void DbConnection::useFileAtItsName()
{
    if (depth_ > 0 || !fileReplaced())
        return;
    const QString path = path_;
    const bool readOnly = readOnly_;
    close();
    openFile(path, readOnly);
}

void DbConnection::openDataSource(const QString& source, bool readOnly)
{
    if (IsServerDataSource(source))
        openServer(ReadServerDataSource(source));
    else
        openFile(source, readOnly);
}

void DbConnection::openServer(const ServerAddress& address, const QString& password)
{
    // Each statement waits for another session's lock only a moment, so
    // that a step waits for it beside the engine, within its own wait
    // (databook_wait.h); the sessions name the program to the others.
    QString options = QStringLiteral("connect_timeout=10;application_name=Fieldferry;options='-c lock_timeout=%1'")
                          .arg(kEngineWaitMs);
    if (address.port > 0)
        options += QStringLiteral(";port=%1").arg(address.port);
    try {
        openDriver(QStringLiteral("QPSQL"), address.database, address.host, address.user, password, options);
    } catch (const AppError& e) {
        // (A driver not installed is no server's fault.)
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            throw;
        // Where the client library looks without a host and a port.
        const QString host = address.host.isEmpty() ? QStringLiteral("localhost") : address.host;
        const QString at = QStringLiteral("%1:%2").arg(host).arg(address.port > 0 ? address.port : 5432);
        // Whether the server's rules let the same connection through with
        // TLS, where they refused it without.
        const auto answerWithTls = [&] {
            try {
                DbConnection withTls;
                withTls.openDriver(QStringLiteral("QPSQL"), address.database, address.host, address.user, password,
                                   options + QStringLiteral(";sslmode=require"));
                return QString();
            } catch (const AppError& tried) {
                return tried.description();
            }
        };
        if (std::optional<SignInRefused> refused = SignInRefused::read(at, address, e.description(), answerWithTls))
            throw *refused;
        if (ServerOutOfReach::isOutOfReach(e.description()))
            throw ServerOutOfReach(at, e.description());
        throw;
    }
    QString shown = QStringLiteral("postgresql://");
    if (!address.user.isEmpty())
        shown += address.user + QLatin1Char('@');
    shown += address.host;
    if (address.port > 0)
        shown += QLatin1Char(':') + QString::number(address.port);
    path_ = shown + QLatin1Char('/') + address.database;
    waitMs_ = stepWaitMs(SqlDialect::Postgres);
}

void DbConnection::openDriver(const QString& driver, const QString& databaseName,
                              const QString& host, const QString& user,
                              const QString& password, const QString& connectOptions)
{
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw AppError(dberr::EngineFailure,
                       QStringLiteral("The database driver %1 is not installed.").arg(driver));
    openWith(driver, driver == u"QPSQL" ? SqlDialect::Postgres : SqlDialect::Sqlite);
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.setDatabaseName(databaseName);
    if (!host.isEmpty())
        db.setHostName(host);
    if (!connectOptions.isEmpty())
        db.setConnectOptions(connectOptions);
    if (!db.open(user, password)) // the driver's text, never the password
        AbandonOpen(*this, db, QStringLiteral("Could not connect to %1").arg(databaseName));
    path_ = databaseName;
}

void DbConnection::close()
{
    if (std::exchange(keepOnClose_, false) && depth_ > 0 && isOpen()) {
        try {
            while (depth_ > 1)
                rollback();
            commit();
        } catch (const AppError&) {
            // Closing goes on: the engine drops what it could not keep.
        }
    }
    forgetSchema();
    if (depth_ > 0)
        endedOutermost(false);
    // The next file opened on this connection tells its own kind.
    notADatabook_ = false;
    noCaseStamp_.reset();
    openedFile_.reset();
    if (name_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    path_.clear();
    readOnly_ = false;
}

bool DbConnection::isOpen() const
{
    return !name_.isEmpty() && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase DbConnection::database() const
{
    if (name_.isEmpty())
        throw AppError(err::ObjectNotSet, QStringLiteral("The connection is not open."));
    return QSqlDatabase::database(name_, false);
}

QStringList DbConnection::tables() const
{
    checkSchemaVersion();
    if (tables_)
        return *tables_;
    QStringList out;
    const QString sql = dialect_ == SqlDialect::Postgres
        ? QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') ORDER BY c.oid")
        // The engine's own tables and those that hold a search index (a
        // virtual table and its shadow tables) are not the user's.
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                         "AND name NOT IN (SELECT name FROM pragma_table_list WHERE schema = 'main' "
                         "AND type IN ('shadow', 'virtual')) ORDER BY rowid");
    BoundStatement read = runBound(sql, {}, false);
    QSqlQuery& q = read.query();
    while (q.next())
        out << q.value(0).toString();
    tables_ = out;
    return out;
}

QString DbConnection::resolveTable(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const QString& t : tables()) {
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw AppError(dberr::TableNotFound,
                   QStringLiteral("The database engine cannot find the input table '%1'.").arg(wanted));
}

QList<ColumnInfo> DbConnection::columns(const QString& table) const
{
    checkSchemaVersion();
    if (const auto it = columns_.constFind(table); it != columns_.constEnd())
        return *it;
    QList<ColumnInfo> out;
    if (dialect_ == SqlDialect::Postgres) {
        // And whether the column compares under the collation nocase.
        BoundStatement read = runOwn(QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), "
                                                    "COALESCE(a.attcollation = to_regcollation(?)::oid, false) "
                                                    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                                    "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                    "WHERE n.nspname = current_schema() AND c.relname = ? "
                                                    "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
                                     {QStringLiteral("nocase"), table});
        QSqlQuery& q = read.query();
        QStringList noCase;
        while (q.next()) {
            out << ColumnFromDeclaredType(q.value(0).toString(), q.value(1).toString().toUpper());
            if (q.value(2).toBool())
                noCase << out.last().name;
        }
        columns_.insert(table, out);
        noCaseColumns_.insert(table, noCase);
        return out;
    }
    // PRAGMA takes no bound table name; the name comes from the schema.
    BoundStatement read = runBound(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), {}, false);
    QSqlQuery& q = read.query();
    QStringList folds;
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (IsFoldColumn(table, name))
            folds << name;
        else
            out << ColumnFromDeclaredType(name, q.value(2).toString());
    }
    columns_.insert(table, out);
    foldColumns_.insert(table, folds);
    return out;
}

QString DbConnection::foldColumn(const QString& table, const QString& column) const
{
    const QString wanted = FoldColumnName(column);
    // Asked for every field a save writes: the name first.
    if (dialect_ != SqlDialect::Sqlite || !IsFoldColumn(table, wanted) || !noCaseIndexesCurrent())
        return {};
    // A file of the current mark has the folds of the columns it had when
    // marked; its schema is read again only where none was read yet (a save
    // asks for a few a record).
    if (!foldColumns_.contains(table))
        columns(table);
    for (const QString& fold : foldColumns_.value(table)) {
        if (fold.compare(wanted, Qt::CaseInsensitive) == 0)
            return fold;
    }
    return {};
}

QString DbConnection::rowIdColumn() const
{
    return dialect_ == SqlDialect::Postgres ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

QString DbConnection::rowIdMatch() const
{
    return dialect_ == SqlDialect::Postgres ? QStringLiteral("ctid = CAST(? AS tid)")
                                            : QStringLiteral("rowid = ?");
}

QString DbConnection::textEquals(const QString& quotedColumn) const
{
    // A server compares as the column does. Under the key's collation
    // nocase, which ignores case whatever the database's own locale, the
    // column's lower() (the index's) is compared with the value as it
    // stands, nothing worked out on the value's side: a lower() of the
    // value would fold under the database's own locale (libc's C.UTF-8
    // lowers "İ" to "i" where ICU gives "i" and a combining dot, a Turkish
    // locale "I" to "ı"), and no key holding such a letter was found, every
    // save adding a record. Without nocase both sides are folded by the
    // database's own lower() and compared byte for byte. SQLite compares
    // through its NOCASE collation; on a file whose NOCASE indexes lie in an
    // older folding's order, the unary "+" keeps the engine from walking
    // them: every row is compared, slowly but truly.
    if (dialect_ == SqlDialect::Postgres)
        return keysUnderNoCase() ? QStringLiteral("lower(%1) = (CAST(? AS text) COLLATE nocase)").arg(quotedColumn)
                                 : QStringLiteral("lower(%1) = lower(?)").arg(quotedColumn);
    return (noCaseIndexesCurrent() ? QString() : QStringLiteral("+")) + QStringLiteral("%1 = ? COLLATE NOCASE").arg(quotedColumn);
}

bool DbConnection::noCaseIndexesCurrent() const
{
    return fileMark() >= kFoldColumnsMark;
}

bool DbConnection::databookUpToDate() const
{
    return fileMark() >= kNoCaseFolding;
}

int DbConnection::fileMark() const
{
    if (dialect_ != SqlDialect::Sqlite || notADatabook_)
        return kNoCaseFolding;
    // Read once a transaction: between two, another program may have put
    // a copy of the file back, or brought it up to date. Outside one, read
    // again only when the file was written since (a statement of its own
    // before each look-up made W's save some 15% slower).
    if (depth_ > 0 && noCaseCheckedIn_ == transactionNumber_)
        return noCaseMark_;
    const std::optional<FileStamp> stamp = depth_ > 0 ? std::nullopt : stampOfFile();
    if (stamp && stamp == noCaseStamp_)
        return noCaseMark_;
    int mark = 0;
    try {
        BoundStatement read = runBound(QStringLiteral("PRAGMA user_version"), {}, false);
        if (!read.query().next())
            return kNoCaseFolding;
        mark = read.query().value(0).toInt();
    } catch (const DatabookHeld&) {
        throw; // its look-up could not tell how to compare
    } catch (const AppError&) {
        // A file that cannot be read now says so at its next statement.
        return kNoCaseFolding;
    }
    if (mark < kNoCaseFolding) {
        // The program's other files (layouts, the link table) keep their
        // indexes: asked for a few thousand times a layout load, they are
        // asked once.
        const QStringList names = tables();
        notADatabook_ = std::none_of(names.begin(), names.end(), [](const QString& t) {
            return t.compare(QStringLiteral("COMPS"), Qt::CaseInsensitive) == 0;
        });
        if (notADatabook_)
            mark = kNoCaseFolding;
    }
    noCaseCheckedIn_ = depth_ > 0 ? transactionNumber_ : 0;
    noCaseStamp_ = stamp;
    noCaseMark_ = mark;
    return mark;
}

std::optional<DbConnection::FileStamp> DbConnection::stampOfFile() const
{
    // Any write changes the status time, which no program can set back;
    // two writes within one tick of the clock that keeps it, the file's
    // change counter (which every commit counts up, in its header) tells
    // apart. The counter is read through the engine's own descriptor: one
    // of ours, once closed, would drop every lock this process holds on the
    // file (POSIX record locks go with any close), so another program could
    // write under a transaction of another connection here.
    if (path_.isEmpty())
        return std::nullopt;
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
        return std::nullopt;
    sqlite3* engine = SqliteHandle(database());
    sqlite3_file* file = nullptr;
    if (!engine || sqlite3_file_control(engine, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return std::nullopt;
    unsigned char counter[4] = {};
    if (file->pMethods->xRead(file, counter, sizeof counter, 24) != SQLITE_OK)
        return std::nullopt;
    return FileStamp{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                     static_cast<qint64>(st.st_ctim.tv_sec), static_cast<qint64>(st.st_ctim.tv_nsec),
                     (quint32(counter[0]) << 24) | (quint32(counter[1]) << 16) | (quint32(counter[2]) << 8) | counter[3]};
}

QString DbConnection::textEquals(const QString& table, const QString& column, const QVariant& value,
                                 QVariantList& values) const
{
    const QString fold = value.isNull() ? QString() : foldColumn(table, column);
    if (fold.isEmpty())
        return textEquals(quoted(column), value, values);
    // The fold's index names the candidates: the rows of the value's fold
    // and those whose fold is missing (a row another build wrote); NOCASE
    // decides among them.
    values << value << FoldNoCase(value.toString());
    return QStringLiteral("(%1 = ? COLLATE NOCASE AND (%2 = ? OR %2 IS NULL))").arg(quoted(column), quoted(fold));
}

QString DbConnection::textEquals(const QString& quotedColumn, const QVariant& value, QVariantList& values) const
{
    // The server's comparison tells "ß" from "ss" where a file's does not
    // ("Große" is "GROSSE" there). A value whose fold holds no "ss" has no
    // other spelling, and a text equal to it holds no "ß": the plain
    // comparison finds it, through the index on lower(). Any other is
    // compared by the fold that writes each "ß" as "ss", however many.
    const QString fold = value.isNull() ? QString() : FoldNoCase(value.toString());
    if (dialect_ != SqlDialect::Postgres || !fold.contains(u"ss")) {
        values << value;
        return textEquals(quotedColumn);
    }
    // The value's side is an expression the server need not work out
    // (working it out there made W's save of such a key on a server as
    // installed some 40% slower: it grew and shrank the server process's
    // heap at every look-up). Under nocase the value goes as this program
    // folds it (no "ß" in it): the collation ignores whatever case the two
    // foldings leave apart. Without nocase, text compares byte for byte, so
    // the server's own lower() folds the value, as it folds the column,
    // once "ß" and "ẞ" are written "ss" (which lower() leaves so).
    // The key's fold has an index of its own where the Databook's owner
    // added it; elsewhere the rows are first narrowed through the index on
    // lower() that every Databook has, and the fold decides among them.
    const bool noCase = keysUnderNoCase(); // and keySpellingIndex_
    const bool foldIndexed =
        keySpellingIndex_ && quotedColumn.compare(quoted(QStringLiteral("CENTRALKEY")), Qt::CaseInsensitive) == 0;
    if (noCase) {
        const QString compared = QStringLiteral("%1 = (CAST(? AS text) COLLATE nocase)").arg(sharpSFold(quotedColumn));
        if (foldIndexed) {
            values << fold;
            return compared;
        }
        const NoCaseRange range = NoCaseFoldRange(fold);
        values << range.from << range.before << fold;
        return QStringLiteral("((lower(%1) COLLATE nocase) >= CAST(? AS text) AND (lower(%1) COLLATE nocase) < CAST(? AS text) AND %2)")
            .arg(quotedColumn, compared);
    }
    QString spelled = value.toString();
    spelled.replace(QChar(0x00DF), QStringLiteral("ss")).replace(QChar(0x1E9E), QStringLiteral("ss"));
    const QString compared = QStringLiteral("%1 = lower(CAST(? AS text))").arg(sharpSFold(quotedColumn));
    const QStringList spellings = foldIndexed ? QStringList()
                                              : SharpSSpellings(spelled, serverLowerKeepsCapitalSharpS_, kMostKeySpellings);
    if (spellings.isEmpty()) {
        values << spelled;
        return compared;
    }
    QStringList each;
    for (const QString& s : spellings) {
        each << QStringLiteral("lower(CAST(? AS text))");
        values << s;
    }
    values << spelled;
    return QStringLiteral("(lower(%1) IN (%2) AND %3)").arg(quotedColumn, each.join(QStringLiteral(", ")), compared);
}

QString DbConnection::sharpSFold(const QString& textExpression) const
{
    // lower() folds under the text's own collation (ICU's, under nocase,
    // which makes "ẞ" "ß"); replace() cannot search under a collation that
    // counts unequal bytes equal, so it runs on the folded bytes. Under
    // nocase the result compares through it again, so text it counts equal
    // otherwise (a letter composed or decomposed) stays equal.
    const QString fold = QStringLiteral("replace(replace(lower(%1) COLLATE \"C\", '\u1E9E', 'ss'), '\u00DF', 'ss')")
                             .arg(textExpression);
    return keysUnderNoCase() ? QStringLiteral("(%1 COLLATE nocase)").arg(fold) : fold;
}

QString DbConnection::textLike(const QString& quotedColumn) const
{
    // SQLite's LIKE ignores the case of A-Z only: both sides are folded
    // first (nocase_fold, installed with NOCASE). The server's ILIKE folds
    // every letter; under ICU's root locale it does so whatever the
    // database's own locale, and a column with a case-insensitive collation
    // (which LIKE does not take) is compared through it.
    return dialect_ == SqlDialect::Postgres
        ? QStringLiteral("%1 COLLATE \"und-x-icu\" ILIKE ? ESCAPE '\\'").arg(quotedColumn)
        : QStringLiteral("nocase_fold(%1) LIKE nocase_fold(?) ESCAPE '\\'").arg(quotedColumn);
}

QString DbConnection::leadingNumber(const QString& quotedColumn) const
{
    // SQLite's cast already reads the leading number and gives 0 without
    // one; PostgreSQL's refuses any text that is not wholly a number, and
    // its patterns refuse a case-insensitive column's collation.
    return dialect_ == SqlDialect::Postgres
        ? QStringLiteral("COALESCE(CAST(substring(%1 COLLATE \"C\" from '^\\s*([-+]?[0-9]*\\.?[0-9]+)') AS DOUBLE PRECISION), 0)")
              .arg(quotedColumn)
        : QStringLiteral("CAST(%1 AS REAL)").arg(quotedColumn);
}

QString DbConnection::quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void DbConnection::exec(const QString& sql, const QVariantList& values)
{
    static const QRegularExpression rowChange(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!rowChange.match(sql).hasMatch())
        forgetSchema();
    run(sql, values);
}

QVariant DbConnection::scalar(const QString& sql, const QVariantList& values)
{
    BoundStatement read = run(sql, values);
    return read.query().next() ? read.query().value(0) : QVariant();
}

BoundStatement DbConnection::run(const QString& sql, const QVariantList& values)
{
    // Only statements with values: one without may be anything an owner
    // runs once (a schema change, a pragma).
    return runBound(sql, values, !values.isEmpty());
}

BoundStatement DbConnection::runOwn(const QString& sql, const QVariantList& values) const
{
    return runBound(sql, values, true);
}

BoundStatement DbConnection::runBound(const QString& sql, const QVariantList& values, bool keep) const
{
    // A server prepares each statement anew, as it always has.
    keep = keep && dialect_ == SqlDialect::Sqlite;
    std::shared_ptr<QSqlQuery> q = keep ? kept_.ready(sql) : nullptr;
    bool prepared = q != nullptr;
    // A statement without values runs as it stands (a server prepares only
    // row statements, not schema changes).
    bool asItStands = false;
    if (!q) {
        q = std::make_shared<QSqlQuery>(database());
        q->setForwardOnly(true);
        asItStands = !keep && values.isEmpty();
    }
    BoundStatement statement(q); // reset however this ends
    // Another program's hold, met where the statement is tried again by
    // itself, is waited for within the step under way, or a step of the
    // statement's own. (A server's prepare may meet it too: it reads the
    // tables the statement names.)
    std::optional<DatabookWait> step;
    bool bound = false; // the values stay bound for the statement's next try
    for (;;) {
        busySince_.invalidate();
        bool ran = false;
        if (asItStands) {
            ran = q->exec(sql);
        } else {
            if (!prepared && q->prepare(sql)) {
                prepared = true;
                if (keep)
                    kept_.keep(sql, q);
            }
            if (prepared && !bound) {
                for (const QVariant& v : values)
                    q->addBindValue(v);
                bound = true;
            }
            ran = prepared && q->exec();
        }
        if (ran)
            return statement;
        try {
            RaiseSqlError(q->lastError(), q->driver());
        } catch (const AppError& e) {
            if (!HeldByAnother(e) || !triesAgainInPlace(sql))
                throw;
            if (!step)
                step.emplace(*this);
            step->waitToTryAgain(e, const_cast<DbConnection&>(*this));
        }
    }
}

bool DbConnection::triesAgainInPlace(const QString& sql) const
{
    if (dialect_ == SqlDialect::Sqlite && !DatabookWait::current())
        return false; // the engine waited the connection's whole wait
    return depth_ == 0 || (dialect_ == SqlDialect::Sqlite && sql == u"COMMIT");
}

namespace {

QString SavepointName(int depth)
{
    return QStringLiteral("ff_nested_%1").arg(depth);
}

} // namespace

void DbConnection::beganOutermost()
{
    depth_ = 1;
    ++transactionNumber_;
    rebuiltAtBegin_ = false;
}

void DbConnection::endedOutermost(bool committed)
{
    if (committed)
        lastCommitted_ = transactionNumber_;
    depth_ = 0;
    fileWriteLocked_ = false;
    keepOnClose_ = false;
    heldKeys_.clear();
    rebuildMark_.reset();
}

void DbConnection::begin()
{
    if (depth_ > 0) {
        // A savepoint changes no schema: the schema read stays.
        runOwn(QStringLiteral("SAVEPOINT ") + SavepointName(depth_));
        ++depth_;
        return;
    }
    useFileAtItsName();
    if (!database().transaction())
        RaiseSqlError(database().lastError(), database().driver(), QStringLiteral("begin"));
    beganOutermost();
}

void DbConnection::beginWrite()
{
    if (depth_ > 0 || dialect_ != SqlDialect::Sqlite) {
        begin();
        return;
    }
    useFileAtItsName();
    // Another program's rebuild holds the file for long: waited for as its
    // lock would be, then told as what it is.
    // Within a step it is waited for beside the engine, as a lock is.
    if (!notADatabook_ && RebuildHolder(path_))
        WaitForRebuildByAnother(path_, DatabookWait::current() ? 0 : waitMs_);
    const auto beginImmediate = [this] {
        try {
            runOwn(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const EngineError& e) {
            // Kept out by a rebuild that began while this waited.
            const std::optional<QString> holder = (e.code().toInt() & 0xff) == 5 ? RebuildHolder(path_) : std::nullopt;
            if (holder)
                throw DatabookBeingRebuilt(*holder);
            throw;
        }
        beganOutermost();
        fileWriteLocked_ = true;
    };
    beginImmediate();
    if (databookUpToDate())
        return;
    // The window's thread has a long rebuild run beside it, in a
    // transaction of its own, and begins again once it is done.
    if (!noCaseIndexesCurrent() && RebuildsBeside(path_)) {
        rollback();
        madeNonUnique_ = BringFileUpToDate(path_, waitMs_, readOnly_).madeNonUnique;
        beginImmediate();
        if (databookUpToDate())
            return;
    }
    // The lock is held: nothing waits for another writer here. A file whose
    // folds are behind too (a thread of its own, or a copy of an older file
    // put back a moment ago) is marked as being brought up to date while
    // this transaction lasts.
    if (!noCaseIndexesCurrent())
        rebuildMark_ = std::make_unique<RebuildMark>(path_);
    try {
        rebuiltAtBegin_ = !noCaseIndexesCurrent();
        madeNonUnique_ = BringNoCaseIndexesUpToDate(*this);
        noCaseMark_ = kNoCaseFolding; // for the rest of this transaction
    } catch (const AppError& e) {
        rollback();
        refreshSchema();
        const QString why = DatabookHindrance(e);
        throw NoCaseRebuildRefused(e.number(), why.isEmpty() ? e.description() : why);
    }
}

void DbConnection::commit()
{
    if (depth_ > 1) {
        runOwn(QStringLiteral("RELEASE SAVEPOINT ") + SavepointName(depth_ - 1));
        --depth_;
        // The keys its work held pass to the enclosing work.
        for (int& depth : heldKeys_)
            depth = std::min(depth, depth_);
        return;
    }
    // What went into a file no one finds at its name is not kept there:
    // undone, for its owner to write again into the file at the name. (A
    // file replaced after this look, within the commit, goes unnoticed: the
    // engine writes its journal and the file by descriptor.)
    if (fileReplaced()) {
        endedOutermost(false);
        database().rollback();
        throw FileReplaced();
    }
    try {
        if (dialect_ == SqlDialect::Sqlite) {
            // Through a statement of its own, so a failure carries the
            // engine's code (a full disk, another program's reader keeping
            // the file past the wait), as every other statement's does; Qt's
            // own commit drops it. The transaction stays open then, for the
            // caller to undo.
            runOwn(QStringLiteral("COMMIT"));
        } else if (!database().commit()) {
            RaiseSqlError(database().lastError(), database().driver(), QStringLiteral("commit"));
        }
    } catch (const ConnectionLost&) {
        // The connection took its transaction with it: nothing is left to
        // commit or undo.
        endedOutermost(false);
        throw;
    }
    endedOutermost(true);
}

void DbConnection::rollback()
{
    if (depth_ > 1) {
        // The server lets go of the keys the undone work took.
        heldKeys_.removeIf([this](const auto& held) { return held.value() >= depth_; });
        --depth_;
        QSqlQuery q(database());
        // Undone and let go; the outer transaction goes on. A savepoint the
        // engine has already dropped leaves nothing to undo.
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + SavepointName(depth_));
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + SavepointName(depth_));
        return;
    }
    endedOutermost(false);
    // A connection gone took its transaction with it.
    if (isOpen())
        database().rollback();
}

void DbConnection::holdKey(const QString& table, const QString& key)
{
    lockKey(table, key, true);
}

bool DbConnection::tryHoldKey(const QString& table, const QString& key)
{
    return lockKey(table, key, false);
}

bool DbConnection::lockKey(const QString& table, const QString& key, bool wait)
{
    if (depth_ == 0)
        throw AppError(err::InvalidCall, QStringLiteral("A key is held only inside a transaction."));
    if (dialect_ == SqlDialect::Sqlite && fileWriteLocked_)
        return true; // held since beginWrite, until the outermost transaction ends
    const QString realTable = resolveTable(table);
    // A key this transaction holds already is not asked for again (a mass
    // transfer's record takes its key at its look-up and at its write).
    const QString heldKey = realTable + QLatin1Char('\n') + key.trimmed();
    if (heldKeys_.contains(heldKey))
        return true;
    if (dialect_ == SqlDialect::Sqlite) {
        // Inside a transaction not begun for writing, a write that changes
        // nothing takes the file's write lock; after a read in it, a writer
        // already in makes it fail at once rather than wait. The lock lasts
        // until the outermost transaction ends, whatever a savepoint undoes.
        runOwn(QStringLiteral("UPDATE %1 SET rowid = rowid WHERE 0").arg(quoted(realTable)));
        fileWriteLocked_ = true;
        return true;
    }
    // The key's own lock, for the rest of the transaction, hashed alike for
    // every two keys the look-up counts equal. Under the key column's
    // collation nocase: folded as a file folds them, every "ß" and "ẞ" as
    // "ss" (the look-up finds every spelling), then through nocase, which
    // hashes alike every two texts it counts equal ("Main St" and "MAIN
    // ST"), whatever the database's own locale. A Databook made without that
    // collation (an office's own script, an older load of the schema)
    // compares the database's own lower() of both sides byte for byte, which
    // may count equal what this program's fold tells apart (a libc locale's
    // lower() makes "İ" a plain "i"): there the key is hashed as the server
    // folds it, through the same fold the look-up compares. The wait is the
    // session's, a moment (openServer): the step waits for the key beside
    // the engine (databook_wait.h).
    const bool noCase = keysUnderNoCase();
    const QString hashed = noCase ? QStringLiteral("CAST(? AS text) COLLATE nocase")
                                  : sharpSFold(QStringLiteral("CAST(? AS text)"));
    const QString lock = wait ? QStringLiteral("pg_advisory_xact_lock") : QStringLiteral("pg_try_advisory_xact_lock");
    BoundStatement locked = runOwn(QStringLiteral("SELECT %2(hashtext(?), hashtext(%1))").arg(hashed, lock),
                                   {keyLockClass(realTable), noCase ? FoldNoCase(key.trimmed()) : key.trimmed()});
    const bool held = wait || (locked.query().next() && locked.query().value(0).toBool());
    if (held)
        heldKeys_.insert(heldKey, depth_);
    return held;
}

bool DbConnection::keysUnderNoCase() const
{
    if (!keysNoCase_) {
        // Asked together: whether lower() leaves a capital "ẞ" as it is (a
        // database whose character type is "C" lowers A-Z only), so that a
        // column's lower() may hold one.
        // And whether the key has its index of the fold, whole (a build that
        // gave up leaves one the planner never reads).
        BoundStatement asked = runOwn(
            QStringLiteral("SELECT to_regcollation(?) IS NOT NULL, lower(CAST(? AS text)) = ?, "
                           "COALESCE((SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass(?)), false)"),
            {QStringLiteral("nocase"), QString(QChar(0x1E9E)), QString(QChar(0x1E9E)), quoted(QStringLiteral("COMPS_CENTRALKEY_SS"))});
        QSqlQuery& q = asked.query();
        const bool read = q.next();
        bool noCase = read && q.value(0).toBool();
        serverLowerKeepsCapitalSharpS_ = !read || q.value(1).toBool();
        keySpellingIndex_ = read && q.value(2).toBool();
        q.finish();
        // The key column's own collation decides, not the collation's being
        // in the database: a value is folded as the column is, and a column
        // of another collation folds by its own. Read with the columns (a
        // catalogue query of its own here, once a connection, made the
        // server's every later statement slower: W's save 2.3x).
        if (noCase) {
            try {
                const QString comps = resolveTable(QStringLiteral("COMPS"));
                columns(comps);
                noCase = noCaseColumns_.value(comps).contains(QStringLiteral("CENTRALKEY"), Qt::CaseInsensitive);
            } catch (const AppError&) {
                // No Databook table yet: the collation's being there decides.
            }
        }
        keysNoCase_ = noCase;
    }
    return *keysNoCase_;
}

} // namespace ff
