#include "main_window/mass_transfer.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/data_control.h"
#include "databook/databook_save.h"
#include "databook/databook_wait.h"
#include "databook/db_connection.h"
#include "databook/save_batch.h"
#include "databook/sql_errors.h"
#include "main_window/lost_batch_recovery.h"
#include "platform/dialogs/dialogs.h"

#include <exception>

namespace ff {

bool MustAskOverwrite(std::int16_t answer)
{
    return answer != kYesNoYesToAll && answer != kYesNoNoToAll;
}

bool MayOverwrite(std::int16_t answer)
{
    return answer == kYesNoYes || answer == kYesNoYesToAll;
}

namespace {

const QString kKeyField = QStringLiteral("CENTRALKEY");

// How every message of a walk stopped by the Databook ends: what it stored
// before stays, and the record pages after it were not stored.
const QString kStoppedThere = QStringLiteral("The mass transfer stopped there.");

// How a step of the walk on the Databook ended: done (the walk goes on),
// stopped (the user was told), cancelled, or its connection lost with the
// batch (RecoverLostBatch writes it again): before the step's record went
// into the batch (the step is taken again), or after it (LostWithTheRecord:
// the record is written again with the batch, and the step is done). Held:
// another program's hold kept it out where it could not wait for it (inside
// the batch's transaction, with what the step began undone): the batch is
// committed and the step taken again once the hold is waited for, within
// the record page's wait (databook_wait.h).
enum class Step { Done, Stopped, Cancelled, Lost, LostWithTheRecord, Held };

// What a step of the walk that ended Held met, for its wait.
struct HoldMet {
    std::exception_ptr held;
    void met() { held = std::current_exception(); }
};

// The key's records on the control, looked up in a nested transaction: a
// look-up that fails spoils nothing the batch holds (a server gives up the
// whole transaction after any failed statement in it). The key is held
// first, until the batch commits: no other program stores it between this
// look-up and the save. A key that cannot be held (another program holds it
// past the wait) or looked up stops the walk: the user is told what stood
// in the way; what the batch holds stays.
Step RecordsOfKey(DataControl& databook, SaveBatch& batch, const QString& key, int& records,
                  MassTransferResult& result, HoldMet& hold)
{
    DbConnection* db = nullptr;
    bool begun = false;
    try {
        db = &databook.connection();
        db->begin();
        begun = true;
        HoldCompKey(databook, key);
        SelectCompByKey(databook, key);
        db->commit();
    } catch (const AppError& e) {
        if (begun)
            db->rollback();
        if (batch.lost() || IsConnectionLost(e))
            return Step::Lost;
        if (HeldByAnother(e)) {
            hold.met();
            return Step::Held;
        }
        result.failed = true;
        TellRecordNotSaved(key, DatabookHindrance(e), kStoppedThere);
        return Step::Stopped;
    } catch (...) {
        if (begun)
            db->rollback();
        throw;
    }
    records = databook.recordset().RecordCount();
    return Step::Done;
}

// A commit of the batch that failed (`why` not ""): with its connection
// lost, the batch's records are to be written again; any other failure
// lost them: the user is told from which record page on nothing was kept,
// and the walk stops.
Step Committed(const QString& why, SaveBatch& batch, int page, const QString& key, MassTransferResult& result)
{
    if (why.isEmpty())
        return Step::Done;
    if (batch.lost())
        return Step::Lost;
    StopWithRecordsNotKept(batch.held(), page, key, why, result);
    return Step::Stopped;
}

// Opens the batch. A Databook that another writer keeps busy past the wait
// stops the walk with a message; nothing of the batch was begun.
Step Opened(SaveBatch& batch, MassTransferResult& result)
{
    try {
        batch.open();
        return Step::Done;
    } catch (const AppError& e) {
        if (IsConnectionLost(e))
            return Step::Lost;
        result.failed = true;
        CurrentDialogs().message(QStringLiteral("The record pages could not be saved: %1  %2")
                                     .arg(DatabookHindrance(e), kStoppedThere));
        return Step::Stopped;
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

bool AskOverwriteHoldingNothing(MassTransferHost& host, SaveBatch& batch, const QString& key, bool again,
                                QString& failure)
{
    if (!MustAskOverwrite(gYesNoAnswer))
        return true;
    failure = batch.commit();
    if (!failure.isEmpty())
        return false;
    const QString question = QStringLiteral("Overwrite ") + key + QStringLiteral("?");
    gYesNoAnswer = host.askOverwrite(again ? ChangedSinceAsked(key) + QLatin1Char('\n') + question : question);
    DatabookWait::answered();
    return true;
}

namespace {

// What the user answered about one record page's key, kept while the step
// is tried again after its connection came back: whether they were asked,
// and the key's record as it was then (the version their answer holds for).
struct PageAnswer {
    bool asked = false;
    RecordVersion about;
};

// One record page's key and record, into the batch.
Step StoreRecordPage(MassTransferHost& host, DataControl& databook, SaveBatch& batch, int page, const QString& key,
                     PageAnswer& answer, MassTransferResult& result, HoldMet& hold)
{
    // The batch goes on holding the keys it stored unless another program
    // holds this one: then it commits, and the look-up waits for it
    // holding none.
    Step step = Committed(batch.beforeAnotherKey([&] { return TryHoldCompKey(databook, key); }), batch, page, key,
                          result);
    if (step == Step::Done)
        step = Opened(batch, result);
    int records = 0;
    if (step == Step::Done)
        step = RecordsOfKey(databook, batch, key, records, result, hold);
    if (step != Step::Done)
        return step;
    // Two or more records of the key count as none: one more is added.
    const bool exists = records == 1;
    // The save writes into this selection, unless the user was asked
    // meanwhile: nothing is held while the question waits, so the key is
    // looked up again after it.
    KeySelection selection = KeySelection::AlreadySelected;
    if (exists) {
        // The record as the look-up found it, held since: the one the user
        // is asked about, or the one a "to all" answer overwrites. A step
        // tried again keeps the one its user was asked about.
        if (!answer.asked || answer.about.isNull()) {
            answer.asked = false;
            answer.about = databook.recordset().version();
        }
        if (!answer.asked && MustAskOverwrite(gYesNoAnswer)) {
            QString failure;
            if (!AskOverwriteHoldingNothing(host, batch, key, false, failure))
                return Committed(failure, batch, page, key, result);
            answer.asked = true;
            selection = KeySelection::SelectFirst;
        }
        // Cancel (also the session's end while the question waited)
        // touches the Databook no more.
        if (gYesNoAnswer == kYesNoCancel)
            return Step::Cancelled;
        if (step = Opened(batch, result); step != Step::Done)
            return step;
        if (!MayOverwrite(gYesNoAnswer)) {
            ++result.skipped;
            return Step::Done;
        }
    }
    // The key field keeps the value the layout's rules gave it, as every
    // other field does; the key is found again without case.
    DoubtfulNumbers noted;
    const FieldValueRows rows = PageValueRows(*gPromptCells);
    QString why;
    KeyedSave saved = KeyedSave::Failed;
    bool left = false;
    const auto save = [&] {
        if (!exists)
            return SaveUnderKey(databook, rows, key, false, selection, StoredKey::AsTheRowsGiveIt, why);
        // Another program's save of the record while the question waited
        // is asked about in its turn, as it is now.
        return OverwriteAsAnswered(databook, rows, key, selection, StoredKey::AsTheRowsGiveIt, why, answer.about, [&] {
            QString failure;
            if (!AskOverwriteHoldingNothing(host, batch, key, true, failure)) {
                answer.asked = false; // tried again, the record is asked about anew
                step = Committed(failure, batch, page, key, result);
                return false;
            }
            if (gYesNoAnswer == kYesNoCancel) {
                step = Step::Cancelled;
                return false;
            }
            if (step = Opened(batch, result); step != Step::Done)
                return false;
            left = !MayOverwrite(gYesNoAnswer);
            return !left;
        });
    };
    try {
        saved = save();
    } catch (const AppError& e) {
        // Kept out inside the batch (its savepoint undone): taken again from
        // the look-up once the hold is waited for.
        if (!HeldByAnother(e))
            throw;
        hold.met();
        return Step::Held;
    }
    if (step != Step::Done)
        return step;
    switch (saved) {
    case KeyedSave::Saved:
        break;
    case KeyedSave::Found:
        if (left) {
            ++result.skipped;
            return Step::Done;
        }
        // A key not there at its look-up was held since: none can come between.
        why = QStringLiteral("another program stored a record of the key meanwhile.");
        [[fallthrough]];
    case KeyedSave::Failed:
        if (batch.lost())
            return Step::Lost;
        result.failed = true;
        TellRecordNotSaved(key, why, kStoppedThere);
        return Step::Stopped;
    }
    // A record removed while the question waited left none to overwrite:
    // the page's record was added.
    const bool overwrote = exists && !answer.about.isNull();
    ++(overwrote ? result.overwritten : result.added);
    if (!noted.noted().isEmpty())
        result.doubtful.append({UTrim(key), noted.noted()});
    batch.hold({page, key, rows, overwrote, overwrote ? answer.about : RecordVersion()});
    step = Committed(batch.saved(), batch, page, key, result);
    return step == Step::Lost ? Step::LostWithTheRecord : step;
}

// After a step kept out by another program's hold (`hold`): what the batch
// holds is committed, so the other program's save goes in meanwhile, and
// the walk waits for the hold within the record page's wait. Stopped (the
// user told what held the Databook, the records before kept) once the wait
// is over.
Step WaitedForTheHold(DataControl& databook, SaveBatch& batch, int page, const QString& key, const HoldMet& hold,
                      MassTransferResult& result)
{
    if (const Step committed = Committed(batch.commit(), batch, page, key, result); committed != Step::Done)
        return committed;
    try {
        try {
            std::rethrow_exception(hold.held);
        } catch (const AppError& held) {
            DatabookWait::current()->waitToTryAgain(held, databook.connection());
        }
        return Step::Done;
    } catch (const AppError& past) {
        if (IsConnectionLost(past))
            return Step::Lost;
        result.failed = true;
        TellRecordNotSaved(key, DatabookHindrance(past), kStoppedThere);
        return Step::Stopped;
    }
}

// Runs `step` until it ends other than with its connection lost or kept
// out by another program's hold, writing again what the lost batch held
// each time, waiting for the hold within the record page's wait. A session
// that ended meanwhile (a logout closed the Databook, keeping what the
// batch held) stops the walk without a word.
template <class StepOnce>
Step Recovering(MassTransferHost& host, DataControl& databook, SaveBatch& batch, int page, const QString& key,
                MassTransferResult& result, StepOnce stepOnce)
{
    // One wait for another program's hold, for the whole record page.
    DatabookWait pageWait(databook.dataSource());
    HoldMet hold;
    Step step = stepOnce(hold);
    while (step == Step::Lost || step == Step::LostWithTheRecord || step == Step::Held) {
        if (host.sessionEnded())
            return Step::Stopped;
        if (step == Step::Held) {
            if (const Step waited = WaitedForTheHold(databook, batch, page, key, hold, result); waited != Step::Done) {
                step = waited;
                continue;
            }
            step = stepOnce(hold);
            continue;
        }
        if (!RecoverLostBatch(host, databook, batch, page, key, result))
            return Step::Stopped;
        // A record the lost batch held is in the Databook again, counted
        // once: its step is not taken again (it would find the record and
        // ask whether to overwrite it).
        if (step == Step::LostWithTheRecord)
            return Step::Done;
        step = stepOnce(hold);
    }
    return step;
}

} // namespace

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
    DbConnection* db = nullptr;
    try {
        db = &databook.connection();
    } catch (const AppError& e) {
        result.failed = true;
        CurrentDialogs().message(QStringLiteral("The record pages could not be saved: %1  %2")
                                     .arg(DatabookHindrance(e), kStoppedThere));
        return result;
    }
    // The records go into the Databook in batches, each one durable commit;
    // whatever ends the walk, the records saved before it stay.
    SaveBatch batch(*db);
    for (int i = 1; i <= n; ++i) {
        if (!host.progress(i, n)) {
            result.cancelled = true;
            break;
        }
        // A page that loads a while holds nothing of the Databook meanwhile.
        batch.commitWhileWaiting();
        const bool shown = host.showRecord(i);
        QString waitingFailure = batch.doneWaiting();
        if (Recovering(host, databook, batch, i, QString(), result, [&](HoldMet&) {
                return Committed(std::exchange(waitingFailure, QString()), batch, i, QString(), result);
            }) != Step::Done)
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
        PageAnswer answer;
        const Step step = Recovering(host, databook, batch, i, key, result, [&](HoldMet& hold) {
            return StoreRecordPage(host, databook, batch, i, key, answer, result, hold);
        });
        if (step == Step::Cancelled)
            result.cancelled = true;
        if (step != Step::Done)
            break;
    }
    // No one reads closing words while the program ends.
    if (host.sessionEnded()) {
        batch.commit();
        return result;
    }
    // What was stored before the walk ended (or stopped) is kept.
    const Step last = Recovering(host, databook, batch, 0, QString(), result,
                                 [&](HoldMet&) { return Committed(batch.commit(), batch, 0, QString(), result); });
    if (last == Step::Done)
        TellWhenNothingWasStored(result, n);
    TellDoubtfulRecords(result.doubtful);
    return result;
}

} // namespace ff
