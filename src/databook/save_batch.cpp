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
    // A connection closed meanwhile has committed the batch itself
    // (keepOnClose): nothing is left to commit.
    if (db_.transactionDepth() == 0)
        return {};
    try {
        db_.commit();
        if (db_.dialect() == SqlDialect::Sqlite)
            committed_.start();
        return {};
    } catch (const AppError& e) {
        if (db_.transactionDepth() > 0 && db_.isOpen())
            db_.rollback();
        const QString why = DatabookHindrance(e);
        return why.isEmpty() ? QStringLiteral("the Databook could not keep them") : why;
    }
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
