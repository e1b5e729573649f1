#include "common/key_table.h"

#include <QString>
#include <map>
#include <memory>
#include <random>
#include <vector>
#include <gtest/gtest.h>

using namespace ff;

namespace {

struct Rec {
    QString key;
};

// Every key of the model is found as its record, and no other key is.
void ExpectSameAs(const KeyTable<Rec>& table, const std::map<QString, Rec*>& model,
                  const std::vector<std::unique_ptr<Rec>>& all)
{
    ASSERT_EQ(table.size(), qsizetype(model.size()));
    for (const auto& r : all) {
        const auto it = model.find(r->key);
        EXPECT_EQ(table.find(r->key), it == model.end() ? nullptr : it->second) << r->key.toStdString();
    }
}

} // namespace

TEST(KeyTable, FirstRecordOfAKeyStaysFiled)
{
    Rec a{QStringLiteral("MS__ID1")}, b{QStringLiteral("MS__ID1")}, c{QStringLiteral("MS__ID2")};
    KeyTable<Rec> table;
    EXPECT_EQ(table.find(a.key), nullptr);
    EXPECT_EQ(table.insert(&a), &a);
    EXPECT_EQ(table.insert(&b), &a); // a second record of the key is refused
    EXPECT_EQ(table.insert(&c), &c);
    table.remove(&b); // not the filed one: nothing changes
    EXPECT_EQ(table.find(QStringLiteral("MS__ID1")), &a);
    table.remove(&a);
    EXPECT_EQ(table.find(QStringLiteral("MS__ID1")), nullptr);
    EXPECT_EQ(table.find(QStringLiteral("MS__ID2")), &c);
    EXPECT_EQ(table.size(), 1);
}

// Removals in a crowded table move later entries of a probe run back into
// the hole; a wrong move loses a record or finds a removed one. Random
// adds and removals over few keys, through every growth, against a model.
TEST(KeyTable, AddsAndRemovalsAgreeWithAModel)
{
    std::vector<std::unique_ptr<Rec>> all;
    for (int i = 0; i < 200; ++i)
        all.push_back(std::make_unique<Rec>(Rec{QStringLiteral("K%1").arg(i)}));
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        KeyTable<Rec> table;
        if (round % 2)
            table.reserve(150);
        std::map<QString, Rec*> model;
        const int keys = 20 + round * 60; // from a crowded small table to many growths
        for (int step = 0; step < 3000; ++step) {
            Rec* r = all[random() % unsigned(keys)].get();
            if (random() % 3 == 0) {
                table.remove(r);
                model.erase(r->key);
            } else {
                EXPECT_EQ(table.insert(r), r);
                model[r->key] = r;
            }
            if (step % 50 == 0)
                ExpectSameAs(table, model, all);
        }
        ExpectSameAs(table, model, all);
    }
}

// Filing in bulk goes region by region; it must leave what filing one by
// one in the given order leaves: the first record of a key keeps it.
TEST(KeyTable, BulkFilingKeepsTheFirstRecordOfEachKey)
{
    std::vector<std::unique_ptr<Rec>> all;
    for (int i = 0; i < 12000; ++i) // past the size filed one by one
        all.push_back(std::make_unique<Rec>(Rec{QStringLiteral("MS__ID%1").arg(i % 10000)}));
    for (const bool filledBefore : {false, true}) {
        KeyTable<Rec> table;
        std::vector<std::pair<std::size_t, Rec*>> items;
        for (const auto& r : all)
            items.emplace_back(KeyTable<Rec>::HashOf(r->key), r.get());
        if (filledBefore) { // a record filed already keeps its key
            EXPECT_EQ(table.insert(all[11000].get()), all[11000].get());
        }
        table.insertAll(items);
        EXPECT_EQ(table.size(), 10000);
        for (int i = 0; i < 10000; ++i) {
            const Rec* first = filledBefore && i == 1000 ? all[11000].get() : all[size_t(i)].get();
            ASSERT_EQ(table.find(all[size_t(i)]->key), first) << i;
        }
        table.remove(all[5].get());
        EXPECT_EQ(table.find(all[5]->key), nullptr);
        EXPECT_EQ(table.find(all[6]->key), all[6].get());
    }
}
