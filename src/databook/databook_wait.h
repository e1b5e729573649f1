#pragma once
// How a step on the Databook waits for another program that holds it: the
// stock shell's VACUUM, a backup tool, another program's long write, a
// server's VACUUM FULL or an administrator's LOCK TABLE, another
// appraiser's save of the same key.
//
// A step (the start's check, a look-up, W, one record page of the mass
// transfer, a search) waits for such a hold at most its wait in all (a
// file's 5 seconds, a server's 10), not that wait for each of its
// statements. The engine waits for the hold only a moment at a time
// (kEngineWaitMs: a file's busy handler, a server's lock_timeout); a
// statement kept out that long gives up, the step undoes what it began and
// waits beside the engine until it tries again. On the window's thread the
// window meanwhile runs its events (the user's input held back) and, once
// the step has waited a moment, shows whom it waits for and for how long
// (busy_notice.h). Past the wait the step gives up in the program's words
// (DatabookHeld), naming whoever holds the Databook where that can be known
// (databook_holder.h).
//
// Where a statement is its own step (nothing else of its step is open: no
// transaction of its connection), the connection tries it again by itself.
// A file's commit, which keeps its transaction whole when it is kept out,
// is tried again by itself too. Anything else kept out is undone by the
// owner of the outermost transaction (data_control_transaction.h), which
// runs it again.

#include "databook/sql_errors.h"

#include <QDeadlineTimer>
#include <QString>

#include <memory>

namespace ff {

class BusyNotice;
class DbConnection;

// How long the engine waits for another program's hold before a statement
// of a step gives up, so that the window runs its events between two tries.
inline constexpr int kEngineWaitMs = 100;

// Whether `e` is another program's hold met by a statement or a begin: a
// file's lock (the engine's busy code), a server's lock not granted within
// the statement's wait (55P03), another program's rebuild of the file
// (DatabookBeingRebuilt). A hold past a step's wait (DatabookHeld) is not:
// it is the step's end.
bool HeldByAnother(const AppError& e);

class DatabookWait {
public:
    // A step on the Databook of `db` that waits at most its wait
    // (DbConnection::waitMs) for another program's hold. A step begun on
    // this thread while another is under way is part of that one: it keeps
    // the earlier deadline, and its notice.
    explicit DatabookWait(const DbConnection& db);
    // The same with a wait of its own, the sooner deadline holding (a try
    // that gives up early, inside a longer step or not).
    DatabookWait(const DbConnection& db, int waitMs);
    // A step on the Databook of the data source `source` (a file's path, a
    // server's address), with the wait of its kind.
    explicit DatabookWait(const QString& source);
    ~DatabookWait();
    DatabookWait(const DatabookWait&) = delete;
    DatabookWait& operator=(const DatabookWait&) = delete;

    // The innermost step of this thread; null outside any.
    static DatabookWait* current();

    // The user answered a question asked inside the step under way on this
    // thread (whether to overwrite a record): its wait begins anew, as the
    // user's time is not the Databook's.
    static void answered();

    // How long the engine may wait for a hold now: what is left of the
    // step's wait, at most kEngineWaitMs.
    int engineWaitMs() const;

    // After a try of the step met another program's hold (`held`) and
    // nothing it began is held any more (`db` has no transaction of the
    // step's open, or keeps one whole, a file's commit): waits beside the
    // engine until the step may try again. Throws the hold in the program's
    // words (DatabookHeld) once the step's wait is over. The notice of the
    // wait shows until this object ends: the one that tries again in a loop
    // of its own.
    void waitToTryAgain(const AppError& held, DbConnection& db);

private:
    DatabookWait(const QString& source, int waitMs, bool ownWait);
    void restart();
    DatabookWait* outer_;
    DatabookWait* root_; // the outermost step of the thread: its wait is the one the words name
    QDeadlineTimer deadline_;
    int waitMs_;
    bool ownWait_;
    QString source_;
    QString holder_; // who holds the Databook, learnt at this object's first wait
    bool waited_ = false;
    std::unique_ptr<BusyNotice> notice_;
};

// Runs `tryOnce` until it does not meet another program's hold, waiting
// beside the engine between tries (DatabookWait::waitToTryAgain) within
// the step of `db` under way, or a step of its own; each try must leave
// nothing held when it throws.
template <class Try>
auto TryWhileHeld(DbConnection& db, Try tryOnce) -> decltype(tryOnce())
{
    DatabookWait step(db);
    for (;;) {
        try {
            return tryOnce();
        } catch (const AppError& e) {
            if (!HeldByAnother(e))
                throw;
            step.waitToTryAgain(e, db);
        }
    }
}

} // namespace ff
