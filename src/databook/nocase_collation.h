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
// A server database (the shared Databook) cannot take this collation; it
// compares lower() of both sides through a collation of its own, which
// tells "ß" from "ss" where this folding does not: the server is asked for
// every such spelling of a key (SharpSSpellings).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ff {

// The text as compared without case: upper-cased as the finds do, then
// lower-cased, so plain letters fold as the engine's NOCASE folds them.
QString FoldNoCase(QStringView text);

// The fold of `text` with every "ß" written "ss": one text for all the
// spellings below.
QString FoldSharpS(QStringView text);

// Every spelling of `text`, folded, that the folding counts equal to it
// through "ß" and "ss" alone: the plain fold first (every "ß" as "ss"),
// then with one or more of its "ss" written "ß". At most `limit` of them.
QStringList SharpSSpellings(QStringView text, qsizetype limit = 64);

// <0, 0, >0 as `a` sorts before, with or after `b` under NOCASE: the folded
// texts compared by code point.
int CompareNoCase(QStringView a, QStringView b);

// Replaces NOCASE and adds nocase_fold on an open SQLite connection; other
// drivers are left as they are.
void InstallNoCaseCollation(const QSqlDatabase& db);

} // namespace ff
