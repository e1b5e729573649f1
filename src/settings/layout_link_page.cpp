/*
 * Gives a record-at-a-time view of the LayoutLink table in a database file, with an optional
 * filter to one web site. Connect opens the file and finds the table by name in any case. select
 * reruns the query into a fully fetched QSqlQueryModel and restores the current record by rowid.
 * Each write runs one SQL statement and then calls select, so the model matches the file after
 * every change. current_ is a model row, or -1 when there is none. Reads then return an empty
 * value, and the writes keyed by the current record do nothing.
 */
#include "settings/layout_link_page.h"

#include "common/app_error.h"
#include "common/files.h"
#include "common/path_case.h"
#include "common/text_utils.h"
#include "databook/db_errors.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ff {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

LayoutLinkPage::LayoutLinkPage() : model_(std::make_unique<QSqlQueryModel>()) {}

LayoutLinkPage::~LayoutLinkPage()
{
    // The model's query uses db_'s connection, so the model is cleared here while db_ is still
    // open; members are destroyed only after this body runs.
    model_->clear(); // before the connection goes
}

bool LayoutLinkPage::Connect(const QString& file)
{
    // All earlier state is dropped first, so a failed Connect leaves the page disconnected, with
    // no filter and no current record.
    model_->clear();
    db_.close();
    connected_ = false;
    onlySite_ = QString();
    current_ = -1;
    const QString path = FindPathNoCase(file);
    if (!Fileexists(path))
        return false;
    db_.openFile(path);
    table_.clear();
    // Names are compared without case. If several tables match, the last one listed is used.
    for (const QString& table : db_.tables()) {
        if (table.compare(QLatin1String("LayoutLink"), Qt::CaseInsensitive) == 0)
            table_ = table;
    }
    if (table_.isEmpty())
        return false;
    connected_ = true;
    select();
    // The first record becomes current, or none when the table is empty.
    setCurrent(0);
    return true;
}

QString LayoutLinkPage::resolvedField(const QString& field) const
{
    for (const ColumnInfo& c : db_.columns(table_)) {
        if (c.name.compare(field, Qt::CaseInsensitive) == 0)
            return c.name;
    }
    // A field the table lacks raises ItemNotFound. Writes against a misnamed column therefore stop
    // before any SQL runs.
    RaiseError(err::ItemNotFound);
}

void LayoutLinkPage::select()
{
    // Read before the model is replaced, because currentRowId reads from the old model.
    const qint64 keep = currentRowId();
    // rowid is column 0, so records can be found again and updated by it. column() starts at 1 to
    // skip it.
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + DbConnection::quoted(table_);
    // A null onlySite_ means no filter. showOnlySite stores "" for a null site, so filtering on ""
    // still adds the WHERE.
    if (!onlySite_.isNull()) {
        sql += QStringLiteral(" WHERE ") + DbConnection::quoted(resolvedField(QStringLiteral("WebSite")))
             + QStringLiteral(" = ? COLLATE NOCASE");
    }
    QSqlQuery q(db_.database());
    if (!q.prepare(sql))
        RaiseError(dberr::EngineFailure, q.lastError().text());
    if (!onlySite_.isNull())
        q.addBindValue(onlySite_);
    if (!q.exec())
        RaiseError(dberr::EngineFailure, q.lastError().text());
    model_->setQuery(std::move(q));
    // Every row is fetched so that recordCount is the full count, not just the first batch.
    while (model_->canFetchMore())
        model_->fetchMore();
    // The record that was current stays current where it is still listed.
    current_ = -1;
    // A keep of 0 means there was no current record; the search is skipped and none becomes
    // current.
    for (int row = 0; keep != 0 && row < recordCount(); ++row) {
        if (model_->record(row).value(0).toLongLong() == keep)
            current_ = row;
    }
}

// Reports 0 whenever the page is not connected, whatever the model holds.
int LayoutLinkPage::recordCount() const { return connected_ ? model_->rowCount() : 0; }

void LayoutLinkPage::setCurrent(int row)
{
    // Any out-of-range row, such as 0 on an empty table, leaves no current record.
    current_ = (row >= 0 && row < recordCount()) ? row : -1;
}

