/*
 * Keeps a data control's connection and its current record set. The connection string names the
 * file, connection() opens or reuses the connection for it, and Refresh reads the record source's
 * rows into a new Recordset. A change of file, an attach or a Close drops the record set along
 * with the connection, since the record set is built on that connection. recordset() throws until
 * a Refresh has succeeded.
 */
#include "databook/data_control.h"

#include "databook/db_errors.h"
#include "databook/sql_errors.h"
#include "databook/db_values.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ff {

QString DataSourceOfConnection(const QString& connectionText)
{
    // "Data Source= books.db ;Mode=1" gives "books.db"; a text without the key is taken whole as
    // the path.
    const QString key = QStringLiteral("DATA SOURCE=");
    const qsizetype at = connectionText.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return connectionText.trimmed();
    const qsizetype start = at + key.size();
    const qsizetype end = connectionText.indexOf(QLatin1Char(';'), start);
    return connectionText.mid(start, end < 0 ? -1 : end - start).trimmed();
}

DataControl::~DataControl()
{
    Close();
}

void DataControl::setConnectionString(const QString& text)
{
    // Setting the same text keeps the open connection and record set.
    if (text != connectionString_) {
        recordset_.reset();
        connection_.close();
        openPath_.clear();
    }
    connectionString_ = text;
}

QString DataControl::dataSource() const
{
    return DataSourceOfConnection(connectionString_);
}

void DataControl::attach(DbConnection* external)
{
    recordset_.reset();
    connection_.close();
    openPath_.clear();
    // Passing nullptr goes back to the control's own connection, which opens on its next use.
    external_ = external;
}

DbConnection& DataControl::connection()
{
    // An attached connection is handed out as it is, whatever the connection string says.
    if (external_)
        return *external_;
    const QString path = dataSource();
    // A connection lost with a transaction open is not quietly replaced:
    // the new one would hold none of that transaction's work, and its owner
    // would take "no transaction open" for "committed". The owner ends the
    // transaction (its commit says the connection was lost); then the
    // connection is opened anew.
    const bool open = connection_.isOpen();
    if (!open && connection_.transactionDepth() > 0 && openPath_ == path)
        throw ConnectionLost(QStringLiteral("The connection to the Databook was lost."),
                             connection_.dialect() == SqlDialect::Postgres);
    if (!open || openPath_ != path) {
        recordset_.reset();
        connection_.close();
        openPath_.clear();
        // Read mode opens the file read-only. openPath_ is set only after the open returns, so a
        // failed open leaves it empty and the next call tries again.
        connection_.openDataSource(path, mode_ == kAdModeRead);
        openPath_ = path;
    }
    return connection_;
}

void DataControl::Close()
{
    recordset_.reset();
    connection_.close();
    openPath_.clear();
}

Recordset& DataControl::recordset()
{
    if (!recordset_)
        throw AppError(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *recordset_;
}

const Recordset& DataControl::recordset() const
{
    if (!recordset_)
        throw AppError(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *recordset_;
}

void DataControl::Refresh()
{
    // The old record set is dropped first, so a refresh that throws leaves no record set rather
    // than stale rows.
    recordset_.reset();
    DbConnection& db = connection();
    // A look-up of its own reads the file at the name (one inside a
    // transaction reads the file its transaction began on).
    db.useFileAtItsName();
    if (recordSource_.isEmpty())
        throw AppError(dberr::TableNotFound, QStringLiteral("No record source is set."));
    const QString table = db.resolveTable(recordSource_.table);
    const QList<ColumnInfo> all = db.columns(table);
    auto lookUp = [&](const QString& name) -> const ColumnInfo& {
        for (const ColumnInfo& c : all) {
            if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return c;
        }
        throw AppError(err::ItemNotFound,
                       QStringLiteral("No field named '%1' in %2.").arg(name.trimmed(), table));
    };

    QList<ColumnInfo> fields;
    // An empty field list or a lone "*" means every column, in table order.
    const bool every = recordSource_.fields.isEmpty()
        || (recordSource_.fields.size() == 1 && recordSource_.fields[0].trimmed() == u"*");
    if (every)
        fields = all;
    else
        for (const QString& f : recordSource_.fields)
            fields << lookUp(f);

    // The row id is column 0 of each result row, and field i is read from column i + 1.
    QStringList cols{db.rowIdColumn()};
    for (const ColumnInfo& c : fields)
        cols << DbConnection::quoted(c.name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")),
                                                          DbConnection::quoted(table));
    QVariantList values;
    for (qsizetype i = 0; i < recordSource_.where.size(); ++i) {
        const RecordCondition& cond = recordSource_.where[i];
        const ColumnInfo& c = lookUp(cond.field);
        const QVariant value =
            ToStorage(ColumnInfo{c.name, c.declaredType, c.type, c.isText() ? kMemoSize : c.definedSize}, cond.value);
        sql += i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        if (c.isText()) {
            sql += db.textEquals(table, c.name, value, values);
        } else {
            sql += DbConnection::quoted(c.name) + QStringLiteral(" = ?");
            values << value;
        }
    }
    if (!recordSource_.orderBy.isEmpty()) {
        QStringList order;
        for (const QString& f : recordSource_.orderBy) {
            const ColumnInfo& c = lookUp(f);
            const QString column = DbConnection::quoted(c.name);
            // With orderByNumber, a text column sorts by db.leadingNumber of the column rather
            // than by its text.
            order << (recordSource_.orderByNumber && c.isText() ? db.leadingNumber(column) : column);
        }
        order << db.rowIdColumn(); // ties keep the stored order
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    } else {
        // Without an order, the rows come in stored order.
        sql += QStringLiteral(" ORDER BY ") + db.rowIdColumn();
    }

    BoundStatement selected = db.run(sql, values);
    QSqlQuery& q = selected.query();
    QVariantList ids;
    QList<QVariantList> rows;
    while (q.next()) {
        ids << q.value(0);
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << FromStorage(fields[i], q.value(i + 1));
        rows << row;
    }
    // A page that cannot be read (a file cut short) ends the rows early:
    // that is an error, not the end of the table.
    if (q.lastError().isValid())
        RaiseSqlError(q.lastError(), q.driver());
    // The Recordset keeps the connection, table, fields, row ids and rows. It stands until the
    // next Refresh, a Close or a change of connection.
    recordset_ = std::make_unique<Recordset>(db, table, fields, ids, rows);
}

} // namespace ff
