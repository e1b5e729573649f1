#pragma once
// One named connection to a database. Each instance registers its own
// connection name and removes it when closed, so many data controls and
// helpers can be open on the same or different files at once and close
// cleanly. Table and field names reach SQL only after they were looked up
// in the file's schema (in the schema's own spelling, quoted).

#include "databook/column_info.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ff {

class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens an existing SQLite file for reading and writing. The file is
    // checked first (CheckDatabaseFile) and never created.
    void openFile(const QString& path);
    // Creates a new, empty SQLite file (the path must not exist yet, or be
    // an empty file the caller just made); ":memory:" gives a database in
    // memory.
    void createFile(const QString& path);
    // Opens through another Qt driver (server databases); the password goes
    // to the driver only.
    void openDriver(const QString& driver, const QString& databaseName, const QString& host,
                    const QString& user, const QString& password,
                    const QString& connectOptions = {});
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    const QString& path() const { return path_; }

    // Schema, by name without regard to case.
    QStringList tables() const;                           // user tables, in schema order
    QString resolveTable(const QString& name) const;      // schema spelling; throws 3078
    QList<ColumnInfo> columns(const QString& table) const; // table must be resolved
    static QString quoted(const QString& identifier);     // "name" with quotes doubled

    // Runs a statement with bound values; throws AppError on failure.
    void exec(const QString& sql, const QVariantList& values = {});
    // A single value (first column of the first row), or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    void begin();
    void commit();
    void rollback();

private:
    void openWith(const QString& driver);
    void forgetSchema() const;
    void checkSchemaVersion() const;
    QString name_;
    QString path_;
    // The schema as last read; statements other than plain reads and row
    // changes drop it (a layout load asks for it a few thousand times).
    mutable std::optional<QStringList> tables_;
    mutable QHash<QString, QList<ColumnInfo>> columns_;
    mutable qint64 schemaVersion_ = -1; // another connection may change the schema
};

} // namespace ff
