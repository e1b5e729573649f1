#pragma once
// The link table as the settings form's "Layout Links" page shows it: every
// record of LayoutLink.mdb (or only one site's after a Delete Layout), a
// current record, and the writes the page makes to it. Each write saves the
// record at once. Values reach SQL only as bound parameters and field names
// only from the file's schema, so a site key holding "'" is a key like any
// other.
//
// The table has no key of its own; records are told apart by their row id,
// which the list carries in a column the grid hides.

#include "databook/db_connection.h"

#include <QSqlQueryModel>
#include <QString>
#include <QStringList>
#include <memory>

namespace ff {

// What an add-or-update of a site's link gives. The site's log-in name and
// password are not among them: the link table never holds them.
struct LayoutLinkFields {
    QString webSite;
    QString layoutLink;
    bool containsFrames = false;
    QString userNameField;
    QString passwordField;
};

class LayoutLinkPage {
public:
    LayoutLinkPage();
    ~LayoutLinkPage();
    LayoutLinkPage(const LayoutLinkPage&) = delete;
    LayoutLinkPage& operator=(const LayoutLinkPage&) = delete;

    // Opens the link file and lists every record. A missing file or one
    // without the table LayoutLink gives false and an empty list (the page
    // stays empty; no message). Throws AppError for a file that is not a
    // database.
    bool Connect(const QString& file);
    bool isConnected() const { return connected_; }

    // The records as the grid lists them; column 0 is the row id.
    QSqlQueryModel* model() const { return model_.get(); }
    int recordCount() const;
    // The current record's row in the list; -1 when there is none.
    int current() const { return current_; }
    void setCurrent(int row);
    bool hasCurrent() const { return current_ >= 0 && current_ < recordCount(); }
    // The column of a field (matched without case); -1 when the table
    // lacks it.
    int column(const QString& field) const;

    // The current record's fields ("" / false when there is none).
    QString webSite() const; // trimmed
    QString layoutLinks() const;
    // The text at which a page of the site is split into record pages.
    QString pageBreak() const;
    bool flag(const QString& field) const;

    // Writes one yes/no field of the current record; nothing without one.
    void setFlag(const QString& field, bool on);
    // The current record's layout files, each line ended by CR LF.
    void setLayoutLinks(const QStringList& layouts);
    // The current record's page-break text, stored as typed (the page road
    // compares it without case).
    void setPageBreak(const QString& text);
    // Deletes the current record; the next one (else the last) becomes current.
    void deleteCurrent();
    // Lists only the records of one site (compared without case) until
    // the next Connect.
    void showOnlySite(const QString& site);
    // Adds the site's record, or updates its first record when it has one,
    // then lists that site alone. Key and layout are stored trimmed and
    // upper-cased, the field names trimmed.
    void SaveLayoutLinkFields(const LayoutLinkFields& fields);

private:
    void select();
    QString resolvedField(const QString& field) const;
    qint64 currentRowId() const;
    QVariant value(const QString& field) const;

    DbConnection db_;
    std::unique_ptr<QSqlQueryModel> model_;
    bool connected_ = false;
    QString table_;
    QString onlySite_; // null: every record
    int current_ = -1;
};

} // namespace ff
