#pragma once
// One transaction on a data control's connection around `work`: committed
// when it returns, undone (the record being edited cancelled too) when it
// throws. What stood in the way comes back, in the program's words
// (DatabookHindrance: never the engine's statement); "" means done. A
// transaction `forWriting` is one that writes after it has looked up what
// to write (DbConnection::beginWrite).

#include "common/app_error.h"
#include "databook/data_control.h"
#include "databook/sql_errors.h"

#include <exception>

namespace ff {

template <class Work>
QString RunInTransaction(DataControl& dc, Work work, bool forWriting = false)
{
    // A connection that cannot be opened (a server out of reach), or is
    // gone under the caller's transaction, and a file's write lock that
    // another writer keeps past the busy time-out are refused here, with
    // nothing begun to undo.
    DbConnection* opened = nullptr;
    try {
        opened = &dc.connection();
        if (forWriting)
            opened->beginWrite();
        else
            opened->begin();
    } catch (const AppError& e) {
        const QString why = DatabookHindrance(e);
        return why.isEmpty() ? QStringLiteral("unknown failure") : why;
    }
    DbConnection& db = *opened;
    try {
        work();
        db.commit();
        return {};
    } catch (const std::exception& e) {
        const auto* app = dynamic_cast<const AppError*>(&e);
        const QString why = app ? DatabookHindrance(*app) : QString::fromLocal8Bit(e.what());
        if (dc.hasRecordset())
            dc.recordset().CancelUpdate();
        db.rollback();
        db.refreshSchema(); // a schema change may have been undone
        return why.isEmpty() ? QStringLiteral("unknown failure") : why;
    }
}

// One transaction on a connection around `work`, for a caller that handles
// the failure itself: committed when it returns, undone and thrown on when
// it throws.
template <class Work>
void InOneTransaction(DbConnection& db, Work work, bool forWriting = false)
{
    if (forWriting)
        db.beginWrite();
    else
        db.begin();
    try {
        work();
        db.commit();
    } catch (...) {
        db.rollback();
        db.refreshSchema(); // a schema change may have been undone
        throw;
    }
}

} // namespace ff
