#include "databook/databook_schema.h"

#include "databook/address_search.h"
#include "databook/ado_connect.h"
#include "databook/column_info.h"
#include "databook/db_errors.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

static void InitDatabookResources()
{
    Q_INIT_RESOURCE(databook_data);
}

namespace ff {

namespace {

const QString kCollateNoCase = QStringLiteral(" COLLATE NOCASE");

// CREATE TABLE with one column a line, as data/newdata.sql is written.
QString ServerTable(const QString& statement, QHash<QString, bool>& textColumns)
{
    static const QRegularExpression head(QStringLiteral("^CREATE TABLE\\s+(\\w+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^\\s*(\\w+)\\s+(.+?)\\s*,?\\s*$"));
    const auto h = head.match(statement);
    if (!h.hasMatch())
        throw AppError(dberr::EngineFailure, QStringLiteral("Cannot read the schema statement: ") + statement);
    const QString table = h.captured(1);
    QStringList columns;
    const QStringList lines = statement.mid(h.capturedEnd()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line == u")")
            continue;
        if (line.endsWith(QLatin1Char(')')) && line.count(QLatin1Char('(')) < line.count(QLatin1Char(')')))
            line.chop(1);
        const auto c = column.match(line);
        if (!c.hasMatch())
            continue;
        QString type = c.captured(2);
        type.remove(kCollateNoCase, Qt::CaseInsensitive);
        const QString serverType = ColumnTypeSql(type.trimmed().toUpper(), SqlDialect::Postgres);
        if (serverType.isEmpty())
            throw AppError(dberr::EngineFailure, QStringLiteral("Unknown column type in the schema: ") + line);
        columns << DbConnection::quoted(c.captured(1)) + QLatin1Char(' ') + serverType;
        textColumns.insert(table.toUpper() + QLatin1Char('.') + c.captured(1).toUpper(),
                           ColumnFromDeclaredType(c.captured(1), type).isText());
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(DbConnection::quoted(table), columns.join(QStringLiteral(", ")));
}

QString ServerIndex(const QString& statement, const QHash<QString, bool>& textColumns)
{
    static const QRegularExpression shape(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\s*\\(\\s*(\\w+)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = shape.match(statement.simplified());
    if (!m.hasMatch())
        throw AppError(dberr::EngineFailure, QStringLiteral("Cannot read the schema statement: ") + statement);
    const QString table = m.captured(3), column = m.captured(4);
    const bool text = textColumns.value(table.toUpper() + QLatin1Char('.') + column.toUpper());
    const QString key = text ? QStringLiteral("lower(%1)").arg(DbConnection::quoted(column))
                             : DbConnection::quoted(column);
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(m.captured(1).isEmpty() ? QString() : QStringLiteral("UNIQUE "), DbConnection::quoted(m.captured(2)),
             DbConnection::quoted(table), key);
}

} // namespace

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
    InitDatabookResources();
    return BuiltInSqlScript(QStringLiteral(":/databook/newdata.sql"),
                            QStringLiteral("The Databook schema is missing from the program."));
}

QStringList DatabookSchemaStatements(SqlDialect dialect)
{
    const QStringList statements = DatabookSchemaStatements();
    if (dialect == SqlDialect::Sqlite)
        return statements;
    QStringList out;
    QHash<QString, bool> textColumns;
    for (const QString& s : statements) {
        if (s.startsWith(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
            out << ServerTable(s, textColumns);
        else
            out << ServerIndex(s, textColumns);
    }
    return out;
}

void WriteDatabookSchema(DbConnection& db)
{
    const QStringList statements = DatabookSchemaStatements(db.dialect());
    db.begin();
    try {
        for (const QString& s : statements)
            db.exec(s);
        EnsureAddressSearchIndex(db);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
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
