#pragma once
// One named connection to a database. Each instance registers its own
// connection name and removes it when closed, so many data controls and
// helpers can be open on the same or different files at once and close
// cleanly. Table and field names reach SQL only after they were looked up
// in the file's schema (in the schema's own spelling, quoted).
//
// Two engines: SQLite files (every working database) and a PostgreSQL
// server holding a Databook an office shares. A data source text names
// either a file path or a server as "postgresql://user@host:port/database"
// (the password never stands in it: it comes from the user's libpq password
// file or environment, as for every other PostgreSQL client).

#include "databook/column_info.h"
#include "databook/kept_statements.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace ff {

class RebuildMark;

enum class SqlDialect { Sqlite, Postgres };

// Where a server Databook lies, read from a "postgresql://" data source;
// host may be a socket folder ("?host=/run/postgresql").
struct ServerAddress {
    QString host;
    int port = 0; // 0: the client's default
    QString database;
    QString user;
};
bool IsServerDataSource(const QString& source);
// Throws AppError 3024 for a server address it cannot read.
ServerAddress ReadServerDataSource(const QString& source);

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing SQLite file for reading and writing, or only for
    // reading (a file the program ships and never changes). The file is
    // checked first (CheckDatabaseFile) and never created.
    void openFile(const QString& path, bool readOnly = false);
    // How long a step on a file waits in all for another program that holds
    // it (databook_wait.h).
    static constexpr int kFileBusySeconds = 5;
    // Creates a new, empty SQLite file (the path must not exist yet, or be
    // an empty file the caller just made); ":memory:" gives a database in
    // memory.
    void createFile(const QString& path);
    // A file path or a server data source (see above); `readOnly` applies
    // to files.
    void openDataSource(const QString& source, bool readOnly = false);
    void openServer(const ServerAddress& address, const QString& password = {});
    // Opens through another Qt driver (server databases); the password goes
    // to the driver only.
    void openDriver(const QString& driver, const QString& databaseName, const QString& host,
                    const QString& user, const QString& password,
                    const QString& connectOptions = {});
    void close();
    bool isOpen() const;

    // How long a step on this connection waits in all for another program
    // that holds the database (databook_wait.h): a file's kFileBusySeconds,
    // a server's kLockWaitSeconds, unless set otherwise (a rebuild's try).
    // A statement run outside any step waits that long in the engine.
    int waitMs() const { return waitMs_; }
    void setWaitMs(int milliseconds) { waitMs_ = milliseconds; }
    // A step's wait on an engine unless set otherwise.
    static constexpr int stepWaitMs(SqlDialect dialect)
    {
        return (dialect == SqlDialect::Postgres ? kLockWaitSeconds : kFileBusySeconds) * 1000;
    }
    // The name of the server's locks of the keys of `table` (its schema
    // spelling), hashed as holdKey hashes it.
    static QString keyLockClass(const QString& table);

    // A file's name may come to hold another file while the program has it
    // open: a backup renamed over it (as rsync and restore tools put one
    // back), or the file deleted and written anew. The engine goes on with
    // the file it opened, which no one finds at the name any more.
    // Whether that is so now: the device and inode at the name against the
    // file the engine opened (a stat of the name; false on a server and in
    // memory).
    bool fileReplaced() const;
    // Outside a transaction: where the file was replaced, the connection is
    // opened anew on the file at the name, so what follows reads and writes
    // what an office finds there. Throws as openFile where the name holds
    // nothing the program can open now. Each outermost transaction does this
    // at its begin, and a data control before a look-up outside one.
    void useFileAtItsName();

    QSqlDatabase database() const;
    const QString& path() const { return path_; }
    // A file opened for reading only.
    bool readOnly() const { return readOnly_; }
    SqlDialect dialect() const { return dialect_; }

    // The engine's own row identity, selected beside the fields so a record
    // can be written back: SQLite's rowid, PostgreSQL's ctid (which moves
    // when a row is rewritten; an update returns the new one).
    QString rowIdColumn() const;
    // "<identity> = ?" for one bound row identity.
    QString rowIdMatch() const;
    // A comparison of a text column (quoted) with one bound value that
    // ignores case, in the engine's words. On a server the value compares
    // as the column does, under the Databook key's collation nocase where
    // the key has it: the database's own locale (libc or ICU, Turkish or
    // none) never folds one side otherwise than the other.
    QString textEquals(const QString& quotedColumn) const;
    // The same comparison with `value`, as the keys compare on either
    // engine (every spelling of "ss" as "ß" or "ẞ" one), its bound values
    // appended to `values`. On a server a value with "ss" is found through
    // the key's index of its fold (sharpSFold) where the Databook has it,
    // else through the index on lower() every Databook has, narrowed to
    // rows the fold then decides on (key_spellings.h).
    QString textEquals(const QString& quotedColumn, const QVariant& value, QVariantList& values) const;
    // A server's fold of a text expression with every "ß" and "ẞ" written
    // "ss", compared as its keys compare: through the collation nocase
    // where the Databook's key has it, else as the database's own lower()
    // folds.
    // Two texts whose folds are equal differ only in case and in how they
    // write "ss". The Databook's key has an index on it.
    QString sharpSFold(const QString& textExpression) const;
    // The same for a text column of `table` (its schema spelling, column
    // unquoted): on a Databook file brought up to date, a column with a fold
    // column (nocase_collation.h) is looked up through the fold's index.
    QString textEquals(const QString& table, const QString& column, const QVariant& value, QVariantList& values) const;
    // The fold column of `column` in `table` (schema spelling) on a
    // Databook file brought up to date, which the program writes with the
    // text; "" for any other column, file or engine. Fold columns are never
    // among columns().
    QString foldColumn(const QString& table, const QString& column) const;
    // The same for a LIKE with one bound pattern ("\" escapes "%" and "_"),
    // every letter compared without case as the keys compare.
    QString textLike(const QString& quotedColumn) const;
    // The number a text column (quoted) starts with, for ordering: blanks
    // before it skipped, 0 when it starts with none.
    QString leadingNumber(const QString& quotedColumn) const;

    // Schema, by name without regard to case.
    QStringList tables() const;                           // user tables, in schema order
    QString resolveTable(const QString& name) const;      // schema spelling; throws 3078
    QList<ColumnInfo> columns(const QString& table) const; // table must be resolved
    // Reads the schema again on the next question (another connection may
    // have changed it; SQLite notices that by itself).
    void refreshSchema() const { forgetSchema(); }
    static QString quoted(const QString& identifier);     // "name" with quotes doubled

    // Runs a statement with bound values; throws AppError on failure.
    void exec(const QString& sql, const QVariantList& values = {});
    // A single value (first column of the first row), or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // Runs a statement with bound values, its rows read through what comes
    // back; throws AppError on failure. On a file, a statement with values
    // is kept prepared for the next run of the same text
    // (kept_statements.h): read its rows, then let it go.
    // Another program's hold of the database is waited for within the step
    // under way (databook_wait.h): a statement outside any transaction, and
    // a file's commit, are tried again by themselves; a server's statement
    // outside any step waits so too, for the connection's own wait.
    BoundStatement run(const QString& sql, const QVariantList& values);

    // Transactions nest: the outermost begin() starts one, an inner begin()
    // marks a savepoint in it. An inner commit() keeps its work within the
    // outer transaction; an inner rollback() undoes only its own work. So a
    // writer that makes one record all or nothing may run inside a caller's
    // longer transaction (many records, one durable commit).
    void begin();
    // The same for a transaction that looks up what it then writes: an
    // outermost one on SQLite takes the file's write lock at once (BEGIN
    // IMMEDIATE), waiting for another writer for the busy time-out. A file
    // transaction that has read first cannot wait for the lock later: the
    // engine refuses it at once ("database is locked") to spare a deadlock.
    // A Databook file whose NOCASE indexes were built under an older folding
    // (nocase_collation.h) is brought up to date first: on the window's
    // thread beside it, in a transaction of its own (nocase_rebuild.h), the
    // user shown it; elsewhere inside this transaction, which then holds the
    // lock already, and stays so only if the transaction is committed. A
    // file whose guard alone is behind gets it inside this transaction. A
    // file that cannot be brought up to date refuses the transaction, saying
    // why. While another program brings the file up to date
    // (rebuild_mark.h), the begin waits for it as for its lock, then says
    // who holds the file (DatabookBeingRebuilt).
    void beginWrite();
    // An outermost commit on a file replaced under its name meanwhile
    // (fileReplaced) keeps nothing: the transaction is undone in the file
    // it wrote, and FileReplaced thrown, a lost connection's kind.
    void commit();
    void rollback();
    // How many begin() are open (0: none).
    int transactionDepth() const { return depth_; }
    // The number of the outermost transaction open now (each outermost
    // begin takes the next; 0 before the first), and whether the one of
    // that number was the last to be committed (by commit() or by a close()
    // that kept it). A transaction of a connection found gone ends
    // uncommitted: its owner tells "kept" from "lost" by these, never by
    // the depth alone (a connection opened again for the lost one starts
    // at depth 0).
    quint64 transactionNumber() const { return transactionNumber_; }
    bool wasCommitted(quint64 number) const { return number != 0 && lastCommitted_ == number; }
    // The outermost transaction open now holds only finished work (a run of
    // whole records, SaveBatch): a close() before it ends commits it, after
    // undoing the savepoints still open (work half done), rather than let
    // the engine drop it. A program ended in the middle of such a run (a
    // logout) keeps what it stored. Lasts until that transaction ends.
    void keepOnClose() { keepOnClose_ = depth_ > 0; }

    // Inside a transaction: keeps every other writer of `key` in `table`
    // out until the outermost transaction ends, so that what this connection
    // looks up of the key stays true until it has written. On SQLite that is
    // the file's write lock (every key at once; readers go on), which a
    // transaction begun with beginWrite holds already: begin it so, since a
    // file transaction that has read cannot wait for the lock. A server takes
    // a lock of its own on the key, compared without case as the keys compare
    // (a writer of another key goes on), waiting as every statement of a
    // step waits (databook_wait.h). Throws when it cannot get in. Every save that looks a key up before
    // writing it holds the key first, or two programs may both find it
    // missing and both add it.
    void holdKey(const QString& table, const QString& key);
    static constexpr int kLockWaitSeconds = 10;
    // The same without waiting on a server: false, with nothing taken, when
    // another program holds the key now. A transaction that holds keys
    // already tries another so, and waits for it only once it has let go of
    // them: one that waited holding a key could wait for a program that
    // waits for it. (A file's lock is one for every key: it is held or taken
    // as holdKey takes it.) A key the transaction holds is not asked for
    // again.
    bool tryHoldKey(const QString& table, const QString& key);

    // False for a Databook file (one holding COMPS) whose look-ups were
    // built under an older folding and not brought up to date since: its
    // text is then compared without its indexes (textEquals), since a
    // look-up through them misses keys that lie out of order and finds
    // others. Read from the file once a transaction, and outside one
    // whenever the file was written since, so a copy put back while the
    // program is open is seen.
    // True on a server and for the program's other files, whose keys are
    // its own.
    bool noCaseIndexesCurrent() const;
    // False for a Databook file not brought up to date with this build
    // (below kNoCaseFolding): noCaseIndexesCurrent, or only its guard
    // behind. Read as noCaseIndexesCurrent is.
    bool databookUpToDate() const;
    // The UNIQUE indexes the last bringing up to date made again without
    // UNIQUE (nocase_collation.h); empty when it made none.
    const QStringList& noCaseIndexesMadeNonUnique() const { return madeNonUnique_; }
    // Whether the outermost transaction open now brought the file's folds
    // and their indexes up to date as it began (beginWrite on a thread of
    // its own).
    bool rebuiltAtBegin() const { return rebuiltAtBegin_; }

