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

#include <QSqlDatabase>
#include <QString>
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

// Which folding a file's NOCASE indexes were built under, kept in the
// file's user version: 0 for a file written before "ẞ" folded as "ss" (its
// indexes may hold such text out of order), kNoCaseFolding since.
constexpr int kNoCaseFolding = 1;

// Rebuilds the NOCASE indexes of a SQLite file written under an older
// folding, once, in one transaction, and marks the file; a file marked
// already, a server, and a file that cannot be written now (read-only,
// another writer past the busy time-out: tried again at the next opening)
// are left as they are. True when the file's indexes follow the folding.
bool RebuildNoCaseIndexes(DbConnection& db);

} // namespace ff
