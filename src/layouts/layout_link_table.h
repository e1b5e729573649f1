#pragma once
// The link database LayoutLink.mdb (an SQLite file): one record per site
// key with the site's layout files and page-break text. Every value goes in
// as a bound parameter.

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

    // Opens the file; `create` makes the table when the file lacks it.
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
    QString connection_;
    QString path_;
    bool open_ = false;
};

} // namespace ff
