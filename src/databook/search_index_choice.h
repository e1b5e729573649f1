#pragma once
// Which index a search by ranges should walk. With several ranges (a price,
// a living area, sales since a date) the file's engine rates every range as
// equally narrow, whatever the numbers, and may walk the index of the
// widest; the narrowest one is found by counting, through each index, the
// records its range holds (each count stops at the fewest found so far, so
// the counting costs about the narrowest range a few times over).

#include <QList>
#include <QString>
#include <QVariantList>

namespace ff {

class DbConnection;

// One condition of the search on one column ("GLA" BETWEEN ? AND ?).
struct RangeTerm {
    QString column; // the schema's spelling
    QString condition;
    QVariantList values;
};

// The name of the index to walk on a Databook file: of the indexes that
// lead with a term's column, the one whose term holds the fewest records.
// "" when fewer than two terms have such an index (the engine's own choice
// is then right) and on a server, whose statistics rate ranges by their
// values.
QString NarrowestRangeIndex(DbConnection& db, const QString& table, const QList<RangeTerm>& terms);

} // namespace ff
