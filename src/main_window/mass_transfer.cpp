#include "main_window/mass_transfer.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/data_control.h"
#include "databook/databook_save.h"
#include "databook/db_connection.h"
#include "databook/save_batch.h"
#include "databook/sql_errors.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

const QString kKeyField = QStringLiteral("CENTRALKEY");

// The overwrite question is asked unless a "to all" answer was given.
bool MustAsk(std::int16_t answer)
{
    return answer != kYesNoYesToAll && answer != kYesNoNoToAll;
}

bool MayOverwrite(std::int16_t answer)
{
    return answer == kYesNoYes || answer == kYesNoYesToAll;
}

// How every message of a walk stopped by the Databook ends: what it stored
// before stays, and the record pages after it were not stored.
const QString kStoppedThere = QStringLiteral("The mass transfer stopped there.");

// The key's records on the control, looked up in a nested transaction: a
// look-up that fails spoils nothing the batch holds (a server gives up the
// whole transaction after any failed statement in it). The key is held
// first, until the batch commits: no other program stores it between this
// look-up and the save. A key that cannot be held (another program holds it
// past the wait) or looked up gives -1: the user is told what stood in the
// way, and the walk stops there; what the batch holds stays.
int RecordsOfKey(DataControl& databook, const QString& key, MassTransferResult& result)
{
    DbConnection& db = databook.connection();
    bool begun = false;
    try {
        db.begin();
        begun = true;
        HoldCompKey(databook, key);
        SelectCompByKey(databook, key);
        db.commit();
    } catch (const AppError& e) {
        if (begun)
            db.rollback();
        result.failed = true;
        TellRecordNotSaved(key, DatabookHindrance(e), kStoppedThere);
        return -1;
    } catch (...) {
        if (begun)
            db.rollback();
        throw;
    }
    return databook.recordset().RecordCount();
}

// A commit of the batch that failed (`why` not "") lost the batch's records:
// the user is told, and the walk stops.
bool KeepBatch(const QString& why, MassTransferResult& result)
{
    if (why.isEmpty())
        return true;
    result.failed = true;
    CurrentDialogs().message(QStringLiteral("The records of the last record pages could not be saved: %1  %2")
                                 .arg(why, kStoppedThere));
    return false;
}

// Opens the batch. A Databook that another writer keeps busy past the wait
// stops the walk with a message; nothing of the batch was begun.
bool OpenBatch(SaveBatch& batch, MassTransferResult& result)
{
    try {
        batch.open();
        return true;
    } catch (const AppError& e) {
        result.failed = true;
        CurrentDialogs().message(QStringLiteral("The record pages could not be saved: %1  %2")
                                     .arg(DatabookHindrance(e), kStoppedThere));
        return false;
    }
}

// A walk over every record page that stored nothing, and not by the user's
// answers alone, says why: no record pages, or pages without a key (the
// layout not loaded, no prompt for the key, or its value blank).
void TellWhenNothingWasStored(const MassTransferResult& result, int pages)
{
    if (result.added + result.overwritten > 0 || result.cancelled || result.failed)
        return;
    if (pages <= 0) {
        CurrentDialogs().message(QStringLiteral("No record was stored: there are no record pages.  The mass "
                                                "transfer stores the record pages of an imported file or of a "
                                                "page split into records."));
        return;
    }
    if (result.withoutKey == 0)
        return;
    const QString why = QStringLiteral(" (no prompt of the layout fills CENTRALKEY, or its value was blank)");
    QString text;
    if (pages == 1)
        text = QStringLiteral("No record was stored: the record page gave no key") + why + QLatin1Char('.');
    else if (result.withoutKey == pages)
        text = QStringLiteral("No record was stored: none of the %1 record pages gave a key").arg(pages) + why
               + QLatin1Char('.');
    else
        text = QStringLiteral("No record was stored: %1 of the %2 record pages gave no key").arg(result.withoutKey).arg(pages)
               + why + QStringLiteral(", and the records of the others were left as they were.");
    CurrentDialogs().message(text);
}

} // namespace

