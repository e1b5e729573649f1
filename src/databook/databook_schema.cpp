#include "databook/databook_schema.h"

#include "databook/address_search.h"
#include "databook/data_control_transaction.h"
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

bool EnsureKeySpellingIndex(DbConnection& db)
{
    if (db.dialect() != SqlDialect::Postgres)
        return true;
    const QString index = QStringLiteral("COMPS_CENTRALKEY_SS");
    try {
        if (db.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {DbConnection::quoted(index)}).toBool())
            return true;
        const QString table = db.resolveTable(QStringLiteral("COMPS"));
        QString key;
        for (const ColumnInfo& c : db.columns(table)) {
            if (c.name.compare(QStringLiteral("CENTRALKEY"), Qt::CaseInsensitive) == 0)
                key = c.name;
        }
        if (key.isEmpty())
            return false;
        InOneTransaction(db, [&] {
            ActAsDatabaseOwner(db);
            // Building it waits for every write under way; a start that
            // meets one goes on without it and the next start tries again.
            db.exec(QStringLiteral("SET LOCAL lock_timeout = '2s'"));
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ((%3))")
                        .arg(DbConnection::quoted(index), DbConnection::quoted(table),
                             db.sharpSFold(DbConnection::quoted(key))));
        });
        return true;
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
