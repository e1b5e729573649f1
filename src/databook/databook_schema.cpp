#include "databook/databook_schema.h"

#include "databook/address_search.h"
#include "databook/databook_wait.h"
#include "databook/db_errors.h"
#include "databook/nocase_collation.h"

#include <QFile>

static void InitDatabookResources()
{
    Q_INIT_RESOURCE(databook_data);
}

namespace ff {

QStringList SqlScriptStatements(const QString& script)
{
    QStringList lines;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        lines << (comment < 0 ? line : line.left(comment));
    }
    QStringList out;
    for (const QString& s : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    }
    return out;
}

QStringList BuiltInSqlScript(const QString& resource, const QString& missing)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(dberr::FileNotFound, missing);
    return SqlScriptStatements(QString::fromUtf8(f.readAll()));
}

void WriteSqlScriptFile(const QString& path, const QStringList& statements, const QString& notWritten)
{
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    try {
        {
            DbConnection db;
            db.createFile(building);
            db.begin();
            for (const QString& statement : statements)
                db.exec(statement);
            db.commit();
        }
        QFile::remove(path);
        if (!QFile::rename(building, path))
            throw AppError(dberr::FileNotFound, notWritten.arg(path));
    } catch (...) {
        QFile::remove(building);
        throw;
    }
}

QStringList DatabookSchemaStatements()
{
    return DatabookSchemaStatements(SqlDialect::Sqlite);
}

QStringList DatabookSchemaStatements(SqlDialect dialect)
{
    InitDatabookResources();
    const bool server = dialect == SqlDialect::Postgres;
    return BuiltInSqlScript(server ? QStringLiteral(":/databook/newdata_postgresql.sql")
                                   : QStringLiteral(":/databook/newdata.sql"),
                            QStringLiteral("The Databook schema is missing from the program."));
}

namespace {

// On a server, what the schema makes belongs to the database's owner when
// the user may act as that role: an office's group role owning the database
// (each appraiser a member of it) then owns the Databook, so every member
// may read, write and upgrade it, whoever of them started first. Otherwise
// the user owns it, as the server would have it.
void ActAsDatabaseOwner(DbConnection& db)
{
    if (db.dialect() != SqlDialect::Postgres)
        return;
    const QString owner = db.scalar(QStringLiteral("SELECT r.rolname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba "
                                                   "WHERE d.datname = current_database() AND r.rolname <> current_user "
                                                   "AND pg_has_role(current_user, r.oid, 'MEMBER')"))
                              .toString();
    if (!owner.isEmpty()) // for this transaction only
        db.exec(QStringLiteral("SET LOCAL ROLE ") + DbConnection::quoted(owner));
}

} // namespace

void WriteDatabookSchema(DbConnection& db)
{
    const QStringList statements = DatabookSchemaStatements(db.dialect());
    db.begin();
    try {
        ActAsDatabaseOwner(db);
        for (const QString& s : statements)
            db.exec(s);
        EnsureAddressSearchIndex(db);
        // A file is made under today's folding of its keys, and marked so:
        // its first opening has nothing to rebuild.
        if (db.dialect() == SqlDialect::Sqlite)
            BringNoCaseIndexesUpToDate(db);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

namespace {

// A session's statements wait for another's locks at most this long while
// it lasts (a statement built beside the work of others runs outside any
// transaction, so the bound cannot be a transaction's own).
class SessionLockWait {
public:
    SessionLockWait(DbConnection& db, int milliseconds) : db_(db)
    {
        db_.exec(QStringLiteral("SET lock_timeout = %1").arg(milliseconds));
    }
    ~SessionLockWait()
    {
        try {
            db_.exec(QStringLiteral("RESET lock_timeout"));
        } catch (const AppError&) {
            // A connection that is lost takes the setting with it.
        }
    }
    SessionLockWait(const SessionLockWait&) = delete;
    SessionLockWait& operator=(const SessionLockWait&) = delete;

private:
    DbConnection& db_;
};

} // namespace

bool EnsureKeySpellingIndex(DbConnection& db)
{
    if (db.dialect() != SqlDialect::Postgres)
        return true;
    // Built concurrently, which no transaction may hold.
    if (db.transactionDepth() > 0)
        return false;
    const QString index = DbConnection::quoted(QStringLiteral("COMPS_CENTRALKEY_SS"));
    // Null where there is no such index; false where a build that did not
    // end left it (the planner never reads such an index; it is dropped).
    const auto valid = [&] {
        return db.scalar(QStringLiteral("SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass(?)"), {index});
    };
    try {
        const QVariant before = valid();
        if (!before.isNull() && before.toBool())
            return true;
        const QString table = db.resolveTable(QStringLiteral("COMPS"));
        QString key;
        for (const ColumnInfo& c : db.columns(table)) {
            if (c.name.compare(QStringLiteral("CENTRALKEY"), Qt::CaseInsensitive) == 0)
                key = c.name;
        }
        // Only the table's owner and those who act with its rights may add
        // an index; anyone else asks for no lock at all.
        if (key.isEmpty()
            || !db.scalar(QStringLiteral("SELECT pg_has_role(relowner, 'USAGE') FROM pg_class WHERE oid = to_regclass(?)"),
                          {DbConnection::quoted(table)})
                    .toBool())
            return false;
        // Built beside every other program's work: a concurrent build and
        // drop take a lock that no save waits for, and wait for the writes
        // under way only briefly. One that meets a longer write gives up
        // (leaving the index unfinished, which the next try drops), and the
        // next start tries again.
        const SessionLockWait bounded(db, kSchemaLockWaitMilliseconds);
        DatabookWait once(db, 0); // the server's wait above, not tried again

        if (!before.isNull())
            db.exec(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(index));
        db.exec(QStringLiteral("CREATE INDEX CONCURRENTLY IF NOT EXISTS %1 ON %2 ((%3))")
                    .arg(index, DbConnection::quoted(table), db.sharpSFold(DbConnection::quoted(key))));
        // Another program's build of it may still be under way.
        return valid().toBool();
    } catch (const AppError&) {
        return false;
    }
}

void WriteDatabookTemplate(const QString& path)
{
    try {
        DbConnection db;
        db.createFile(path);
        WriteDatabookSchema(db);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace ff
