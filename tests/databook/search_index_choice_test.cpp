// The search by several ranges walks the index of the narrowest one, which
// the file's engine cannot tell by itself, and finds what it found before.
#include "databook/comps_search.h"
#include "databook/search_index_choice.h"
#include "databook_engines.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

class RangeSearch : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        book = newDatabook();
        db.openDataSource(book);
        db.begin();
        // Prices spread wide, living areas spread narrow, sales over 20 years.
        for (int i = 0; i < 2000; ++i)
            db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, CITY, SELLINGPR, GLA, SALEDATE) VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("%1 ELM ST").arg(i), i % 4 ? QStringLiteral("Dover") : QStringLiteral("Reno"),
                     100000.0 + (i * 7919 % 400000), 1000.0 + (i * 104729 % 1000),
                     QDate(2000, 1, 1).addDays(i * 31 % 7300).toString(Qt::ISODate)});
        db.commit();
    }

    // The plan's steps and the keys found, with the query as built and with
    // the index left to the engine.
    std::pair<QString, QStringList> run(const CompsSearchCriteria& k, bool asBuilt = true)
    {
        CompsSearchQuery q = BuildSearchSql(k, db);
        if (!asBuilt)
            q.sql.remove(QRegularExpression(QStringLiteral(" INDEXED BY \\S+")));
        QStringList plan, keys;
        for (const bool explain : {true, false}) {
            QSqlQuery s(db.database());
            EXPECT_TRUE(s.prepare((explain ? QStringLiteral("EXPLAIN QUERY PLAN ") : QString()) + q.sql));
            for (const QVariant& v : q.values)
                s.addBindValue(v);
            EXPECT_TRUE(s.exec()) << q.sql.toStdString();
            while (s.next())
                (explain ? plan : keys) << s.value(explain ? 3 : 1).toString();
        }
        return {plan.join(QLatin1Char('|')), keys};
    }

    QString book;
    DbConnection db;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, RangeSearch, ::testing::Values(Engine::Sqlite), EngineName);

TEST_P(RangeSearch, WalksTheIndexOfTheNarrowestRange)
{
    const struct {
        const char* name;
        const char* price;
        const char* priceRange;
        const char* gla;
        const char* glaRange;
        const char* index;
    } cases[] = {
        {"the price is narrow", "250000", "5000", "1500", "300", "COMPS_SELLINGPR"},
        {"the living area is narrow", "250000", "100000", "1500", "5", "COMPS_GLA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CompsSearchCriteria k;
        k.txtcity = QStringLiteral("dover");
        k.txtPrice = QString::fromLatin1(c.price);
        k.txtPriceRange = QString::fromLatin1(c.priceRange);
        k.txtSQFt = QString::fromLatin1(c.gla);
        k.txtSQftRange = QString::fromLatin1(c.glaRange);
        k.txtSaleDate = QStringLiteral("01/01/2005");
        k.cboSaleRange = QStringLiteral("On or After");
        const auto [plan, keys] = run(k);
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX ") + QString::fromLatin1(c.index))) << plan.toStdString();
        EXPECT_FALSE(keys.isEmpty());
        EXPECT_EQ(keys, run(k, false).second);
    }
    // One range alone: the engine's own choice stands.
    CompsSearchCriteria one;
    one.txtSQFt = QStringLiteral("1500");
    EXPECT_FALSE(BuildSearchSql(one, db).sql.contains(QStringLiteral("INDEXED BY")));
}