int LayoutLinkPage::column(const QString& field) const
{
    // The model's empty record() still carries the column names when there are no rows.
    const QSqlRecord record = model_->record();
    for (int i = 1; i < record.count(); ++i) {
        if (record.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qint64 LayoutLinkPage::currentRowId() const
{
    return hasCurrent() ? model_->record(current_).value(0).toLongLong() : 0;
}

QVariant LayoutLinkPage::value(const QString& field) const
{
    const int col = column(field);
    if (!hasCurrent() || col < 0)
        return {};
    return model_->record(current_).value(col);
}

QString LayoutLinkPage::webSite() const { return TrimBlanks(value(QStringLiteral("WebSite")).toString()); }

QString LayoutLinkPage::layoutLinks() const { return value(QStringLiteral("LAYOUTlinkS")).toString(); }

QString LayoutLinkPage::pageBreak() const { return value(QStringLiteral("PageBreak")).toString(); }

// A missing field or no current record gives a null QVariant, whose toInt() is 0, so the flag
// reads false.
bool LayoutLinkPage::flag(const QString& field) const { return value(field).toInt() != 0; }

void LayoutLinkPage::setFlag(const QString& field, bool on)
{
    if (!hasCurrent())
        return;
    db_.exec(QStringLiteral("UPDATE ") + DbConnection::quoted(table_) + QStringLiteral(" SET ")
                 + DbConnection::quoted(resolvedField(field)) + QStringLiteral(" = ? WHERE rowid = ?"),
             {on ? 1 : 0, currentRowId()});
    select();
}

void LayoutLinkPage::setLayoutLinks(const QStringList& layouts)
{
    if (!hasCurrent())
        return;
    QString memo;
    // Every layout ends with CR LF, the last one included; an empty list stores an empty memo.
    for (const QString& layout : layouts)
        memo += layout + kCrLf;
    db_.exec(QStringLiteral("UPDATE ") + DbConnection::quoted(table_) + QStringLiteral(" SET ")
                 + DbConnection::quoted(resolvedField(QStringLiteral("LAYOUTlinkS")))
                 + QStringLiteral(" = ? WHERE rowid = ?"),
             {memo, currentRowId()});
    select();
}

void LayoutLinkPage::setPageBreak(const QString& text)
{
    if (!hasCurrent())
        return;
    db_.exec(QStringLiteral("UPDATE ") + DbConnection::quoted(table_) + QStringLiteral(" SET ")
                 + DbConnection::quoted(resolvedField(QStringLiteral("PageBreak"))) + QStringLiteral(" = ? WHERE rowid = ?"),
             {text, currentRowId()});
    select();
}

void LayoutLinkPage::deleteCurrent()
{
    if (!hasCurrent())
        return;
    // After select, the deleted rowid is gone and current_ is -1, so the saved row picks the
    // record now in its place or the new last one. Deleting row 4 of rows 0 to 4 makes row 3
    // current. An emptied table gives -1.
    const int row = current_;
    db_.exec(QStringLiteral("DELETE FROM ") + DbConnection::quoted(table_)
                 + QStringLiteral(" WHERE rowid = ?"),
             {currentRowId()});
    select();
    setCurrent(std::min(row, recordCount() - 1));
}

void LayoutLinkPage::showOnlySite(const QString& site)
{
    if (!connected_)
        return;
    onlySite_ = site.isNull() ? QStringLiteral("") : site;
    select();
    // When the filter drops the current record, the first matching record becomes current.
    if (!hasCurrent())
        setCurrent(0);
}

void LayoutLinkPage::SaveLayoutLinkFields(const LayoutLinkFields& fields)
{
    if (!connected_)
        return;
    // The trimmed site is matched without case. The first matching row by rowid is updated;
    // without one, a new row is inserted.
    const QString key = UTrim(fields.webSite);
    const QString table = DbConnection::quoted(table_);
    auto field = [&](const char* name) { return DbConnection::quoted(resolvedField(QLatin1String(name))); };
    // The values follow the order of columns[] below.
    const QVariantList values = {key, UTrim(fields.layoutLink), fields.containsFrames ? 1 : 0,
                                 TrimBlanks(fields.userNameField), TrimBlanks(fields.passwordField)};
    const QVariant existing = db_.scalar(QStringLiteral("SELECT rowid FROM ") + table + QStringLiteral(" WHERE ")
                                             + field("WebSite") + QStringLiteral(" = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                                         {key});
    const QString columns[] = {field("WebSite"), field("LayoutLink"), field("ContainsFrames"),
                               field("UserNameField"), field("PasswordField")};
    if (existing.isNull()) {
        db_.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                     .arg(table, columns[0], columns[1], columns[2], columns[3], columns[4]),
                 values);
    } else {
        db_.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ? WHERE rowid = ?")
                     .arg(table, columns[0], columns[1], columns[2], columns[3], columns[4]),
                 values + QVariantList{existing});
    }
    // The view then shows only the saved site, so the saved record is listed.
    showOnlySite(key);
}

} // namespace ff
