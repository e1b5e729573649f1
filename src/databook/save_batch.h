#pragma once
// Many saves, one durable commit. A long run of saves (the mass transfer)
// goes into one transaction on the Databook's connection; each save keeps
// its own nested transaction inside it, so a save that fails undoes only
// itself and no half record is left. A durable commit costs the disk a
// sync (some 20 ms a record on a file): the batch pays it once for many
// records.
//
// What is saved is committed when the run ends (also when it is cancelled
// or fails part-way), before the run waits on the user, and once the batch
// has been open for a while, so a crash loses at most that while of work and
// other users of a shared Databook are not held off for long.

#include <QElapsedTimer>
#include <QString>

namespace ff {

class DbConnection;

class SaveBatch {
public:
    static constexpr qint64 kDefaultMaxOpenMs = 1000;

    explicit SaveBatch(DbConnection& db, qint64 maxOpenMs = kDefaultMaxOpenMs);
    // Commits what is still open (a run left by an error keeps the records
    // saved before it); a commit that fails there is undone.
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Opens the batch's transaction when none is open, as a writer
    // (DbConnection::beginWrite): its saves look keys up, then write.
    void open();
    // After a save: commits when the batch has been open long enough.
    // Returns the failure of that commit ("" when none or not due).
    QString saved();
    // Commits what is saved so far; the next open() starts anew. Returns why
    // the commit failed ("" when it did not; the batch's saves are then
    // undone).
    QString commit();
    bool isOpen() const { return open_; }

private:
    DbConnection& db_;
    qint64 maxOpenMs_;
    bool open_ = false;
    QElapsedTimer opened_;
};

} // namespace ff
