#pragma once
// Saving the Databook grid's values as a record: into the maker's Databook
// by the record key CENTRALKEY (overwriting the one record of that key only
// after the user said so), or as a new record of ClickForms' table. A save
// writes the whole record in one transaction: it is saved whole or not at
// all. Values are bound; a key holding "'" or "*" is found again exactly.

#include "databook/databook_host.h"
#include "databook/recordset.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace ff {

class DataControl;
class DbConnection;

// True when the trimmed key is empty.
bool IsBlankKey(const QString& key);

// The old existence criterion of a key, for showing: "Address='<key>'" with
// "'" and "*" doubled; the key becomes its upper-cased, trimmed form.
QString BuildFindAddress(QString& key);

// Selects the records of COMPS whose CENTRALKEY equals the upper-cased,
// trimmed key (without case) and refreshes the control.
void SelectCompByKey(DataControl& dc, const QString& key);
// Selects the ClickForms record of an id.
void SelectCompById(DataControl& dc, qint64 id);

// How a save writes the key field CENTRALKEY. The Databook grid's save
// stores the key upper-cased and trimmed; the mass transfer stores the key
// rows as the layout's rules gave them (trimmed, like every text). Either
// way the record is found again by its key, which compares without case.
enum class StoredKey { UpperCased, AsTheRowsGiveIt };

// Writes every grid row into the control's current record by field name
// (converted by the field's type; blank and unknown field names are passed
// over; CENTRALKEY is the key, written as `stored` says) and updates the
// record. Runs inside the caller's transaction.
void SaveGridToRecord(DataControl& dc, const DatabookGridRows& rows, const QString& key,
                      StoredKey stored = StoredKey::UpperCased);

// Where the key's records come from for a save: the save selects them
// itself, or the caller selected them on the control in the transaction the
// save runs in (SelectCompByKey, nothing between: the mass transfer has just
// looked the key up), so they are not read again.
enum class KeySelection { SelectFirst, AlreadySelected };

// Holds the key against every other writer of the Databook's records until
// the caller's outermost transaction ends (DbConnection::holdKey): a look-up
// of the key made after it stays true until the caller has written.
void HoldCompKey(DataControl& dc, const QString& key);
// The same without waiting (DbConnection::tryHoldKey): false, with nothing
// taken, when another program holds the key now.
bool TryHoldCompKey(DataControl& dc, const QString& key);

// What follows "The record of <key> could not be saved: <why>" in the
// message of a save that failed: W's, and the mass transfer's, which stops.
inline const QString kDatabookLeftAsItWas = QStringLiteral("The Databook was left as it was.");
// Tells the user that the record of `key` could not be saved, why (in the
// program's words: DatabookHindrance) and what came of it (`after`).
void TellRecordNotSaved(const QString& key, const QString& why, const QString& after = kDatabookLeftAsItWas);

// Saves the grid as the record of the key: overwrites the one record of
// that key when overwriteAllowed, adds a record when there is none (or
// several). The key is held (HoldCompKey) before it is looked up, so the
// look-up and the write are one step no other program's save slips into. A
// blank key saves nothing ("No address was present.  Nothing to Save"). A
// failure, and a record of the key that appeared since the user was asked,
// leave the Databook as it was and are reported (a failure's report ends
// with `afterFailure`). True when saved.
// Inside a caller's transaction the record is saved whole or not at all and
// made durable by the caller's commit.
bool SaveCompRecord(DataControl& dc, const DatabookGridRows& rows, const QString& key,
                    bool overwriteAllowed, KeySelection selection = KeySelection::SelectFirst,
                    StoredKey stored = StoredKey::UpperCased, const QString& afterFailure = kDatabookLeftAsItWas);

// SaveCompRecord's look-up and write without its messages, for a caller
// that tells the user itself (the mass transfer, which may write a record
// again on a connection opened anew): Saved; Found, a record of the key
// there that may not be overwritten (left, with nothing held); Failed, with
// `why` in the program's words (DatabookHindrance).
// With `seen`, the user's leave to overwrite holds only for the record they
// were asked about: a `seen` not null on entry is that record, and another
// one found under the key (another program stored or changed it since) is
// left as Found. On return `seen` is the key's one record as the save found
// it (the one overwritten, or left), null where there was none or several.
enum class KeyedSave { Saved, Found, Failed };
KeyedSave SaveUnderKey(DataControl& dc, const DatabookGridRows& rows, const QString& key, bool overwriteAllowed,
                       KeySelection selection, StoredKey stored, QString& why, RecordVersion* seen = nullptr);

// Saves the rows as the record of the key where the user let the key's one
// record be overwritten as it was when they were asked (`asked`, its
// version then, not null): it is overwritten only while it is still that
// version. Another version found there (another program saved or changed the
// record since) is left with nothing held and `asked` set to it as it is
// now; `askAgain` then asks the user about it (also with nothing held):
// true overwrites it on the same terms, false leaves it (Found). A record
// removed meanwhile leaves nothing to overwrite: the rows are added as the
// key's record, as where there was none (Saved, `asked` null). Failed, with
// `why`, as SaveUnderKey. W, the mass transfer and the writing again of a
// lost batch overwrite through this alone.
KeyedSave OverwriteAsAnswered(DataControl& dc, const DatabookGridRows& rows, const QString& key,
                              KeySelection selection, StoredKey stored, QString& why, RecordVersion& asked,
                              const std::function<bool()>& askAgain);

// What a question asked again about a record says first: that the record
// is not the one the user was asked about.
QString ChangedSinceAsked(const QString& key);

// The id of a new ClickForms record: one above the highest stored COMPSID
// (1 for an empty table). Runs inside the caller's transaction, which on a
// server holds the table against another new record meanwhile.
qint64 NewCompsId(DbConnection& db, const QString& table);

// Adds a ClickForms record filled from the grid, with a new id (its COMPSID)
// and REPORTTYPE 0, in one transaction; leaves the control on that record.
// Returns the id, or 0 when nothing was saved (the user has been told).
qint64 AddCompRecord(DataControl& dc, const DatabookGridRows& rows);
// Writes the grid into the new record (COMPSID the id, REPORTTYPE 0).
void AddGridToRecord(DataControl& dc, const DatabookGridRows& rows, qint64 id);

// The Databook grid's save button: with the maker's Databook the key is the
// grid's CENTRALKEY value. A key not stored yet is stored in the step that
// looked it up; an existing record (also one another program stored while
// this save waited for it) is overwritten only after "Overwrite <key>,  Are
// you sure?" is answered Yes, asked with nothing held, and only while it is
// still the record asked about: one another program saved or changed while
// the question waited is asked about again (OverwriteAsAnswered). With
// ClickForms a new record is added. Before either, number fields whose
// values would be read as other numbers than the page means ("184.500 €" as
// 184.5) are named, and saved as read only when the user says so. True when
// a record was written.
bool SaveDatabookGrid(DataControl& dc, const DatabookGridRows& rows);

// The fields of a table of the open connection, in table order, and their
// type codes as decimal text (parallel lists). An unopened connection
// changes nothing; an error keeps what was listed, without a message.
void LstFieldNames(DbConnection& db, const QString& table, QStringList& fields, QStringList& types);

} // namespace ff
