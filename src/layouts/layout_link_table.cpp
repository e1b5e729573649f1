/*
 * LayoutLinkTable wraps one DbConnection to the link file. The constructor creates or opens the
 * file and, with create, runs the bundled schema script one statement at a time. Lookups then
 * search by the trimmed, upper-cased site key through Run, which prepares the query, binds each
 * value in order, executes it and raises an AppError on any failure.
 */
#include "layouts/layout_link_table.h"

#include "common/app_error.h"
#include "databook/db_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

// Q_INIT_RESOURCE has to be used outside any namespace, so this helper stands before namespace ff.
static void InitLayoutsResources() { Q_INIT_RESOURCE(layouts_data); }

namespace ff {

namespace {

QSqlQuery Run(const DbConnection& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        RaiseError(dberr::EngineFailure, q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        RaiseError(dberr::EngineFailure, q.lastError().text());
    return q;
}

QString Key(const QString& siteKey) { return siteKey.trimmed().toUpper(); }

// The schema's statements, comment lines dropped.
QStringList SchemaStatements()
{
    InitLayoutsResources();
    QFile schema(QStringLiteral(":/layouts/layoutlink.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        RaiseError(err::ObjectNotSet, QStringLiteral("The link database's schema is missing from the program."));
    QStringList out;
    // Every ';' ends a statement, and every '--' cuts its line, so the script must hold neither
    // inside a statement's own text.
    for (const QString& statement : QString::fromUtf8(schema.readAll()).split(QLatin1Char(';'))) {
        QStringList lines;
        for (const QString& line : statement.split(QLatin1Char('\n'))) {
            const qsizetype comment = line.indexOf(QStringLiteral("--"));
            lines << (comment < 0 ? line : line.left(comment));
        }
        const QString text = lines.join(QLatin1Char('\n')).trimmed();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

} // namespace

LayoutLinkTable::LayoutLinkTable(const QString& path, bool create) : path_(path)
{
    const QFileInfo file(path);
    // A path is fresh when it is missing or is a zero-byte file. Any other path, even one that is
    // not a regular file, goes to openFile.
    const bool fresh = !file.exists() || (file.isFile() && file.size() == 0);
    if (fresh && !create)
        return;
    if (fresh) {
        QFile::remove(path); // an empty file left by an earlier failed start
        db_.createFile(path);
    } else {
        db_.openFile(path);
    }
    // The schema runs only with create, on a new file and an existing one alike, so an existing
    // file has all its statements run again.
    if (create) {
        for (const QString& statement : SchemaStatements())
            db_.exec(statement);
    }
    open_ = true;
}

LayoutLinkTable::~LayoutLinkTable() = default;

int LayoutLinkTable::count(const QString& siteKey) const
{
    auto q = Run(db_, QStringLiteral("SELECT COUNT(*) FROM LayoutLink WHERE WebSite = ?"), {Key(siteKey)});
    // COUNT(*) always yields one row; the 0 covers only a query that returns none.
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<LayoutLinkTable::Record> LayoutLinkTable::first(const QString& siteKey) const
{
    auto q = Run(db_,
                 QStringLiteral("SELECT rowid, LAYOUTlinkS, PageBreak FROM LayoutLink "
                                "WHERE WebSite = ? ORDER BY rowid LIMIT 1"),
                 {Key(siteKey)});
    if (!q.next())
        return std::nullopt;
    // With several records for a key, the one with the lowest rowid is taken.
    return Record{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
}

void LayoutLinkTable::setLayoutLinks(qint64 rowId, const QString& links)
{
    db_.exec(QStringLiteral("UPDATE LayoutLink SET LAYOUTlinkS = ? WHERE rowid = ?"), {links, rowId});
}

// The key is stored trimmed but not upper-cased, while count and first search for the upper-cased
// key, so the caller must pass the key already in upper case.
void LayoutLinkTable::add(const QString& siteKey, const QString& links)
{
    // The key is cut to the field's 255 characters, as the old setter did.
    db_.exec(QStringLiteral("INSERT INTO LayoutLink (WebSite, LAYOUTlinkS) VALUES (?, ?)"),
             {siteKey.trimmed().left(255), links});
}

} // namespace ff
