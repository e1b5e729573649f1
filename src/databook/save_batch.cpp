#include "databook/save_batch.h"

#include "common/app_error.h"
#include "databook/db_connection.h"
#include "databook/sql_errors.h"

#include <QThread>
#include <utility>

namespace ff {

SaveBatch::SaveBatch(DbConnection& db, qint64 maxOpenMs) : db_(db), maxOpenMs_(maxOpenMs)
{
    leftFree_.start(); // free until the batch first takes it
    waiting_.setSingleShot(true);
    waiting_.setInterval(0);
    waiting_.callOnTimeout([this] {
        // Only the batch's own transaction: whatever else of this
        // connection runs in the event loop keeps its own.
        if (db_.transactionDepth() == 1)
            waitingFailure_ = commit();
    });
}

SaveBatch::~SaveBatch()
{
    if (open_)
        commit();
}

void SaveBatch::open()
{
    if (open_)
        return;
    // A connection closed under the run (its batch kept, or lost with it)
    // is opened anew by its owner, not here.
    if (!db_.isOpen())
        throw ConnectionLost(QStringLiteral("The connection to the Databook was lost."),
                             db_.dialect() == SqlDialect::Postgres);
    // A program waiting for the file's lock tries again within a pause of
    // kFileYieldMs: one is owed once the batch has held the lock for its
    // while without leaving it free that long.
    if (committed_.isValid()) {
        const qint64 free = committed_.elapsed();
        committed_.invalidate();
        if (free >= kFileYieldMs) {
            leftFree_.start(); // a waiting program had its try meanwhile
        } else if (leftFree_.elapsed() >= maxOpenMs_) {
            QThread::msleep(static_cast<unsigned long>(kFileYieldMs - free));
            leftFree_.start();
        }
    }
    // Its saves look keys up before they write them: the batch is a
    // writer from its start (on a file, a lock taken after a look-up could
    // not wait for another writer).
    db_.beginWrite();
    db_.keepOnClose();
    transaction_ = db_.transactionNumber();
    open_ = true;
    opened_.start();
}

QString SaveBatch::saved()
{
    if (!open_ || opened_.elapsed() < maxOpenMs_)
        return {};
    return commit();
}

QString SaveBatch::commit()
{
    if (!open_)
        return {};
    open_ = false;
    // The batch's transaction ended meanwhile: a connection closed with it
    // (a logout) committed it (keepOnClose), or one found gone took it.
    // Another transaction open now is none of the batch's.
    if (db_.transactionDepth() == 0 || db_.transactionNumber() != transaction_) {
        if (db_.wasCommitted(transaction_)) {
            held_.clear();
            return {};
        }
        lost_ = true;
        lostBy_ = DatabookHindrance(ConnectionLost(QString(), db_.dialect() == SqlDialect::Postgres));
        return lostBy_;
    }
    QVariant transactionId;
    try {
        // A commit the connection goes in the middle of may be made all
        // the same: the server's id of the transaction tells afterwards.
        if (db_.dialect() == SqlDialect::Postgres)
            transactionId = db_.scalar(QStringLiteral("SELECT txid_current_if_assigned()"));
        db_.commit();
        if (db_.dialect() == SqlDialect::Sqlite)
            committed_.start();
        held_.clear();
        return {};
    } catch (const AppError& e) {
        const QString why = DatabookHindrance(e);
        if (IsConnectionLost(e)) {
            lost_ = true;
            lostBy_ = why;
            lostInCommit_ = transactionId;
        }
        if (db_.transactionDepth() > 0 && (lost_ || db_.isOpen()))
            db_.rollback();
        return why.isEmpty() ? QStringLiteral("the Databook could not keep them") : why;
    }
}

bool SaveBatch::lost() const
{
    if (lost_)
        return true;
    if (!open_)
        return false;
    // A batch writing into a file put out of its name's place (see
    // DbConnection::fileReplaced) writes where no one reads it: as good as
    // lost, and its commit keeps nothing.
    if (db_.transactionDepth() > 0 && db_.transactionNumber() == transaction_)
        return !db_.isOpen() || db_.fileReplaced();
    return !db_.wasCommitted(transaction_);
}

bool SaveBatch::lostBatchCommitted(int waitMs)
{
    if (lostInCommit_.isNull())
        return false; // lost before its commit: the server undid it
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // NULL: too old to tell, which a batch a moment old is not.
        const QString status =
            db_.scalar(QStringLiteral("SELECT txid_status(CAST(? AS bigint))"), {lostInCommit_}).toString();
        if (status != u"in progress" || waited.elapsed() >= waitMs)
            return status == u"committed";
        // The server has not yet noticed that the connection went.
        QThread::msleep(100);
    }
}

QList<BatchRecord> SaveBatch::takeLost()
{
    lost_ = false;
    lostBy_.clear();
    lostInCommit_.clear();
    return std::exchange(held_, {});
}

QString SaveBatch::beforeAnotherKey(const std::function<bool()>& tryHoldKey)
{
    if (db_.dialect() != SqlDialect::Postgres || !open_)
        return {};
    try {
        if (tryHoldKey())
            return {};
    } catch (const AppError&) {
        // The commit says whether the batch is still whole.
    }
    return commit();
}

void SaveBatch::commitWhileWaiting()
{
    waitingFailure_.clear();
    waiting_.start();
}

QString SaveBatch::doneWaiting()
{
    waiting_.stop();
    return std::exchange(waitingFailure_, QString());
}

} // namespace ff
