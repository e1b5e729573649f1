/*
 * Fills a connection with an empty layout database for a save. When a usable template database
 * file exists, its schema and rows are copied; otherwise, if that file is missing, empty or not
 * SQLite, the SQL statements bundled as a Qt resource are run. OpenLayoutTemplate makes the same
 * choice for a connection that opens the template itself: the file directly, or a new in-memory
 * database built from the statements.
 */
#include "layouts/layout_template.h"

#include "databook/database_file.h"
#include "databook/db_connection.h"
#include "databook/db_errors.h"
#include "layouts/layout_globals.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this helper at file scope, called
// before the resource file is opened.
static void InitLayoutTemplateResource()
{
    Q_INIT_RESOURCE(layout_template);
}

namespace ff {

QStringList LayoutSchemaStatements()
{
    InitLayoutTemplateResource();
    QFile f(QStringLiteral(":/layouts/newfieldferry.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(dberr::FileNotFound, QStringLiteral("The layout template schema is missing."));
    QStringList lines;
    // Whole lines starting with "--" are dropped before the text is split on ';', so "CREATE TABLE
    // a(x);\n-- note\nCREATE INDEX i ON a(x);" gives two statements.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QStringLiteral("--")))
            lines << line;
    }
    QStringList statements;
    for (const QString& s : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    }
    return statements;
}

namespace {

bool TemplateFileUsable()
{
    const QString path = LayoutTemplatePath();
    return !path.isEmpty() && QFileInfo(path).size() > 0 && IsSqliteFile(path);
}

} // namespace

void WriteLayoutTemplate(DbConnection& db)
{
    if (!TemplateFileUsable()) {
        for (const QString& s : LayoutSchemaStatements())
            db.exec(s);
        return;
    }
    // Copy the template file's tables, indexes and records.
    DbConnection tpl;
    tpl.openFile(LayoutTemplatePath());
    QSqlQuery q(tpl.database());
    // Tables sort before indexes, because (type = 'index') is 0 for them, each group in creation
    // order. Objects with NULL sql or sqlite_ names are the engine's own and are skipped.
    q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY (type = 'index'), rowid"));
    QStringList tables;
    while (q.next()) {
        db.exec(q.value(2).toString());
        if (q.value(0).toString() == u"table")
            tables << q.value(1).toString();
    }
    q.finish();
    for (const QString& t : tables) {
        QSqlQuery rows(tpl.database());
        rows.setForwardOnly(true);
        rows.exec(QStringLiteral("SELECT * FROM %1").arg(DbConnection::quoted(t)));
        while (rows.next()) {
            QVariantList values;
            QStringList marks;
            // One positional ? per column copies each template row as it stands.
            for (int i = 0; i < rows.record().count(); ++i) {
                values << rows.value(i);
                marks << QStringLiteral("?");
            }
            db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(DbConnection::quoted(t), marks.join(QLatin1Char(','))),
                    values);
        }
    }
}

void OpenLayoutTemplate(DbConnection& db)
{
    if (TemplateFileUsable()) {
        db.openFile(LayoutTemplatePath());
        return;
    }
    db.createFile(QStringLiteral(":memory:"));
    for (const QString& s : LayoutSchemaStatements())
        db.exec(s);
}

} // namespace ff
