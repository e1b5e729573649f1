#include "editors/vrn_form_list.h"

#include "appraisal_link/comp_types.h"
#include "common/text_utils.h"

#include <QHash>

namespace ff {

namespace {

// The printed names we know, with the agency form number and edition where
// the form carries one; every other form is titled with its code until its
// title is known.
const QHash<QString, QString>& KnownTitles()
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("UA5"), QStringLiteral("Uniform Residential Report  (FHLMC 70 / FNMA 1004   03/05)")},
        {QStringLiteral("704SUMRY"), QStringLiteral("Custom Limited")},
        {QStringLiteral("LAR"), QStringLiteral("Vacant Land")},
        {QStringLiteral("MOB"), QStringLiteral("Mobile Home")},
    };
    return titles;
}

} // namespace

QStringList VrnFormEntries()
{
    // The known-form test and the chooser share one list of codes.
    QStringList entries;
    for (const QString& code : QString(kKnownFormTypes).split(QLatin1Char(','), Qt::SkipEmptyParts))
        entries.append(code + QLatin1Char(',') + KnownTitles().value(code, code));
    return entries;
}

VrnFormChoice SplitVrnFormEntry(const QString& entry)
{
    const QString comma = QStringLiteral(",");
    return {SplitLR(entry, QStringLiteral("L"), comma), SplitLR(entry, QStringLiteral("R"), comma)};
}

} // namespace ff
