/*
 * Holds a save's grid rows as field–value pairs, read back trimmed, with "" for rows out of range.
 */
#include "databook/databook_host.h"

namespace ff {

void FieldValueRows::set(const QString& field, const QString& value)
{
    for (auto& row : rows_) {
        // Trimmed, caseless match: "Comps " finds COMPS; only the first such row changes.
        if (row.first.trimmed().compare(field.trimmed(), Qt::CaseInsensitive) == 0) {
            row.second = value;
            return;
        }
    }
    append(field, value);
}

QString FieldValueRows::fieldName(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[row].first.trimmed() : QString();
}

QString FieldValueRows::valueToSave(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[row].second.trimmed() : QString();
}

} // namespace ff
