#pragma once
// The address-part search's index on a Databook file. "Contains" on the key
// and the address (LIKE '%text%') cannot use an ordinary index and reads
// every record; a trigram index (SQLite's full-text engine) names the few
// records that can hold the text, and the search's own comparison then
// decides on those alone, so the index changes the speed and never the
// result.
//
// The index folds case its own way. Where that could differ from the
// search's folding it is not trusted: a search text is looked up only by
// its runs of letters on which both foldings agree (the plain letters,
// `IsPlainSearchLetter`), and the records that hold any other character are
// always candidates (a partial index lists them). So every record the
// comparison finds is among the candidates.
//
// Triggers keep the index in step with COMPS, so every writer of the file
// (the program, another tool with the same engine) keeps it right. A server
// Databook has none of this: it searches with its own operators.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ff {

class DbConnection;

// The COMPS fields the index covers (the search form's "Search Addr:" and
// "Address:").
QStringList AddressSearchFields();

// True for a character on which the index's folding and the search's agree:
// each folds to one plain letter, and the two that fold alike for the one
// fold alike for the other.
bool IsPlainSearchLetter(QChar c);

// True when the Databook file has the whole index (table, triggers, partial
// indexes) for its COMPS table. Always false on a server.
bool HasAddressSearchIndex(DbConnection& db);

// Makes the index on a Databook file whose COMPS lacks it (or any part of
// it), filled from the records already there, in one transaction. A server
// Databook, a COMPS without the fields, or a file that cannot be written is
// left as it is. True when the index is in place afterwards.
bool EnsureAddressSearchIndex(DbConnection& db);

// Inside a transaction: makes the index's lists of the records it cannot
// narrow again in the engine's plain order (a file whose lists an older
// version ordered by the fields' NOCASE, which the engine's other programs
// lack).
void RemakeAddressSearchWideIndexes(DbConnection& db);

// The condition that narrows "field contains text" to the index's
// candidates ("rowid IN (...)" over the COMPS table named `quotedTable`),
// with its values; empty when the index cannot narrow it (no index, a field
// it does not cover, or a text without three plain letters in a row).
struct AddressCandidates {
    QString sql;
    QVariantList values;
};
AddressCandidates AddressSearchCandidates(DbConnection& db, const QString& quotedTable, const QString& field,
                                          const QString& text);

} // namespace ff
