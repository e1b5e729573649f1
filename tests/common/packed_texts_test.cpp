// Texts packed side by side into shared blocks read, change and outlive
// their maker as texts of their own.
#include "common/packed_texts.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace ff {
namespace {

TEST(PackedTexts, ReadAsTextsOfTheirOwnWithTheirNullAfterThem)
{
    // Enough texts to fill several blocks, one long enough to go apart, and
    // an empty one.
    QStringList given;
    for (int i = 0; i < 300; ++i)
        given << QStringLiteral("MS__ID%1").arg(i * 7919);
    given << QString(200, QLatin1Char('x')) << QString() << QStringLiteral("\u00e9t\u00e9");
    QStringList made;
    {
        PackedTexts maker;
        for (const QString& text : given)
            made << maker.copy(text);
    } // the maker goes first: the texts keep their blocks
    ASSERT_EQ(made, given);
    QHash<QString, int> byText;
    for (int i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].utf16()[made[i].size()], u'\0'); // as C strings read them
        EXPECT_EQ(qHash(made[i]), qHash(given[i]));
        byText.insert(made[i], i);
    }
    EXPECT_EQ(byText.value(given[17]), 17);
}

TEST(PackedTexts, AChangedTextLeavesItsNeighboursAlone)
{
    auto maker = std::make_unique<PackedTexts>();
    QString a = maker->copy(u"MS__ID1");
    QString b = maker->copy(u"MS__ID2");
    QString c = maker->copy(u"MS__ID3");
    a.append(QStringLiteral("-S2"));
    b[0] = QLatin1Char('m');
    EXPECT_EQ(a, QStringLiteral("MS__ID1-S2"));
    EXPECT_EQ(b, QStringLiteral("mS__ID2"));
    EXPECT_EQ(c, QStringLiteral("MS__ID3"));
    // The last text left in its block grows over the room its neighbours
    // had; a text made elsewhere from the block stays as it was.
    QString d = maker->copy(u"MS__ID4");
    const QString e = c.left(5);
    maker.reset();
    b = QString();
    d = QString();
    c.append(QStringLiteral("-S12345678901234"));
    EXPECT_EQ(c, QStringLiteral("MS__ID3-S12345678901234"));
    EXPECT_EQ(e, QStringLiteral("MS__I"));
    EXPECT_EQ(a, QStringLiteral("MS__ID1-S2"));
}

} // namespace
} // namespace ff
