#include "databook/save_batch.h"

#include "common/app_error.h"
#include "databook/db_connection.h"

#include <utility>

namespace ff {

SaveBatch::SaveBatch(DbConnection& db, qint64 maxOpenMs) : db_(db), maxOpenMs_(maxOpenMs)
{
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
    // Its saves look keys up before they write them: the batch is a
    // writer from its start (on a file, a lock taken after a look-up could
    // not wait for another writer).
    db_.beginWrite();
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
    try {
        db_.commit();
        return {};
    } catch (const AppError& e) {
        db_.rollback();
        return e.description().isEmpty() ? QStringLiteral("the Databook could not keep them") : e.description();
    }
}

QString SaveBatch::beforeAnotherKey()
{
    if (db_.dialect() != SqlDialect::Postgres)
        return {};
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
