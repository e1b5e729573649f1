#pragma once
// One transaction on a data control's connection around `work`: committed
// when it returns, undone (the record being edited cancelled too) when it
// throws. What stood in the way comes back, in the program's words
// (DatabookHindrance: never the engine's statement); "" means done. A
// transaction `forWriting` is one that writes after it has looked up what
// to write (DbConnection::beginWrite).
//
// An outermost transaction that meets another program's hold of the
// database is undone and run again, `work` and all, within the step under
// way or a step of its own (databook_wait.h): `work` must give the same
// whatever a try that was undone left in its variables. A transaction
// inside another (a savepoint) is undone and the hold thrown on, for the
// owner of the outermost one to wait for with nothing held.

#include "common/app_error.h"
#include "databook/data_control.h"
#include "databook/databook_wait.h"
#include "databook/sql_errors.h"

#include <exception>
#include <optional>

namespace ff {

template <class Work>
QString RunInTransaction(DataControl& dc, Work work, bool forWriting = false)
{
    std::optional<DatabookWait> step;
    for (;;) {
        // A connection that cannot be opened (a server out of reach), or is
        // gone under the caller's transaction, and a file's write lock that
        // another writer keeps past the wait are refused here, with nothing
        // begun to undo.
        DbConnection* opened = nullptr;
        bool outermost = false;
        try {
            opened = &dc.connection();
            outermost = opened->transactionDepth() == 0;
            if (outermost && !step)
                step.emplace(*opened);
            if (forWriting)
                opened->beginWrite();
            else
                opened->begin();
        } catch (const AppError& e) {
            if (opened && outermost && HeldByAnother(e)) {
                try {
                    step->waitToTryAgain(e, *opened);
                    continue;
                } catch (const AppError& past) {
                    return DatabookHindrance(past);
                }
            }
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
            if (dc.hasRecordset())
                dc.recordset().CancelUpdate();
            db.rollback();
            db.refreshSchema(); // a schema change may have been undone
            if (app && HeldByAnother(*app)) {
                if (!outermost)
                    throw;
                try {
                    step->waitToTryAgain(*app, db);
                    continue;
                } catch (const AppError& past) {
                    return DatabookHindrance(past);
                }
            }
            const QString why = app ? DatabookHindrance(*app) : QString::fromLocal8Bit(e.what());
            return why.isEmpty() ? QStringLiteral("unknown failure") : why;
        }
    }
}

// One transaction on a connection around `work`, for a caller that handles
// the failure itself: committed when it returns, undone and thrown on when
// it throws. An outermost one kept out by another program's hold is run
// again as RunInTransaction runs it; past the step's wait the hold is
// thrown in the program's words (DatabookHeld).
template <class Work>
void InOneTransaction(DbConnection& db, Work work, bool forWriting = false)
{
    const auto once = [&] {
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
    };
    if (db.transactionDepth() > 0)
        once();
    else
        TryWhileHeld(db, once);
}

} // namespace ff
