#include "databook/databook_save.h"

#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/ado_fields.h"
#include "databook/data_control.h"
#include "databook/data_control_transaction.h"
#include "databook/databook_target.h"
#include "databook/databook_wait.h"
#include "databook/db_connection.h"
#include "databook/number_doubts.h"
#include "databook/sql_text.h"
#include "platform/dialogs/dialogs.h"


namespace ff {

namespace {

const QString kKeyField = QStringLiteral("CENTRALKEY");
const QString kIdField = QStringLiteral("COMPSID");

// Writes one grid row's value into the current record by field name.
void WriteRow(DataControl& dc, const QString& field, QString value, StoredKey stored = StoredKey::UpperCased)
{
    if (stored == StoredKey::UpperCased && UTrim(field) == kKeyField)
        value = UTrim(value);
    AdoSetFieldByName(dc, value, field);
}

int KeyRow(const DatabookGridRows& rows)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (UTrim(rows.fieldName(r)) == kKeyField)
            return r;
    }
    return 1; // the table's second field
}

void ShowNotSaved(const QString& what, const QString& why, const QString& after = kDatabookLeftAsItWas)
{
    CurrentDialogs().message(QStringLiteral("%1 could not be saved: %2  %3").arg(what, why, after));
}

// A value the page may mean as another number than the save reads
// ("184.500 €" read as 184.5), or a date field's text that is no date (stored
// as the date that stands for none), is stored as read only when the user
// says so; asked before the save holds anything. No keeps the grid as it is.
bool MayStoreMisreadNumbers(DataControl& dc, const DatabookGridRows& rows)
{
    QList<ColumnInfo> columns;
    try {
        const DbConnection& db = dc.connection();
        if (!db.isOpen())
            return true;
        columns = db.columns(db.resolveTable(QStringLiteral("Comps")));
    } catch (const AppError&) {
        return true; // the save itself says what stands in its way
    }
    const QList<DoubtfulNumber> misread = MisreadValuesOfRows(columns, rows);
    if (misread.isEmpty())
        return true;
    QStringList lines;
    for (const DoubtfulNumber& value : misread)
        lines << DoubtfulNumberLine(value);
    const Answer answer =
        CurrentDialogs().ask(QStringLiteral("These values may not be the %1 the page means:\n").arg(DoubtedKinds(misread))
                                 + lines.join(QLatin1Char('\n'))
                                 + QStringLiteral("\n\nStore them as read?  No saves nothing: change them in the "
                                                  "grid's last column, or give their fields a rule, and save "
                                                  "again.  (A rule reads a value as the page writes it, "
                                                  "whatever capitals show here.)"),
                             QString(), Buttons::YesNo, Answer::No);
    DatabookWait::answered();
    return answer == Answer::Yes;
}

} // namespace

bool IsBlankKey(const QString& key)
{
    return key.trimmed().isEmpty();
}

QString BuildFindAddress(QString& key)
{
    key = UTrim(key);
    return QStringLiteral("Address='") + SqlDoubleUp(key) + QLatin1Char('\'');
}

void SelectCompByKey(DataControl& dc, const QString& key)
{
    dc.setRecordSource(RecordSource::all(QStringLiteral("Comps")).filter(QStringLiteral("Centralkey"), UTrim(key)));
    dc.Refresh();
}

void SelectCompById(DataControl& dc, qint64 id)
{
    dc.setRecordSource(RecordSource::all(QStringLiteral("Comps")).filter(QStringLiteral("Compsid"), id));
    dc.Refresh();
}

void SaveGridToRecord(DataControl& dc, const DatabookGridRows& rows, const QString& key, StoredKey stored)
{
    for (int r = 0; r < rows.rowCount(); ++r)
        WriteRow(dc, rows.fieldName(r), rows.valueToSave(r), stored);
    // The record is found again by its key whatever the grid's key row held.
    if (stored == StoredKey::UpperCased) {
        QString upper = UTrim(key);
        AdoSetFieldByName(dc, upper, kKeyField);
    }
    dc.recordset().Update();
}

void HoldCompKey(DataControl& dc, const QString& key)
{
    dc.connection().holdKey(QStringLiteral("Comps"), UTrim(key));
}

bool TryHoldCompKey(DataControl& dc, const QString& key)
{
    return dc.connection().tryHoldKey(QStringLiteral("Comps"), UTrim(key));
}

