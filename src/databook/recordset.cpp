/*
 * Recordset keeps one table's rows and their row ids in memory, with position_ as the current row,
 * and writes changes back through the DbConnection. Edits are staged: setValue copies the current
 * row into edit_ and records the changed field's index in dirty_. AddNew starts a blank edit_
 * instead. Update turns the staged fields into one INSERT or UPDATE, then puts the stored row and
 * its id into rows_ and rowIds_. Every move, Find and AddNew first calls Update on a pending edit,
 * so moving away saves rather than discards it.
 */
#include "databook/recordset.h"

#include "databook/db_connection.h"
#include "databook/db_errors.h"
#include "databook/sql_errors.h"
#include "databook/db_values.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ff {

namespace {

// Two nulls match, but a null never matches a value. When either side is a string, both are
// compared as ValueText text without case, so "smith" finds "Smith"; otherwise the QVariant values
// must be equal.
bool SameValue(const QVariant& stored, const QVariant& wanted)
{
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    if (stored.typeId() == QMetaType::QString || wanted.typeId() == QMetaType::QString)
        return ValueText(stored).compare(ValueText(wanted), Qt::CaseInsensitive) == 0;
    return stored == wanted;
}

} // namespace

Recordset::Recordset(DbConnection& connection, const QString& table, QList<ColumnInfo> fields,
                     QVariantList rowIds, QList<QVariantList> rows)
    : connection_(&connection), table_(table), fields_(std::move(fields)),
      rowIds_(std::move(rowIds)), rows_(std::move(rows))
{
}

// The name is trimmed and compared without case, the first match wins, and -1 means no such field.
int Recordset::fieldIndex(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < fieldCount(); ++i) {
        if (fields_[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Recordset::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw AppError(err::ItemNotFound,
                       QStringLiteral("Item cannot be found in the collection corresponding to "
                                      "the requested name or ordinal: %1").arg(name));
    return i;
}

void Recordset::requireCurrent() const
{
    if (!hasCurrent())
        throw AppError(err::NoCurrentRecord,
                       QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                      "deleted."));
}

RecordVersion Recordset::version() const
{
    requireCurrent();
    // A new record not yet written has no stored row, so it has an empty version.
    if (adding_)
        return {};
    return {rowIds_.at(position_), rows_.at(position_)};
}

void Recordset::updateIfEditing()
{
    if (editing())
        Update();
}

void Recordset::MoveFirst()
{
    updateIfEditing();
    position_ = 0;
}

void Recordset::MoveLast()
{
    updateIfEditing();
    // On an empty set this would be -1, so it is held at 0 instead.
    position_ = RecordCount() - 1;
    if (position_ < 0)
        position_ = 0;
}

void Recordset::MoveNext()
{
    updateIfEditing();
    // position_ may step one past the last row, and a further MoveNext throws.
    if (position_ >= RecordCount())
        throw AppError(err::NoCurrentRecord,
                       QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                      "deleted."));
    ++position_;
}

void Recordset::MovePrevious()
{
    updateIfEditing();
    // position_ may step back to -1, before the first row, and a further MovePrevious throws.
    if (position_ < 0)
        throw AppError(err::NoCurrentRecord,
                       QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                      "deleted."));
    --position_;
}

QVariant Recordset::value(int index) const
{
    requireCurrent();
    if (index < 0 || index >= fieldCount())
        throw AppError(err::ItemNotFound, QStringLiteral("Item cannot be found."));
    // Once any field is staged, edit_ holds a full copy of the row, so reads show the pending
    // values.
    if (adding_ || !dirty_.isEmpty())
        return edit_.value(index);
    return rows_[position_].value(index);
}

QVariant Recordset::value(const QString& name) const
{
    const int i = requireField(name);
    return value(i);
}

void Recordset::setValue(int index, const QVariant& value)
{
    requireCurrent();
    if (index < 0 || index >= fieldCount())
        throw AppError(err::ItemNotFound, QStringLiteral("Item cannot be found."));
    // The value is converted before edit_ is touched, so a refused value leaves the staged row as
    // it was.
    const QVariant stored = ToStorage(fields_[index], value); // refuses what the column cannot take
    if (!adding_ && dirty_.isEmpty())
        edit_ = rows_[position_];
    edit_[index] = FromStorage(fields_[index], stored);
    // Each index is listed once, in the order of its first change; Update writes the columns in
    // that order.
    if (!dirty_.contains(index))
        dirty_.append(index);
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    setValue(requireField(name), value);
}

