#include "databook/save_batch.h"

#include "common/app_error.h"
#include "databook/db_connection.h"

namespace ff {

SaveBatch::SaveBatch(DbConnection& db, qint64 maxOpenMs) : db_(db), maxOpenMs_(maxOpenMs) {}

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

} // namespace ff
