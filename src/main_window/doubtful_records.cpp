/*
 * Shows, in one message after the mass transfer, which stored records hold doubtful numbers or
 * dates, with one line per named record.
 */
#include "main_window/doubtful_records.h"

#include "common/text_utils.h"
#include "platform/dialogs/dialogs.h"

#include <QStringList>

namespace ff {

void TellDoubtfulRecords(const QList<DoubtfulRecord>& records)
{
    if (records.isEmpty())
        return;
    QStringList lines;
    // Only the first kMostDoubtfulRecordsNamed records get a line, their values joined by "; ".
    for (const DoubtfulRecord& record : records.mid(0, kMostDoubtfulRecordsNamed)) {
        QStringList values;
        for (const DoubtfulNumber& value : record.values)
            values << DoubtfulNumberLine(value);
        lines << QuotedInMessage(record.key) + QStringLiteral(" - ") + values.join(QStringLiteral("; "));
    }
    // Kinds are gathered from every record, named or only counted, so the heading covers all of
    // them.
    QList<DoubtfulNumber> doubted;
    for (const DoubtfulRecord& record : records)
        doubted << record.values;
    // A message taller than the screen helps nobody: the rest are counted.
    if (records.size() > kMostDoubtfulRecordsNamed)
        lines << QStringLiteral("... and %1 more records.").arg(records.size() - kMostDoubtfulRecordsNamed);
    // With 25 records, the message lists 20 lines and then "... and 5 more records.".
    CurrentDialogs().message(QStringLiteral("Stored, but these records hold values their pages may mean as other "
                                            "%1; check them in the Databook:\n")
                                 .arg(DoubtedKinds(doubted))
                             + lines.join(QLatin1Char('\n')));
}

} // namespace ff