bool Recordset::Find(const QString& field, const QVariant& value, bool fromFirst)
{
    const int f = requireField(field);
    updateIfEditing();
    // Without fromFirst the search includes the current row, so repeating the same Find stays on
    // the same match; a miss leaves the position past the last row.
    int start = fromFirst ? 0 : std::max(position_, 0);
    for (int r = start; r < RecordCount(); ++r) {
        if (SameValue(rows_[r].value(f), value)) {
            position_ = r;
            return true;
        }
    }
    position_ = RecordCount();
    return false;
}

void Recordset::AddNew()
{
    updateIfEditing();
    adding_ = true;
    // A new record starts with a null in every field, and only the fields set later are written.
    edit_ = QVariantList(fieldCount());
    dirty_.clear();
}

void Recordset::CancelUpdate()
{
    adding_ = false;
    dirty_.clear();
    edit_.clear();
}

void Recordset::Update()
{
    if (!editing())
        return;
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int i : dirty_) {
        names << DbConnection::quoted(fields_[i].name);
        marks << QStringLiteral("?");
        values << ToStorage(fields_[i], edit_[i]);
        // A looked-up text of a Databook file goes in with its fold.
        const QString fold = connection_->foldColumn(table_, fields_[i].name);
        // A field with a fold column writes its value twice: the dirty field NAME gives names
        // [NAME, fold], marks [?, nocase_fold(?)] and the same value bound for both.
        if (!fold.isEmpty()) {
            names << DbConnection::quoted(fold);
            marks << QStringLiteral("nocase_fold(?)");
            values << values.last();
        }
    }
    const QString table = DbConnection::quoted(table_);
    const bool server = connection_->dialect() == SqlDialect::Postgres;
    QStringList cols;
    for (const ColumnInfo& c : fields_)
        cols << DbConnection::quoted(c.name);
    // The server hands the new row identity (and, for a new record, the
    // stored values) back from the statement itself.
    const QString returning = server
        ? QStringLiteral(" RETURNING ctid") + (adding_ && !cols.isEmpty() ? QStringLiteral(", ") + cols.join(QStringLiteral(", ")) : QString())
        : QString();
    QString sql;
    if (adding_) {
        // A new record with no field set is inserted with the column defaults alone.
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (qsizetype i = 0; i < names.size(); ++i)
            sets << names[i] + QStringLiteral(" = ") + marks[i];
        // The row id is bound after all the SET values, for the match in rowIdMatch().
        values << rowIds_[position_];
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), connection_->rowIdMatch());
    }
    BoundStatement written = connection_->run(sql + returning, values);
    QSqlQuery& q = written.query();
    QVariantList row = edit_;
    QVariant rowId;
    if (server) {
        // No returned row means the UPDATE found no row with the held ctid.
        if (!q.next())
            throw AppError(dberr::EngineFailure,
                           QStringLiteral("The record could not be saved: another user changed or "
                                          "deleted it. Select it again and repeat the change."));
        rowId = q.value(0);
        if (adding_) {
            for (int i = 0; i < fieldCount(); ++i)
                row[i] = FromStorage(fields_[i], q.value(i + 1));
        }
    } else if (adding_) {
        rowId = q.lastInsertId().toLongLong();
        // The insert is finished before the read-back statement runs on the same connection.
        q.finish();
        // Read the new row back so column defaults show as stored.
        try {
            BoundStatement read = connection_->run(
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), table), {rowId});
            if (read.query().next()) {
                for (int i = 0; i < fieldCount(); ++i)
                    row[i] = FromStorage(fields_[i], read.query().value(i));
            }
        } catch (const AppError&) {
            // The row is stored; it shows as written.
        }
    }
    if (adding_) {
        rows_.append(row);
        rowIds_.append(rowId);
        position_ = RecordCount() - 1;
    } else {
        // An updated row keeps the values as staged rather than read back. On the server, the new
        // ctid the UPDATE returned replaces the old one, so the next write still finds the row.
        rows_[position_] = edit_;
        if (server)
            rowIds_[position_] = rowId;
    }
    adding_ = false;
    dirty_.clear();
    edit_.clear();
}

void Recordset::Delete()
{
    if (adding_) {
        // A record being added exists only in edit_, so deleting it just drops the staging.
        CancelUpdate();
        return;
    }
    requireCurrent();
    connection_->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(DbConnection::quoted(table_),
                                                                  connection_->rowIdMatch()),
                      {rowIds_[position_]});
    // The position stays at the same index, which now holds the next row, or points past the end
    // if the last row was deleted.
    rows_.removeAt(position_);
    rowIds_.removeAt(position_);
    dirty_.clear();
    edit_.clear();
}

} // namespace ff
