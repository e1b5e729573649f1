// The mass transfer's closing words on numbers: each record stored with a
// value in doubt is named with its values, a value that is no number too; a
// walk of many such records names the first ones and counts the rest, so the
// message stays on the screen.
#include "main_window/doubtful_records.h"

#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(DoubtfulRecords, EachRecordIsNamedWithItsValuesAndALongWalkCountsTheRest)
{
    test::ScriptedDialogs dialogs;
    TellDoubtfulRecords({});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const DoubtfulNumber price{QStringLiteral("SELLINGPR"), QStringLiteral("184.500 €"), NumberDoubt::GroupingDots};
    const DoubtfulNumber area{QStringLiteral("GLA"), QStringLiteral("AREA UNIT"), NumberDoubt::NoNumber};
    QList<DoubtfulRecord> records;
    records.append({QStringLiteral("CALLE MAYOR, 7"), {price, area}});
    for (int i = 1; i < kMostDoubtfulRecordsNamed + 3; ++i)
        records.append({QStringLiteral("CALLE NUEVA, %1").arg(i), {price}});
    TellDoubtfulRecords(records);

    ASSERT_EQ(dialogs.messages().size(), 1);
    const QStringList lines = dialogs.messages().first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1 + kMostDoubtfulRecordsNamed + 1);
    EXPECT_EQ(lines[1], QStringLiteral("CALLE MAYOR, 7 - SELLINGPR: \"184.500 €\" reads as 184.5 (its dots group "
                                       "thousands); GLA: \"AREA UNIT\" reads as 0 (no number)"));
    EXPECT_TRUE(lines[kMostDoubtfulRecordsNamed].startsWith(
        QStringLiteral("CALLE NUEVA, %1 - ").arg(kMostDoubtfulRecordsNamed - 1)));
    EXPECT_EQ(lines.back(), QStringLiteral("... and 3 more records."));
}

} // namespace
} // namespace ff
