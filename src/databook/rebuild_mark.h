#pragma once
// While a program brings a Databook file up to date (its one-time rebuild
// after an older version wrote it, nocase_collation.h), it holds the file's
// write lock for as long as that takes: a second or two at a hundred
// thousand records, longer at a million. A file beside the Databook,
// "<file>.rebuilding", names that program's user and computer and when it
// began, under a kernel lock it holds until its rebuild is committed or
// undone. A program kept out of the Databook meanwhile reads it and tells
// its user what holds the file and what to do, rather than only that the
// file was busy. The lock goes with the process however it ends, so a mark
// that a program killed in the middle left behind names nobody.

#include <QString>

#include <memory>
#include <optional>

namespace ff {

class HeldFileLock;

class RebuildMark {
public:
    // Takes the mark of the rebuild of the file at `databookPath`, with this
    // program's user, computer and the time. One that cannot be taken (a
    // folder the user may not write in, another program's mark there) holds
    // up no rebuild: others are then told only that the file was busy.
    explicit RebuildMark(const QString& databookPath);
    // Removes the mark and lets it go.
    ~RebuildMark();
    RebuildMark(const RebuildMark&) = delete;
    RebuildMark& operator=(const RebuildMark&) = delete;

    bool taken() const;

private:
    QString path_;
    std::unique_ptr<HeldFileLock> lock_;
};

// The mark's path beside the Databook file at `databookPath`.
QString RebuildMarkPath(const QString& databookPath);

// Who is bringing the file at `databookPath` up to date now, in another
// program: "Fieldferry of ann on office-2, since 10:31"; nothing when no one
// is (no mark, or one whose program has ended). A look costs a stat when
// there is no mark.
std::optional<QString> RebuildHolder(const QString& databookPath);

// Waits while another program brings the file at `databookPath` up to date,
// at most `waitMs` (a save's wait for the file); throws DatabookBeingRebuilt
// (sql_errors.h) when it still does then.
void WaitForRebuildByAnother(const QString& databookPath, int waitMs);

} // namespace ff
