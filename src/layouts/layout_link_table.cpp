#include "layouts/layout_link_table.h"

#include "common/app_error.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

static void InitLayoutsResources() { Q_INIT_RESOURCE(layouts_data); }

namespace ff {

namespace {

QAtomicInt gConnectionSerial;

[[noreturn]] void RaiseSql(const QSqlError& e)
{
    // 3059: reported by the database engine.
    RaiseError(3059, e.text());
}

QSqlQuery Run(const QString& connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.prepare(sql))
        RaiseSql(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        RaiseSql(q.lastError());
    return q;
}

QString Key(const QString& siteKey) { return siteKey.trimmed().toUpper(); }

} // namespace

LayoutLinkTable::LayoutLinkTable(const QString& path, bool create) : path_(path)
{
    connection_ = QStringLiteral("layoutlink-%1").arg(gConnectionSerial.fetchAndAddRelaxed(1));
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    if (!create && !QFile::exists(path))
        return;
    if (!db.open())
        return;
    if (create) {
        InitLayoutsResources();
        QFile schema(QStringLiteral(":/layouts/layoutlink.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            return;
        const auto statements = QString::fromUtf8(schema.readAll()).split(QLatin1Char(';'));
        for (QString statement : statements) {
            // Drop the comment lines; what is left is one statement.
            QStringList lines;
            for (const QString& line : statement.split(QLatin1Char('\n'))) {
                const qsizetype comment = line.indexOf(QStringLiteral("--"));
                lines << (comment < 0 ? line : line.left(comment));
            }
            statement = lines.join(QLatin1Char('\n')).trimmed();
            if (statement.isEmpty())
                continue;
            QSqlQuery q(db);
            if (!q.exec(statement))
                return;
        }
    }
    open_ = true;
}

LayoutLinkTable::~LayoutLinkTable()
{
    {
        auto db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

int LayoutLinkTable::count(const QString& siteKey) const
{
    auto q = Run(connection_, QStringLiteral("SELECT COUNT(*) FROM LayoutLink WHERE WebSite = ?"),
                 {Key(siteKey)});
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<LayoutLinkTable::Record> LayoutLinkTable::first(const QString& siteKey) const
{
    auto q = Run(connection_,
                 QStringLiteral("SELECT rowid, LAYOUTlinkS, PageBreak FROM LayoutLink "
                                "WHERE WebSite = ? ORDER BY rowid LIMIT 1"),
                 {Key(siteKey)});
    if (!q.next())
        return std::nullopt;
    return Record{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
}

void LayoutLinkTable::setLayoutLinks(qint64 rowId, const QString& links)
{
    Run(connection_, QStringLiteral("UPDATE LayoutLink SET LAYOUTlinkS = ? WHERE rowid = ?"),
        {links, rowId});
}

void LayoutLinkTable::add(const QString& siteKey, const QString& links)
{
    // The key is cut to the field's 255 characters, as the old setter did.
    Run(connection_, QStringLiteral("INSERT INTO LayoutLink (WebSite, LAYOUTlinkS) VALUES (?, ?)"),
        {siteKey.trimmed().left(255), links});
}

} // namespace ff
