#pragma once
// Connecting data controls, selecting their records, finding records, and
// the table helpers (listing tables, testing and adding fields). Values are
// always bound; table and field names are looked up in the file's schema.

#include "databook/data_control.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ff {

// The connection text the working databases use for a file.
QString JetConnectionText(const QString& path);

// Points the control at folder + file (trimmed) and at every record of the
// table; does not refresh.
void Adoconnect(DataControl& dc, const QString& folder, const QString& file, const QString& table);
void AdoconnectTable(DataControl& dc, const QString& folder, const QString& file, const QString& table);
// Selects the field list ("*" or one field) of the table; a value that is
// not blank selects the records whose field (the key field) equals it,
// without regard to case. Refreshes the control.
void AdoSelectFields(DataControl& dc, const QString& table, const QString& fieldList, const QString& value);
void AdoSelectFieldsKey(DataControl& dc, const QString& table, const QString& fieldList,
                        const QString& keyField, const QString& value);
// The link-table records of a site key (upper-cased and trimmed).
void AdoSelectLayoutLink(DataControl& dc, const QString& site);
void AdoGotoTop(DataControl& dc);
// Positions on the first record whose field equals the value (text without
// case); false when none does or the record set cannot be searched.
bool AdoFindRec(DataControl& dc, const QString& field, const QString& value);

// Appends the names of the file's user tables to `list` (cleared first);
// a blank path or a missing file leaves the list as it was.
void ListTables(const QString& path, QStringList& list);
bool IsUserTable(const QString& table);
// Whether the record set has the field; the name is upper-cased and trimmed
// in the caller's text.
bool AdoFieldexists(DataControl& dc, QString& field);
bool AdoFieldexists2(DataControl& dc, const QString& field);
// Adds a column of the given type ("TEXT(50)", "LONG", "DOUBLE",
// "DATETIME", "BIT", "MEMO"...) to a table of the file. The names and type
// are upper-cased and trimmed in the caller's texts. A column that exists,
// an unknown table or type, or any error leaves the file unchanged, quietly.
void AdoAppendField(const QString& file, QString& table, QString& field, QString& type);
// A column type of the old schema texts ("TEXT(50)", "LONG", "DOUBLE",
// "DATE", "BIT", "MEMO"...) in the engine's words; empty for one it does
// not know.
QString ColumnTypeSql(const QString& type, SqlDialect dialect);
// The same on an open connection (inside the caller's transaction): true
// when the column was added, false for a column that exists or a name or
// type it does not know. Engine errors are raised.
bool AppendColumn(DbConnection& db, const QString& table, const QString& field, const QString& type);
// Adds a text field of the given size when the table lacks it.
void AdoDbAppendFieldProperties(const QString& file, const QString& table, const QString& field,
                                std::int16_t size);
// Makes the link table's WebSite field 255 characters long.
void WidenLayoutLinkWebsite(const QString& path);
// Gives a text column of a table a new defined size, rows kept.
void SetTextColumnSize(DbConnection& db, const QString& table, const QString& column, int size);

// The table named after FROM (upper-cased, in the caller's text too).
QString SqlTableName(QString& sql);
// The upper-cased data source of a connection text.
QString AdoGetDataSourceFromConnection(const QString& connectionText);

} // namespace ff
