/*
 * Runs the NOCASE index rebuild on the control's connection and turns its outcome into at most one
 * message. That message is either the reason it was not rebuilt, or, after a rebuild, the keys
 * stored twice and the indexes that lost UNIQUE.
 */
#include "databook/databook_key_fold.h"

#include "databook/data_control.h"
#include "databook/nocase_collation.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>

namespace ff {

void BringDatabookKeysUpToDate(DataControl& dc)
{
    DbConnection& db = dc.connection();
    const NoCaseRebuild done = RebuildNoCaseIndexes(db);
    const QString shown = QDir::toNativeSeparators(dc.dataSource());
    // Only the NotRebuilt outcome's reason `why` is shown here, and the file is named by its data
    // source in native separators.
    if (done.outcome == NoCaseRebuild::NotRebuilt) {
        CurrentDialogs().message(
            QStringLiteral("The Databook %1 was written by an older version of the program and could not be brought "
                           "up to date: %2  Until it is, its keys are looked up without its indexes (more slowly) "
                           "and nothing is saved into it.")
                .arg(shown, done.why));
        return;
    }
    // Any outcome besides these two ends here without a word.
    if (done.outcome != NoCaseRebuild::Rebuilt)
        return;
    const QStringList& twice = done.keysHeldTwice;
    // A rebuild that found no doubled keys and remade no index is not reported.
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
