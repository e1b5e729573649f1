#pragma once
// What a data control selects: one table, its fields (all when empty), an
// optional set of "field = value" conditions (values bound, text compared
// without case) and an optional order. Names are looked up in the schema
// before any SQL is built.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ff {

struct RecordCondition {
    QString field;
    QVariant value;
};

struct RecordSource {
    QString table;
    QStringList fields;               // empty or {"*"}: every field
    QList<RecordCondition> where;     // joined with AND
    QStringList orderBy;              // field names, ascending
    // Order text fields by the number each text starts with (blanks before
    // it skipped; a text that starts with none counts as 0), so "9" comes
    // before "10": the field map stores row and cell numbers as text.
    bool orderByNumber = false;

    static RecordSource all(const QString& table) { return RecordSource{table, {}, {}, {}}; }
    RecordSource& filter(const QString& field, const QVariant& value)
    {
        where.append({field, value});
        return *this;
    }

    // A readable form for messages and logs: "Select * from T WHERE F=?".
    QString text() const;
    bool isEmpty() const { return table.trimmed().isEmpty(); }
};

} // namespace ff