QString FindCentralKeyValue(const PromptCells& prompts, const QString& fieldText, bool useRules)
{
    Q_UNUSED(fieldText);
    QString key;
    bool first = true;
    for (const auto& prompt : prompts.NewEnum()) {
        for (const auto& cell : prompt->datacells()->NewEnum()) {
            if (DataCellTargetField(*cell) != kKeyField)
                continue;
            if (useRules) {
                key = DataCellValue(*cell);
            } else if (first) {
                key = cell->Data;
            }
            first = false;
        }
    }
    return key;
}

bool IsNotBlank(const QString& text) { return !text.trimmed().isEmpty(); }
QString DataCellTargetField(const datacell& cell) { return cell.TargetField; }
QString DataCellValue(const datacell& cell) { return cell.DataRulesApplied; }

FieldValueRows PageValueRows(const PromptCells& prompts)
{
    FieldValueRows rows;
    for (const auto& prompt : prompts.NewEnum()) {
        for (const auto& cell : prompt->datacells()->NewEnum()) {
            if (!UTrim(DataCellTargetField(*cell)).isEmpty())
                rows.append(DataCellTargetField(*cell), DataCellValue(*cell));
        }
    }
    return rows;
}

MassTransferResult MassFieldferry(MassTransferHost& host, DataControl& databook)
{
    ProcScope proc("MassFieldferry");
    MassTransferResult result;
    gYesNoAnswer = 0;
    const int n = host.recordCount();
    if (n <= 0) {
        TellWhenNothingWasStored(result, n);
        return result;
    }
    // The records go into the Databook in batches, each one durable commit;
    // whatever ends the walk, the records saved before it stay.
    SaveBatch batch(databook.connection());
    for (int i = 1; i <= n; ++i) {
        if (!host.progress(i, n)) {
            result.cancelled = true;
            break;
        }
        // A page that loads a while holds nothing of the Databook meanwhile.
        batch.commitWhileWaiting();
        const bool shown = host.showRecord(i);
        if (!KeepBatch(batch.doneWaiting(), result))
            break;
        if (!shown) {
            result.failed = true;
            break;
        }
        const QString key = FindCentralKeyValue(*gPromptCells, kKeyField, true);
        if (!IsNotBlank(key)) {
            ++result.skipped;
            ++result.withoutKey;
            continue;
        }
        // The batch goes on holding the keys it stored unless another
        // program holds this one: then it commits, and the look-up waits
        // for it holding none.
        if (!KeepBatch(batch.beforeAnotherKey([&] { return TryHoldCompKey(databook, key); }), result)
            || !OpenBatch(batch, result))
            break;
        const int records = RecordsOfKey(databook, key, result);
        if (records < 0)
            break;
        // Two or more records of the key count as none: one more is added.
        const bool exists = records == 1;
        // The save writes into this selection, unless the user was asked
        // meanwhile: nothing is held while the question waits, so the key
        // is looked up again after it.
        KeySelection selection = KeySelection::AlreadySelected;
        if (exists) {
            if (MustAsk(gYesNoAnswer)) {
                if (!KeepBatch(batch.commit(), result))
                    break;
                gYesNoAnswer = host.askOverwrite(QStringLiteral("Overwrite ") + key + QStringLiteral("?"));
                selection = KeySelection::SelectFirst;
            }
            // Cancel (also the session's end while the question waited)
            // touches the Databook no more.
            if (gYesNoAnswer == kYesNoCancel) {
                result.cancelled = true;
                break;
            }
            if (!OpenBatch(batch, result))
                break;
            if (!MayOverwrite(gYesNoAnswer)) {
                ++result.skipped;
                continue;
            }
        }
        // The key field keeps the value the layout's rules gave it, as every
        // other field does; the key is found again without case.
        DoubtfulNumbers noted;
        if (!SaveCompRecord(databook, PageValueRows(*gPromptCells), key, exists, selection,
                            StoredKey::AsTheRowsGiveIt, kStoppedThere)) {
            result.failed = true;
            break;
        }
        ++(exists ? result.overwritten : result.added);
        if (!noted.noted().isEmpty())
            result.doubtful.append({UTrim(key), noted.noted()});
        if (!KeepBatch(batch.saved(), result))
            break;
    }
    const QString lost = batch.commit();
    // No one reads closing words while the program ends.
    if (host.sessionEnded())
        return result;
    if (KeepBatch(lost, result))
        TellWhenNothingWasStored(result, n);
    TellDoubtfulRecords(result.doubtful);
    return result;
}

} // namespace ff
