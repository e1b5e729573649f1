/*
 * Chooses which index a range search walks on a Databook file. Each range term's column is matched
 * to an index that leads with it, then the rows each such index's range holds are counted. The
 * index with the fewest wins.
 */
#include "databook/search_index_choice.h"

#include "databook/db_connection.h"

#include <limits>

namespace ff {

namespace {

// A plain (not partial) index whose first column is `column`; "" for none.
QString IndexLeadingWith(DbConnection& db, const QString& table, const QString& column)
{
    // Only the first column counts (seqno 0), partial indexes are left out, and where several
    // indexes lead with the column, the alphabetically first name is taken. No row gives an
    // invalid value, which becomes "".
    return db
        .scalar(QStringLiteral("SELECT il.name FROM pragma_index_list(?) AS il, pragma_index_info(il.name) AS ii "
                               "WHERE il.partial = 0 AND ii.seqno = 0 AND ii.name = ? COLLATE NOCASE "
                               "ORDER BY il.name LIMIT 1"),
                {table, column})
        .toString();
}

} // namespace

QString NarrowestRangeIndex(DbConnection& db, const QString& table, const QList<RangeTerm>& terms)
{
    if (db.dialect() != SqlDialect::Sqlite || terms.size() < 2)
        return {};
    QList<std::pair<QString, const RangeTerm*>> indexed;
    for (const RangeTerm& term : terms) {
        const QString index = IndexLeadingWith(db, table, term.column);
        if (!index.isEmpty())
            indexed.append({index, &term});
    }
    if (indexed.size() < 2)
        return {};
    QString best;
    qint64 fewest = std::numeric_limits<qint64>::max();
    for (const auto& [index, term] : indexed) {
        QVariantList values = term->values;
        // The count's LIMIT is bound after the term's own values: -1 (no limit) for the first
        // count, then the fewest so far. Example: the first index counts 500, the second is
        // limited to 500 and counts 120, and a third, limited to 120, stops at 120.
        values << (fewest == std::numeric_limits<qint64>::max() ? QVariant(-1) : QVariant(fewest));
        const qint64 n = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 INDEXED BY %2 WHERE %3 LIMIT ?)")
                                       .arg(DbConnection::quoted(table), DbConnection::quoted(index), term->condition),
                                   values)
                             .toLongLong();
        // Only a strictly smaller count replaces the best, so a tie keeps the earlier index (in
        // the example, the second).
        if (n < fewest) {
            fewest = n;
            best = index;
        }
    }
    return best;
}

} // namespace ff
