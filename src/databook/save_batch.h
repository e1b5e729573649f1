#pragma once
// Many saves, one durable commit. A long run of saves (the mass transfer)
// goes into one transaction on the Databook's connection; each save keeps
// its own nested transaction inside it, so a save that fails undoes only
// itself and no half record is left. A durable commit costs the disk a
// sync (some 20 ms a record on a file): the batch pays it once for many
// records.
//
// What is saved is committed when the run ends (also when it is cancelled
// or fails part-way), before the run waits on the user or on anything else
// (a page loading), on a server before it waits for a key another program
// holds, and once the batch has been open for a while, so a crash loses at
// most that while of work and other users of a shared Databook are held off
// only while the run writes. A program ended in the middle of the run (a
// logout closes the Databook) keeps what the batch holds
// (DbConnection::keepOnClose).
//
// On a file, another program's save waits for the file's write lock in the
// engine's busy handler, which sleeps between its tries (the engine's own,
// as the shell's or an older version's, grows to 100 ms under a busy
// time-out; this program's tries every few milliseconds) and cannot be
// woken: a batch that took the lock again at once after its commit would
// keep it out every time, past its wait. So a batch that has not left the lock free for
// kFileYieldMs at a stretch within the last maxOpenMs writes again, after
// a commit, only once kFileYieldMs have passed since it (the run goes on
// at once where the lock was free that long anyway: a page loaded, the user
// answered), and the other save gets in at its next try.
//
// The batch knows the records it holds uncommitted (hold()). A connection
// lost under it (the server ended it or restarted, the network dropped it)
// takes them with it: the commit says so, lost() stays true, and the
// records are there to be written again on a connection opened anew
// (takeLost()). A commit the connection went in the middle of may have been
// made all the same: a server tells (lostBatchCommitted()). A file put out of
// its name's place under the batch (a backup renamed over it) loses the batch
// the same way: what it wrote is in a file no one finds at the name.

#include "databook/databook_host.h"
#include "databook/recordset.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>

namespace ff {

class DbConnection;

// A record saved into a batch and not committed yet: what its save wrote,
// so that it can be written again.
struct BatchRecord {
    int page = 0; // the record page it came from
    QString key;
    FieldValueRows rows;
    bool overwrite = false; // the key's one record was overwritten (the user let it)
    // That record as it was when the user let it be overwritten: written
    // again, the batch overwrites it only while it is still so.
    RecordVersion overwritten;
};

class SaveBatch {
public:
    static constexpr qint64 kDefaultMaxOpenMs = 1000;
    // Longer than the longest sleep of a waiting writer's busy handler, with
    // room for its waking late on a busy machine.
    static constexpr qint64 kFileYieldMs = 150;

    explicit SaveBatch(DbConnection& db, qint64 maxOpenMs = kDefaultMaxOpenMs);
    // Commits what is still open (a run left by an error keeps the records
    // saved before it); a commit that fails there is undone.
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Opens the batch's transaction when none is open, as a writer
    // (DbConnection::beginWrite): its saves look keys up, then write. On a
    // file, after the rest of the pause its commit owes (see above).
    void open();
    // After a save: commits when the batch has been open long enough.
    // Returns the failure of that commit ("" when none or not due).
    QString saved();
    // Commits what is saved so far; the next open() starts anew. Returns why
    // the commit failed ("" when it did not; the batch's saves are then
    // undone).
    QString commit();
    bool isOpen() const { return open_; }

    // Before the look-up of another key: on a server, takes the key at once
    // when no other program holds it (`tryHoldKey`: DbConnection::tryHoldKey
    // inside the batch), beside the keys the batch holds; else commits what
    // is open, which lets go of every key held, so the look-up waits for
    // that key holding none. A server holds each key the batch has looked up
    // until the batch commits (DbConnection::holdKey); a batch that waited
    // for a key while holding another could wait for one that waits for it
    // (two runs over the same keys in another order). So a batch never
    // waits holding a key, and commits only where another program is in
    // its way, not once a key. A file's write lock is one for every key:
    // nothing is committed there. Returns why the commit failed ("" when it
    // did not).
    QString beforeAnotherKey(const std::function<bool()>& tryHoldKey);

    // From now until doneWaiting(): the moment the thread's event loop runs
    // (the run waits for a page to load, seconds maybe), what is open is
    // committed, so the Databook is not held against other programs while
    // nothing is written. A step that waits for nothing keeps the batch.
    void commitWhileWaiting();
    // Returns why a commit made meanwhile failed ("" when none did).
    QString doneWaiting();

    // After a save into the batch: the record it holds from now until its
    // commit.
    void hold(BatchRecord record) { held_.append(std::move(record)); }
    // The records saved since the last commit, in the order saved.
    const QList<BatchRecord>& held() const { return held_; }
    // The connection went and took the batch's transaction with it (found
    // at its commit, or now: the connection is gone or its transaction
    // ended uncommitted). The held records were not kept, unless
    // lostBatchCommitted() says so.
    bool lost() const;
    // On the connection opened anew after a loss: whether the server had
    // committed the lost batch all the same (the connection went while its
    // commit was under way). Waits at most `waitMs` for a server that has
    // not finished with it. Throws AppError where the server cannot tell.
    bool lostBatchCommitted(int waitMs);
    // What took the lost batch, in the program's words (a lost connection,
    // a file put out of its name's place); "" when it is not lost or that
    // has not been found at a commit yet.
    const QString& lostBy() const { return lostBy_; }
    // The records the lost batch held; the batch is no longer lost.
    QList<BatchRecord> takeLost();

private:
    DbConnection& db_;
    qint64 maxOpenMs_;
    QList<BatchRecord> held_;
    quint64 transaction_ = 0; // the connection's number of the batch's transaction
    bool lost_ = false;
    QString lostBy_;
    QVariant lostInCommit_; // the server's id of a transaction lost while it committed
    bool open_ = false;
    QElapsedTimer opened_;
    // On a file: since the batch's last commit (invalid before its first),
    // and since the lock was last left free for kFileYieldMs at a stretch.
    QElapsedTimer committed_;
    QElapsedTimer leftFree_;
    QTimer waiting_;
    QString waitingFailure_;
};

} // namespace ff
