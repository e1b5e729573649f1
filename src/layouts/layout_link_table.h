#pragma once
// The link database LayoutLink.mdb (an SQLite file): one record per site
// key with the site's layout files and page-break text. Every value goes in
// as a bound parameter. The file is opened through the data layer's
// connection, so a file that is not a database (a genuine Access file) is
// refused with a message naming it instead of being written over.

#include "databook/db_connection.h"

#include <QString>
#include <optional>

namespace ff {

class LayoutLinkTable {
public:
    struct Record {
        qint64 rowId = 0;
        QString layoutLinks; // LAYOUTlinkS
        QString pageBreak;
    };

    // Opens the file; `create` makes the file (when missing or empty) and
    // the table (when the file lacks it). Without `create` a missing file
    // leaves the table closed. Throws AppError for a file that is not a
    // database or cannot be made.
    explicit LayoutLinkTable(const QString& path, bool create = false);
    ~LayoutLinkTable();
    LayoutLinkTable(const LayoutLinkTable&) = delete;
    LayoutLinkTable& operator=(const LayoutLinkTable&) = delete;

    bool isOpen() const { return open_; }
    const QString& path() const { return path_; }

    // The number of records of the site and the first of them. Throw
    // AppError when the table cannot be read.
    int count(const QString& siteKey) const;
    std::optional<Record> first(const QString& siteKey) const;

    void setLayoutLinks(qint64 rowId, const QString& links);
    void add(const QString& siteKey, const QString& links);

private:
    DbConnection db_;
    QString path_;
    bool open_ = false;
};

} // namespace ff
