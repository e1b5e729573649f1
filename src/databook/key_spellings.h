#pragma once
// How a server finds a text with "ss" in it through the index every server
// Databook has, the one on lower() of its key, where its own index of the
// fold with "ß" written "ss" (COMPS_CENTRALKEY_SS) is missing: a Databook
// made before that index existed, used by a role that may not add it. Both
// give a narrowing only, a set of rows that holds every match; the fold
// comparison (DbConnection::sharpSFold) decides which of them match.

#include <QString>
#include <QStringList>

namespace ff {

// Every way of writing `text` with its "ss" as "ß": each run of "s" and "S"
// tiled with single letters and pairs written "ß" (and, when `capitalToo`,
// also "ẞ"), `text` itself first. Lower-cased as the server lowers both
// sides, they are every text whose fold with "ß" and "ẞ" written "ss" is
// the text's. Empty when there would be more than `limit` of them.
QStringList SharpSSpellings(const QString& text, bool capitalToo, int limit);

// Two bounds, in the order of the collation nocase (ICU's root collation at
// secondary strength), between which lies every text that lower-cases to
// one the collation counts equal to `fold` once its "ß" are written "ss"
// (any number of them, in any case). `fold` is a FoldNoCase text that holds
// "ss". The range holds `from`, not `before`.
struct NoCaseRange {
    QString from;
    QString before;
};
NoCaseRange NoCaseFoldRange(const QString& fold);

} // namespace ff
