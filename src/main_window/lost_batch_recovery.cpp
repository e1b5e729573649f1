#include "main_window/lost_batch_recovery.h"

#include "common/dialog_results.h"
#include "common/text_utils.h"
#include "databook/data_control.h"
#include "databook/databook_save.h"
#include "databook/databook_wait.h"
#include "databook/db_connection.h"
#include "databook/save_batch.h"
#include "databook/sql_errors.h"
#include "platform/dialogs/dialogs.h"

#include <QElapsedTimer>
#include <QThread>

namespace ff {

namespace {

// Between two tries to reach a server that is away.
constexpr int kReconnectPauseMs = 250;

QString ConnectionLostWords(const DataControl& databook)
{
    return DatabookHindrance(ConnectionLost(QString(), IsServerDataSource(databook.dataSource())));
}

// A record the walk counted that is not in the Databook after all.
void Uncount(const BatchRecord& record, MassTransferResult& result)
{
    --(record.overwrite ? result.overwritten : result.added);
    const QString stored = UTrim(record.key);
    result.doubtful.removeIf([&](const DoubtfulRecord& d) { return d.key == stored; });
}

} // namespace

void StopWithRecordsNotKept(const QList<BatchRecord>& notKept, int page, const QString& key, const QString& why,
                            MassTransferResult& result)
{
    result.failed = true;
    for (const BatchRecord& record : notKept)
        Uncount(record, result);
    const int from = notKept.isEmpty() ? page : notKept.first().page;
    const QString fromKey = UTrim(notKept.isEmpty() ? key : notKept.first().key);
    const QString named = fromKey.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(fromKey);
    CurrentDialogs().message(QStringLiteral("The records from record page %1%2 on could not be saved: %3  The mass "
                                            "transfer stopped there; run it again to store them.")
                                 .arg(from)
                                 .arg(named, why));
}

bool RecoverLostBatch(MassTransferHost& host, DataControl& databook, SaveBatch& batch, int page,
                      const QString& key, MassTransferResult& result, int waitMs)
{
    // Ends the batch's transaction on the lost connection: its commit finds
    // it gone and keeps the records it held for writing again.
    if (batch.isOpen())
        batch.commit();
    const QString lostWords = batch.lostBy().isEmpty() ? ConnectionLostWords(databook) : batch.lostBy();
    // Where the connection cannot be opened again for a cause of the file's
    // own (the name holding no file now), the walk stops with that cause.
    QString notOpened;
    QElapsedTimer waited;
    waited.start();
    QList<BatchRecord> pending; // records to write again, in the order saved
    // Another program that holds the Databook meanwhile is waited for as
    // the record page's step waits (databook_wait.h).
    DatabookWait held(databook.dataSource());
    for (;;) {
        try {
            // The lost connection goes; a new one is opened in its place.
            databook.Close();
            databook.connection();
            const bool keptAllTheSame = batch.lostBatchCommitted(std::max(0, waitMs - int(waited.elapsed())));
            QList<BatchRecord> lost = batch.takeLost();
            if (!keptAllTheSame)
                pending = lost + pending;
            batch.open();
            while (!pending.isEmpty()) {
                BatchRecord& record = pending.first();
                QString why;
                QString commitFailed;
                bool left = false;
                bool cancelled = false;
                // The user let the record be overwritten as it was then;
                // where another program has stored or changed it since, they
                // are asked about it as it is now, with nothing held while
                // the question waits.
                const auto askAgain = [&] {
                    const bool asking = MustAskOverwrite(gYesNoAnswer);
                    if (!AskOverwriteHoldingNothing(host, batch, record.key, true, commitFailed))
                        return false;
                    if (asking)
                        waited.start(); // the wait is for the connection, not for the user
                    if (gYesNoAnswer == kYesNoCancel) {
                        cancelled = true;
                        return false;
                    }
                    batch.open();
                    left = !MayOverwrite(gYesNoAnswer);
                    return !left;
                };
                const KeyedSave saved =
                    record.overwrite
                        ? OverwriteAsAnswered(databook, record.rows, record.key, KeySelection::SelectFirst,
                                              StoredKey::AsTheRowsGiveIt, why, record.overwritten, askAgain)
                        : SaveUnderKey(databook, record.rows, record.key, false, KeySelection::SelectFirst,
                                       StoredKey::AsTheRowsGiveIt, why);
                if (saved == KeyedSave::Saved) {
                    // The record it overwrote is gone (another program
                    // removed it meanwhile): it was added anew.
                    if (record.overwrite && record.overwritten.isNull()) {
                        --result.overwritten;
                        ++result.added;
                        record.overwrite = false;
                    }
                    batch.hold(pending.takeFirst());
                    continue;
                }
                if (!commitFailed.isEmpty()) {
                    if (batch.lost())
                        break;
                    StopWithRecordsNotKept(batch.takeLost() + pending, page, key, commitFailed, result);
                    return false;
                }
                if (left) {
                    Uncount(record, result);
                    ++result.skipped;
                    pending.removeFirst();
                    continue;
                }
                if (saved == KeyedSave::Failed && batch.lost())
                    break; // lost again: tried anew below
                // The session ended while the question waited: no one reads
                // closing words while the program ends.
                if (cancelled && host.sessionEnded()) {
                    for (const BatchRecord& notKept : pending)
                        Uncount(notKept, result);
                    return false;
                }
                // Another program stored the key in the moment the lost batch
                // held it no more (or the user, asked about its record,
                // cancelled), or stands in the way: what is written again
                // before it is kept.
                if (saved == KeyedSave::Found)
                    why = lostWords.chopped(1)
                        + QStringLiteral(", and meanwhile another program stored a record of %1.").arg(UTrim(record.key));
                QList<BatchRecord> notKept = pending;
                if (const QString failed = batch.commit(); !failed.isEmpty())
                    notKept = batch.takeLost() + notKept;
                StopWithRecordsNotKept(notKept, page, key, why, result);
                return false;
            }
            if (pending.isEmpty() && !batch.lost())
                return true;
            batch.commit(); // finds the batch lost: its records are taken anew
        } catch (const DatabookHeld& e) {
            // Back, but held by another program past the wait.
            if (batch.isOpen())
                batch.commit();
            StopWithRecordsNotKept(batch.takeLost() + pending, page, key, DatabookHindrance(e), result);
            return false;
        } catch (const AppError& e) {
            if (HeldByAnother(e)) {
                // What was written again is kept; the rest once the hold
                // has been waited for.
                if (batch.isOpen())
                    batch.commit();
                try {
                    held.waitToTryAgain(e, databook.connection());
                } catch (const AppError& past) {
                    StopWithRecordsNotKept(batch.takeLost() + pending, page, key, DatabookHindrance(past), result);
                    return false;
                }
                continue;
            }
            // Not back yet (a server restarting, out of reach; a file's name
            // holding none for a moment), or lost again while it was asked
            // about the lost batch.
            notOpened = !IsServerDataSource(databook.dataSource()) && !IsConnectionLost(e) ? DatabookHindrance(e)
                                                                                          : QString();
            if (batch.isOpen())
                batch.commit();
        }
        if (waited.elapsed() >= waitMs) {
            QList<BatchRecord> notKept = batch.takeLost() + pending;
            // Nothing was held and no record page is under way: nothing
            // was lost.
            if (notKept.isEmpty() && page == 0)
                return true;
            StopWithRecordsNotKept(notKept, page, key, notOpened.isEmpty() ? lostWords : notOpened, result);
            return false;
        }
        QThread::msleep(kReconnectPauseMs);
    }
}

} // namespace ff
