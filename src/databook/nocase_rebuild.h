#pragma once
// A Databook file an older version wrote is brought up to date once
// (BringNoCaseIndexesUpToDate, nocase_collation.h): its folds filled, the
// indexes of its look-ups made anew, its guards. At a million records that
// takes many seconds, every one of them holding the file's write lock. On
// the window's thread it runs beside it: on a thread of its own, with a
// connection of its own, while the window's thread runs its events (the
// user's input held back until it ends) and shows the user that the
// Databook is being brought up to date (busy_notice.h). Elsewhere (a thread
// that is not the window's) it runs where it is asked for.

#include <QString>
#include <QStringList>

namespace ff {

struct FileBroughtUpToDate {
    QStringList madeNonUnique; // UNIQUE indexes made again without UNIQUE
    QStringList keysHeldTwice; // KeysHeldTwice, once the folds were made
};

// Brings the Databook file at `path` up to date in a write transaction of
// its own, waiting at most `waitMs` for another program's write (and for
// another program's rebuild of it, rebuild_mark.h); a file up to date
// already is left as it is. Its connection opens the file as the caller's
// does (`readOnly`: read only, so the write is refused). Throws as a
// write's begin does (DbConnection::beginWrite): the engine's error of a
// file kept busy or read-only, DatabookBeingRebuilt, NoCaseRebuildRefused.
FileBroughtUpToDate BringFileUpToDate(const QString& path, int waitMs, bool readOnly = false);

// Whether a rebuild asked for on this thread runs beside it: on the
// application's own thread, of a file (not the engine's memory).
bool RebuildsBeside(const QString& path);

// What the notice says while the file at `path` is brought up to date.
QString BringingUpToDateNotice(const QString& path);

// Waits while another program brings the file at `path` up to date
// (rebuild_mark.h), on the window's thread beside it: its events run, the
// user's input held back, and the user is shown whom it waits for. At most
// kMostRebuildWaitMs; at once when no other program is at it, or off the
// window's thread. A check of the file (every record read) would otherwise
// wait for the file only as long as a save does, and give up.
void AwaitRebuildByAnother(const QString& path);
constexpr int kMostRebuildWaitMs = 10 * 60 * 1000;

} // namespace ff