private:
    void openWith(const QString& driver, SqlDialect dialect);
    void beganOutermost();
    void endedOutermost(bool committed);
    void forgetSchema() const;
    // run() for the connection's own statements, kept on a file with values
    // or without.
    BoundStatement runOwn(const QString& sql, const QVariantList& values = {}) const;
    BoundStatement runBound(const QString& sql, const QVariantList& values, bool keep) const;
    bool lockKey(const QString& table, const QString& key, bool wait);
    void checkSchemaVersion() const;
    // The engine's busy handler of a file: waits for another program's lock
    // within the step under way (databook_wait.h), else for waitMs().
    static int engineBusy(void* connection, int tries);
    void installBusyHandler();
    // Whether a statement kept out by another program's hold is tried again
    // in place: outside a transaction, or a file's commit (the engine keeps
    // the transaction whole), within a step (always on a server, whose
    // statements wait only a moment in the engine).
    bool triesAgainInPlace(const QString& sql) const;
    // Whether the Databook's key (COMPS.CENTRALKEY) compares under the
    // collation nocase (before the Databook has its table: whether the
    // collation is there), read once a schema.
    bool keysUnderNoCase() const;
    QString name_;
    QString path_;
    bool readOnly_ = false;
    SqlDialect dialect_ = SqlDialect::Sqlite;
    // A file's statements kept prepared; dropped with the schema.
    mutable KeptStatements kept_;
    // The schema as last read; statements other than plain reads and row
    // changes drop it (a layout load asks for it a few thousand times).
    mutable std::optional<QStringList> tables_;
    mutable QHash<QString, QList<ColumnInfo>> columns_;
    mutable qint64 schemaVersion_ = -1; // another connection may change the schema
    mutable std::optional<bool> keysNoCase_; // whether the key column compares under the collation nocase
    mutable bool serverLowerKeepsCapitalSharpS_ = true; // read with keysNoCase_
    mutable bool keySpellingIndex_ = false; // the key's index of sharpSFold, whole; read with keysNoCase_
    int depth_ = 0;
    quint64 transactionNumber_ = 0;
    quint64 lastCommitted_ = 0;
    bool fileWriteLocked_ = false; // SQLite: held until the outermost transaction ends
    bool keepOnClose_ = false;     // see keepOnClose()
    // SQLite: whether the file's look-ups were current when last read: in
    // the transaction of that number, or outside one when the file was as
    // stamped (see noCaseIndexesCurrent).
    struct FileStamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
        quint32 changeCounter = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> stampOfFile() const;
    // SQLite: the device and inode of the file the engine opened, read at
    // the name as the open ended (see fileReplaced).
    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    std::optional<FileIdentity> openedFile_; // none: not a file (memory, a server)
    void noteOpenedFile();
    // The file's mark (nocase_collation.h), read as noCaseIndexesCurrent
    // says; kNoCaseFolding for any other file or engine.
    int fileMark() const;
    int waitMs_ = stepWaitMs(SqlDialect::Sqlite);
    // The engine's wait for the lock it is after now: since when, how long.
    mutable QElapsedTimer busySince_;
    int busyLimitMs_ = 0;
    mutable int noCaseMark_ = 0;
    mutable quint64 noCaseCheckedIn_ = 0;
    mutable std::optional<FileStamp> noCaseStamp_;
    // SQLite: the file holds no COMPS (a layout, the link table).
    mutable bool notADatabook_ = false;
    // The fold columns of each table read, hidden from columns_.
    mutable QHash<QString, QStringList> foldColumns_;
    // Server: the columns of each table read that compare under nocase.
    mutable QHash<QString, QStringList> noCaseColumns_;
    QStringList madeNonUnique_;
    bool rebuiltAtBegin_ = false;
    // Held from a rebuild's begin until its transaction ends.
    std::unique_ptr<RebuildMark> rebuildMark_;
    // Server: the keys this transaction holds (table and key), each with the
    // depth of the work that took it; a savepoint undone lets go of its own.
    QHash<QString, int> heldKeys_;
};

} // namespace ff
