#pragma once
// The open record set of a data control: the selected rows of one table,
// held in memory with a cursor (a static, client-side cursor). Field values
// are edited on the current record and reach the file on Update; AddNew
// starts a new record. Moving away from an edited record updates it first,
// as the old record sets did.

#include "databook/column_info.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ff {

class DbConnection;

// A stored record as it is now: the engine's identity of its row and the
// values stored in it. Another program's save of the record changes it (on
// a server every write gives the row a new identity), so a save that
// remembers it can tell later whether the record is still the one it saw.
struct RecordVersion {
    QVariant rowId; // invalid: no record
    QVariantList values;
    bool isNull() const { return !rowId.isValid(); }
    friend bool operator==(const RecordVersion&, const RecordVersion&) = default;
};

class Recordset {
public:
    // Selects from `connection` (which must outlive the record set). Table
    // and fields must be the schema's spelling.
    Recordset(DbConnection& connection, const QString& table, QList<ColumnInfo> fields,
              QVariantList rowIds, QList<QVariantList> rows);

    const QString& table() const { return table_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const ColumnInfo& field(int index) const { return fields_.at(index); }
    const QList<ColumnInfo>& fields() const { return fields_; }
    // Index of a field by name without regard to case (and surrounding
    // blanks); -1 when there is none.
    int fieldIndex(const QString& name) const;
    // As fieldIndex, but throws AppError 3265 when there is none.
    int requireField(const QString& name) const;

    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int AbsolutePosition() const { return position_; }
    bool eof() const { return !adding_ && position_ >= RecordCount(); }
    bool bof() const { return !adding_ && (position_ < 0 || RecordCount() == 0); }
    bool hasCurrent() const { return adding_ || (position_ >= 0 && position_ < RecordCount()); }

    // The current record as stored (edits not updated yet are not in it);
    // throws 3021 without a current record, null while a new one is added.
    RecordVersion version() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Value of a field of the current record (null QVariant for Null);
    // throws 3265 for an unknown field and 3021 without a current record.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // Sets a field of the current record (converted for the column; see
    // ToStorage for what is refused).
    void setValue(const QString& name, const QVariant& value);
    void setValue(int index, const QVariant& value);

    // Positions on the first record from the current one forward (from the
    // first with fromFirst) whose field equals the value (text without
    // case); at the end when none matches. Returns whether one was found.
    bool Find(const QString& field, const QVariant& value, bool fromFirst = true);

    void AddNew();
    void Update();
    void CancelUpdate();
    bool editing() const { return adding_ || !dirty_.isEmpty(); }
    void Delete();

private:
    void requireCurrent() const;
    void updateIfEditing();

    DbConnection* connection_;
    QString table_;
    QList<ColumnInfo> fields_;
    QVariantList rowIds_;      // the engine's row identities (DbConnection::rowIdColumn)
    QList<QVariantList> rows_; // stored values
    int position_ = 0;
    bool adding_ = false;
    QVariantList edit_;        // stored values of the record being edited
    QList<int> dirty_;
};

} // namespace ff
