#include "databook/databook_key_fold.h"

#include "databook/data_control.h"
#include "databook/nocase_collation.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QSqlQuery>

namespace ff {

namespace {

// The keys that hold two or more records spelled otherwise than in case of
// A-Z alone ("9 GROSSE STRASSE" beside "9 GROẞE STRASSE", "l'école" beside
// "L'ÉCOLE"): an older folding counted them two keys. Records of one key in one spelling are an older
// matter the save has always left (it adds one beside them).
QStringList KeysHeldTwice(DbConnection& db)
{
    constexpr int kShown = 10;
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT min(\"CENTRALKEY\" COLLATE BINARY), count(*) FROM \"COMPS\" GROUP BY \"CENTRALKEY\" COLLATE NOCASE "
                             "HAVING count(*) > 1 AND count(DISTINCT upper(\"CENTRALKEY\")) > 1 "
                             "ORDER BY 1 COLLATE NOCASE LIMIT ?"));
    q.addBindValue(kShown + 1);
    QStringList out;
    if (!q.exec())
        return out; // the records stay as they are; only the word is lost
    while (q.next())
        out << (out.size() == kShown ? QStringLiteral("...")
                                      : QStringLiteral("%1 (%2 records)").arg(q.value(0).toString()).arg(q.value(1).toInt()));
    return out;
}

} // namespace

void BringDatabookKeysUpToDate(DataControl& dc)
{
    DbConnection& db = dc.connection();
    const NoCaseRebuild done = RebuildNoCaseIndexes(db);
    const QString shown = QDir::toNativeSeparators(dc.dataSource());
    if (done.outcome == NoCaseRebuild::NotRebuilt) {
        CurrentDialogs().message(
            QStringLiteral("The Databook %1 was written by an older version of the program and could not be brought "
                           "up to date: %2  Until it is, its keys are looked up without its indexes (more slowly) "
                           "and nothing is saved into it.")
                .arg(shown, done.why));
        return;
    }
    if (done.outcome != NoCaseRebuild::Rebuilt)
        return;
    const QStringList twice = KeysHeldTwice(db);
    if (twice.isEmpty() && done.madeNonUnique.isEmpty())
        return;
    QString text = QStringLiteral("The Databook %1 was brought up to date: its keys now compare without case for every "
                                  "letter, and every spelling of \"ss\" is one key.")
                       .arg(shown);
    if (!twice.isEmpty())
        text += QStringLiteral("  These keys were stored as two or more records under their spellings: %1.  "
                               "Keep the record you want of each and delete the others.")
                    .arg(twice.join(QStringLiteral(", ")));
    if (!done.madeNonUnique.isEmpty())
        text += QStringLiteral("  Its index %1 no longer refuses a second record of a key, since records of one key "
                               "stand in it already.")
                    .arg(done.madeNonUnique.join(QStringLiteral(", ")));
    CurrentDialogs().message(text);
}

} // namespace ff