void TellRecordNotSaved(const QString& key, const QString& why, const QString& after)
{
    ShowNotSaved(QStringLiteral("The record of ") + UTrim(key), why, after);
}

// The look-up of the key and the write of its record, as one step: the key
// is held first, so no other program adds a record of it in between. A
// record found when the caller may not overwrite it is left (Found), with
// the step ended and nothing held, for the caller to ask about it.
KeyedSave SaveUnderKey(DataControl& dc, const DatabookGridRows& rows, const QString& key, bool overwriteAllowed,
                       KeySelection selection, StoredKey stored, QString& why, RecordVersion* seen)
{
    bool found = false;
    // A try undone for another program's hold is run again from what the
    // caller was asked about.
    const RecordVersion asked = seen ? *seen : RecordVersion();
    why = RunInTransaction(dc, [&] {
        found = false;
        if (seen)
            *seen = asked;
        HoldCompKey(dc, key);
        if (selection == KeySelection::SelectFirst)
            SelectCompByKey(dc, key);
        Recordset& rs = dc.recordset();
        if (rs.RecordCount() == 1) {
            const RecordVersion now = rs.version();
            const bool another = seen && !seen->isNull() && *seen != now;
            if (seen)
                *seen = now;
            if (!overwriteAllowed || another) {
                found = true;
                return;
            }
        } else if (seen) {
            *seen = {};
        }
        if (rs.RecordCount() != 1)
            rs.AddNew();
        SaveGridToRecord(dc, rows, key, stored);
    }, /*forWriting=*/true);
    // The control is left on the key's records as stored. A selection the
    // caller made holds the saved record already; after a failure it is
    // stale.
    if (selection == KeySelection::SelectFirst || !why.isEmpty()) {
        try {
            SelectCompByKey(dc, key);
        } catch (const AppError&) {
            // The save's own report stands; the grid shows what it can.
        }
    }
    if (!why.isEmpty())
        return KeyedSave::Failed;
    return found ? KeyedSave::Found : KeyedSave::Saved;
}

KeyedSave OverwriteAsAnswered(DataControl& dc, const DatabookGridRows& rows, const QString& key,
                              KeySelection selection, StoredKey stored, QString& why, RecordVersion& asked,
                              const std::function<bool()>& askAgain)
{
    for (;;) {
        const KeyedSave saved = SaveUnderKey(dc, rows, key, true, selection, stored, why, &asked);
        if (saved != KeyedSave::Found || !askAgain())
            return saved;
        selection = KeySelection::SelectFirst; // nothing was held while the user was asked
    }
}

QString ChangedSinceAsked(const QString& key)
{
    return QStringLiteral("Another program saved or changed the record of %1 since you were asked.").arg(key);
}

bool SaveCompRecord(DataControl& dc, const DatabookGridRows& rows, const QString& key,
                    bool overwriteAllowed, KeySelection selection, StoredKey stored, const QString& afterFailure)
{
    ProcScope proc("SaveCompRecord");
    if (IsBlankKey(key)) {
        CurrentDialogs().message(QStringLiteral("No address was present.  Nothing to Save"));
        return false;
    }
    QString why;
    switch (SaveUnderKey(dc, rows, key, overwriteAllowed, selection, stored, why)) {
    case KeyedSave::Saved:
        return true;
    case KeyedSave::Found:
        CurrentDialogs().message(QStringLiteral("A record of %1 was added to the Databook meanwhile; it was "
                                                "not overwritten.  Save again to replace it.")
                                     .arg(UTrim(key)));
        return false;
    case KeyedSave::Failed:
        break;
    }
    TellRecordNotSaved(key, why, afterFailure);
    return false;
}

qint64 NewCompsId(DbConnection& db, const QString& table)
{
    const QString realTable = db.resolveTable(table);
    QString idColumn = kIdField;
    for (const ColumnInfo& c : db.columns(realTable)) {
        if (c.name.compare(kIdField, Qt::CaseInsensitive) == 0)
            idColumn = c.name;
    }
    if (db.dialect() == SqlDialect::Postgres)
        db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(DbConnection::quoted(realTable)));
    const QVariant max = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                                       .arg(DbConnection::quoted(idColumn), DbConnection::quoted(realTable)));
    return max.isNull() ? 1 : static_cast<qint64>(max.toDouble()) + 1;
}

