// The mass transfer's closing words on numbers and dates: each record stored with a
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
    const DoubtfulNumber date{QStringLiteral("SALEDATE"), QStringLiteral("Listed: soon"), NumberDoubt::NoDate};
    QList<DoubtfulRecord> records;
    records.append({QStringLiteral("CALLE MAYOR, 7"), {price, area}});
    records.append({QStringLiteral("CALLE NUEVA, 0"), {date}});
    for (int i = 1; i < kMostDoubtfulRecordsNamed + 2; ++i)
        records.append({QStringLiteral("CALLE NUEVA, %1").arg(i), {price}});
    TellDoubtfulRecords(records);

    ASSERT_EQ(dialogs.messages().size(), 1);
    const QStringList lines = dialogs.messages().first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1 + kMostDoubtfulRecordsNamed + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Stored, but these records hold values their pages may mean as other numbers "
                                       "or dates; check them in the Databook:"));
    EXPECT_EQ(lines[1], QStringLiteral("CALLE MAYOR, 7 - SELLINGPR: \"184.500 €\" reads as 184.5 (its dots group "
                                       "thousands); GLA: \"AREA UNIT\" reads as 0 (no number)"));
    EXPECT_EQ(lines[2], QStringLiteral("CALLE NUEVA, 0 - SALEDATE: \"Listed: soon\" reads as 12/30/1899 (no date: "
                                       "the date that stands for none)"));
    EXPECT_TRUE(lines[kMostDoubtfulRecordsNamed].startsWith(
        QStringLiteral("CALLE NUEVA, %1 - ").arg(kMostDoubtfulRecordsNamed - 2)));
    EXPECT_EQ(lines.back(), QStringLiteral("... and 3 more records."));
}

} // namespace
} // namespace ff
