#pragma once
// Keys compared without case, the same way in the databases as in memory.
// The program's finds compare upper-cased text (accented letters included:
// "l'École" and "l'école" are one key), but SQLite's own NOCASE folds only
// A-Z. Every SQLite connection of the program replaces NOCASE with the
// folding below, so a selection finds what a find finds. Text of A-Z only
// sorts exactly as under the engine's NOCASE, so the indexes of existing
// files stay in order for such keys.
//
// The same connections get the SQL function nocase_fold(text), the folding
// below, so a LIKE (which ignores the case of A-Z only) can compare every
// letter without case: nocase_fold(column) LIKE <folded pattern>.
//
// The folding writes every "ß" and capital "ẞ" as "ss", as upper-casing
// "ß" does, so "Große Straße", "GROẞE STRAẞE" and "GROSSE STRASSE" are one
// key. A file whose indexes were built under an older folding has them
// rebuilt once (RebuildNoCaseIndexes).
//
// A server database (the shared Databook) cannot take this collation; it
// compares lower() of both sides through a collation of its own, which
// tells "ß" from "ss" where this folding does not: a key with "ss" in its
// fold is compared there by its fold with every "ß" written "ss"
// (DbConnection::sharpSFold).

#include "common/app_error.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ff {

class DbConnection;

// The text as compared without case: upper-cased as the finds do ("ß" as
// "SS"; a capital "ẞ" too, which upper-casing keeps), then lower-cased, so
// plain letters fold as the engine's NOCASE folds them. It holds no "ß":
// one text for every spelling of a key, as the server's key lock hashes it.
QString FoldNoCase(QStringView text);

// <0, 0, >0 as `a` sorts before, with or after `b` under NOCASE: the folded
// texts compared by code point.
int CompareNoCase(QStringView a, QStringView b);

// Replaces NOCASE and adds nocase_fold on an open SQLite connection; other
// drivers are left as they are.
void InstallNoCaseCollation(const QSqlDatabase& db);

// Which folding a file's NOCASE look-ups were built under, kept in the
// file's user version: 0 for a file written before "ẞ" folded as "ss" (its
// indexes may hold such text out of order); 1 when they were built under
// today's folding by a build that did not yet guard them; 2 when its NOCASE
// indexes were ordered by this folding and guarded. Those indexes lay out
// of order for every other program of the engine (its own shell, a database
// browser), which calls them damaged, and its REINDEX or VACUUM re-sorted
// them in its own order, where this program then missed keys.
// kNoCaseFolding: no index of the Databook is ordered by this folding any
// more. Each looked-up text column of COMPS (FoldedColumns) has a column
// beside it that holds its fold (FoldColumnName), indexed byte for byte, an
// order every program of the engine keeps alike; the program writes the
// fold with the text, and a look-up reads the fold's index and decides by
// NOCASE (DbConnection::textEquals). A row whose fold is missing (written
// by a build of folding 2, which knows nothing of the fold column) is found
// all the same: its fold is NULL, and NULLs are candidates too. A program
// whose NOCASE folds otherwise (an older build, the engine's shell) may not
// add a record or change a looked-up text (a trigger refuses it in the
// program's words): its rows would lack their folds. It may remove records
// and change any other field. A table of the file that keeps a NOCASE index
// (an office's own) keeps the guard of folding 2, removal included.
// kFoldColumnsMark (3) marks a file whose folds and their indexes are
// current; kNoCaseFolding (4), what this build writes, one whose guard also
// refuses such a program a change of a fold column that leaves the fold
// other than its text's (a fold it cannot compute: the record would be lost
// to the look-ups); it may still set one to NULL or to what it held. A file
// of mark 3 gets that guard at its check or first write, a moment's work.
// A file below kFoldColumnsMark is brought up to date at its check, or else
// at its first write (DbConnection::beginWrite); until then its keys are
// looked up without its indexes (DbConnection::textEquals,
// DbConnection::noCaseIndexesCurrent). The mark is read again in every
// transaction, so a copy of the file put back while the program is open is
// seen as what it is.
constexpr int kFoldColumnsMark = 3;
constexpr int kNoCaseFolding = 4;

// The text columns of a Databook's COMPS that are looked up through a fold
// column (the key, and the address and city the search form compares).
QStringList FoldedColumns();
// The column beside `column` that holds its fold.
QString FoldColumnName(const QString& column);
// True for a fold column of a Databook's COMPS: the program's own, never
// shown as a field.
bool IsFoldColumn(const QString& table, const QString& column);

// Inside a transaction that holds the file's write lock: adds and fills the
// fold columns, makes each NOCASE index of a folded column an index of its
// fold (and the address search's own indexes byte for byte), rebuilds any
// other NOCASE index, guards the tables and marks the file. A UNIQUE index
// that would refuse the rows the older folding let in as two keys (two
// spellings of "ss" now one) is made again without UNIQUE, so the rebuild
// goes on and no record is lost; their names come back. A file whose folds
// are current already (kFoldColumnsMark) only has its guards made again.
QStringList BringNoCaseIndexesUpToDate(DbConnection& db);

// Whether the file's folds and their indexes are current (its mark is
// kFoldColumnsMark or later), read inside the transaction: only its guards
// are then behind, and bringing it up to date is a moment's work.
bool FoldColumnsCurrent(DbConnection& db);

// A write refused since the file could not be brought up to date before it
// (DbConnection::beginWrite): what stood in the way, in the program's words.
class NoCaseRebuildRefused : public AppError {
public:
    NoCaseRebuildRefused(std::int32_t number, const QString& why)
        : AppError(number, QStringLiteral("the Databook was written by an older version of the program and could "
                                          "not be brought up to date first: ") + why),
          why_(why)
    {
    }
    const QString& why() const noexcept { return why_; }

private:
    QString why_;
};

// What RebuildNoCaseIndexes did.
struct NoCaseRebuild {
    enum Outcome {
        Current,    // nothing to do (also a server)
        Rebuilt,    // brought up to date now
        PutOff,     // another program was writing (or bringing it up to date): the file's first write does it
        NotRebuilt, // could not be: read-only, or the engine refused it
    };
    Outcome outcome = Current;
    QString why;                // NotRebuilt: what stood in the way, in the program's words
    QStringList madeNonUnique;  // Rebuilt: UNIQUE indexes made again without UNIQUE
    QStringList keysHeldTwice;  // Rebuilt: keys stored as two or more records under their spellings (KeysHeldTwice)
};

// Rebuilds the NOCASE indexes of a SQLite file written under an older
// folding, once, in one transaction, and marks the file; a file marked
// already and a server are left as they are, and so is a file that cannot
// be written now (read-only; another program's write, which it waits for
// only a moment, kRebuildWaitMs, since the file's first write, or the next
// opening, does it as well). The rebuild runs as BringFileUpToDate runs it
// (nocase_rebuild.h): on the window's thread, beside it, the user shown it.
NoCaseRebuild RebuildNoCaseIndexes(DbConnection& db);
constexpr int kRebuildWaitMs = 500;

// The keys of COMPS that hold two or more records spelled otherwise than in
// case of A-Z alone ("9 GROSSE STRASSE" beside "9 GROẞE STRASSE"): an older
// folding counted them two keys. The first ten, "KEY (n records)", then
// "..."; read through the folds, so on a file whose folds are all filled.
QStringList KeysHeldTwice(DbConnection& db);

} // namespace ff
