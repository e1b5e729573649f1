#pragma once
// The program's data control: a connection text naming a database file, a
// record source, and the record set that Refresh opens. The connection is a
// named connection of its own, opened on the first Refresh (or again when
// the connection text changes) and closed with Close or the control.
//
// Connection texts keep the old "Provider=...;Data Source=<path>;..." form
// so stored settings keep working; only the data source is used: a file
// that must be an SQLite database (checked before it is opened), or a
// server Databook as "postgresql://user@host:port/database".

#include "databook/db_connection.h"
#include "databook/db_errors.h"
#include "databook/record_source.h"
#include "databook/recordset.h"

#include <QString>
#include <memory>

namespace ff {

class DataControl {
public:
    DataControl() = default;
    ~DataControl();
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    const QString& connectionString() const { return connectionString_; }
    void setConnectionString(const QString& text);
    // The connection's mode; kAdModeRead opens the file only for reading.
    int Mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    static constexpr int kAdModeRead = 1;
    // 0 unknown, 1 command text: kept for callers that set it; every record
    // source is a selection from one table either way.
    int CommandType() const { return commandType_; }
    void setCommandType(int type) { commandType_ = type; }
    const RecordSource& recordSource() const { return recordSource_; }
    void setRecordSource(const RecordSource& source) { recordSource_ = source; }

    // Opens the connection when needed and selects the record source anew;
    // the record set is positioned on its first record. Throws AppError (the
    // file's own message for a missing or foreign file, 3078 for an unknown
    // table, 3265 for an unknown field).
    void Refresh();
    // Closes the record set and the connection.
    void Close();

    bool hasRecordset() const { return recordset_ != nullptr; }
    // Throws AppError 91 when no record set is open.
    Recordset& recordset();
    const Recordset& recordset() const;

    // The open connection (opened from the connection text when closed).
    DbConnection& connection();
    // Works on a connection the caller owns and keeps open (several controls
    // writing one file in one transaction); nullptr goes back to the
    // control's own connection.
    void attach(DbConnection* external);
    // The file path named by the connection text, case kept.
    QString dataSource() const;

private:
    QString connectionString_;
    int mode_ = 0;
    int commandType_ = 0;
    RecordSource recordSource_;
    QString openPath_;
    DbConnection connection_;
    DbConnection* external_ = nullptr;
    std::unique_ptr<Recordset> recordset_;
};

// The value of "Data Source=" in a connection text, case and blanks inside
// kept (the whole text when it holds no data source item).
QString DataSourceOfConnection(const QString& connectionText);

} // namespace ff
