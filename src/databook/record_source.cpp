/*
 * Builds the readable statement of a RecordSource, with each condition shown as a "?" placeholder
 * rather than its value.
 */
#include "databook/record_source.h"

namespace ff {

QString RecordSource::text() const
{
    QString s = QStringLiteral("Select ")
        + (fields.isEmpty() ? QStringLiteral("*") : fields.join(QStringLiteral(", ")))
        + QStringLiteral(" from ") + table;
    for (qsizetype i = 0; i < where.size(); ++i)
        s += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + where[i].field
            + QStringLiteral("=?");
    if (!orderBy.isEmpty()) {
        QStringList order = orderBy;
        // Each order field is wrapped in val() so text sorts by its leading number: orderBy
        // {"ROW"} gives " ORDER BY val(ROW)".
        if (orderByNumber) {
            for (QString& f : order)
                f = QStringLiteral("val(%1)").arg(f);
        }
        s += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return s;
}

} // namespace ff