void AddGridToRecord(DataControl& dc, const DatabookGridRows& rows, qint64 id)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString field = UTrim(rows.fieldName(r));
        if (field == kIdField || field == u"REPORTTYPE")
            continue;
        WriteRow(dc, rows.fieldName(r), rows.valueToSave(r));
    }
    // The id made for the record, never the grid's (another record's) id.
    AdoSetFieldDouble(dc, static_cast<double>(id), kIdField);
    AdoSetFieldLong(dc, 0, QStringLiteral("REPORTTYPE"));
    dc.recordset().Update();
}

qint64 AddCompRecord(DataControl& dc, const DatabookGridRows& rows)
{
    ProcScope proc("AddCompRecord");
    qint64 id = 0;
    // A writer from its start: it looks the last id up, then writes (and a
    // file of an older folding of keys is brought up to date first).
    const QString why = RunInTransaction(dc, [&] {
        id = NewCompsId(dc.connection(), QStringLiteral("Comps"));
        SelectCompById(dc, id);
        dc.recordset().AddNew();
        AddGridToRecord(dc, rows, id);
    }, /*forWriting=*/true);
    if (!why.isEmpty()) {
        ShowNotSaved(QStringLiteral("The new record"), why);
        return 0;
    }
    SelectCompById(dc, id);
    return id;
}

bool SaveDatabookGrid(DataControl& dc, const DatabookGridRows& rows)
{
    ProcScope proc("SaveDatabookGrid");
    // W waits once for another program that holds the Databook, however
    // many statements it keeps out; the time its questions wait for the
    // user is not counted.
    DatabookWait wait(dc.dataSource());
    if (gTargetVendor == kClickForms)
        return MayStoreMisreadNumbers(dc, rows) && AddCompRecord(dc, rows) != 0;
    const QString text = rows.valueToSave(KeyRow(rows));
    const QString key = UTrim(text);
    if (IsBlankKey(key)) {
        CurrentDialogs().message(QStringLiteral("No address was present.  Nothing to Save"));
        return false;
    }
    if (!MayStoreMisreadNumbers(dc, rows))
        return false;
    // A key not stored yet is stored in the step that looked it up; one
    // stored already (by this program or another, a moment ago) is
    // overwritten only after the question, asked with nothing held, and
    // only as it was when asked.
    QString why;
    RecordVersion asked;
    switch (SaveUnderKey(dc, rows, key, false, KeySelection::SelectFirst, StoredKey::UpperCased, why, &asked)) {
    case KeyedSave::Saved:
        return true;
    case KeyedSave::Failed:
        TellRecordNotSaved(key, why);
        return false;
    case KeyedSave::Found:
        break;
    }
    const QString question = QStringLiteral("Overwrite ") + text + QStringLiteral(",  Are you sure?");
    const Answer overwrite = CurrentDialogs().ask(question, QString(), Buttons::YesNo);
    DatabookWait::answered();
    if (overwrite != Answer::Yes)
        return false;
    // Asked again, the answer that keeps the other program's record is the
    // default.
    const auto askAgain = [&] {
        const Answer again = CurrentDialogs().ask(ChangedSinceAsked(text) + QStringLiteral("\n\n") + question,
                                                  QString(), Buttons::YesNo, Answer::No);
        DatabookWait::answered();
        return again == Answer::Yes;
    };
    switch (OverwriteAsAnswered(dc, rows, key, KeySelection::SelectFirst, StoredKey::UpperCased, why, asked, askAgain)) {
    case KeyedSave::Saved:
        return true;
    case KeyedSave::Found:
        return false;
    case KeyedSave::Failed:
        break;
    }
    TellRecordNotSaved(key, why);
    return false;
}

void LstFieldNames(DbConnection& db, const QString& table, QStringList& fields, QStringList& types)
{
    ProcScope proc("LstFieldNames");
    if (!db.isOpen())
        return;
    fields.clear();
    types.clear();
    try {
        for (const ColumnInfo& c : db.columns(db.resolveTable(table))) {
            fields << c.name;
            types << QString::number(c.type);
        }
    } catch (const AppError&) {
        // Keeps what was listed.
    }
}

} // namespace ff
