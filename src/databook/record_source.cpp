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
    if (!orderBy.isEmpty())
        s += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    return s;
}

} // namespace ff
