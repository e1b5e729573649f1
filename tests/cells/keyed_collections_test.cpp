#include "cells/cell_model.h"
#include "support/scripted_dialogs.h"

#include <vector>

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

class KeyedCollections : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    ScriptedDialogs dialogs;
};

QStringList NamesOf(const PromptCells& prompts)
{
    QStringList out;
    for (const auto& p : prompts)
        out << p->Name;
    return out;
}

} // namespace

TEST(CleanCellName, RemovesBlanksAndColonsOnlyAndKeysUpperCased)
{
    struct Case {
        QString in, cleaned, key;
    } cases[] = {
        {"Sale Price:", "SalePrice", "SALEPRICE"},
        {"  a : b  ", "ab", "AB"},
        {"Tab\there", "Tab\there", "TAB\tHERE"},
        {"::", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanCellName(c.in), c.cleaned) << c.in.toStdString();
        EXPECT_EQ(CellKey(c.in), c.key) << c.in.toStdString();
    }
}

TEST_F(KeyedCollections, AddKeysTheCleanedNameAndHandsTheCleanedTextBack)
{
    PromptCells prompts;
    QString name = "Sale Price:";
    auto p = prompts.Add(name);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Name, QStringLiteral("SALEPRICE"));
    EXPECT_EQ(name, QStringLiteral("SalePrice"));
    EXPECT_EQ(prompts.Item("sale price"), p);
    EXPECT_EQ(prompts.Count(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(KeyedCollections, DuplicateShowsTheCollectionsOwnMessageAndChangesNothing)
{
    struct Case {
        const char* expected;
        std::function<bool()> addTwice; // true when the second Add gave nothing and one record stays
    };
    auto twice = [](auto& coll, const QString& first, QString second) {
        auto a = coll.Add(first);
        auto b = coll.Add(second);
        return a && !b && coll.Count() == 1 && coll.itemnumber(1) == a;
    };
    WebCells web;
    PromptCells prompts;
    datacells data;
    Orvcells orv;
    rules rl;
    ProfileCells profiles;
    const Case cases[] = {
        {"WebCell salePrice already exists", [&] { return twice(web, "Sale Price", "sale:Price"); }},
        {"PromptCell salePrice already exists", [&] { return twice(prompts, "Sale Price:", "salePrice"); }},
        {"Datacell SALEPRICE already exists", [&] { return twice(data, "sale price", "SALE PRICE"); }},
        {"Orv Cell SalePrice already exists", [&] { return twice(orv, "SALEPRICE", "Sale Price"); }},
        {"Rule AB12C already exists", [&] { return twice(rl, "ab12c", "AB12C"); }},
        {"Profile Cell x already exists", [&] { return twice(profiles, "X", " x "); }},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        EXPECT_TRUE(c.addTwice()) << c.expected;
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_F(KeyedCollections, BlankNamesAreRefusedSilentlyOnlyWhereTheClassTestsForThem)
{
    datacells data;
    Orvcells orv;
    EXPECT_FALSE(data.Add("  "));
    EXPECT_FALSE(orv.Add(" : "));
    EXPECT_EQ(data.Count() + orv.Count(), 0);

    rules rl;
    auto blank = rl.Add("  ");
    ASSERT_TRUE(blank); // accepted under the empty key ...
    EXPECT_FALSE(rl.Item(""));          // ... never found by Item
    EXPECT_TRUE(rl.ItemExists(rl.Count() ? &rl : nullptr, QString())); // but ItemExists has no blank test
    EXPECT_FALSE(rl.Add(""));           // and its key blocks a second one
    EXPECT_TRUE(dialogs.messages().size() == 1);
}

// A prompt is saved under its name and read back by it: one whose name
// cleans to nothing was saved and then lost at the next load, so it is
// refused, with a message, when it is made.
TEST_F(KeyedCollections, APromptWithoutANameLeftIsRefusedWithAMessage)
{
    PromptCells prompts;
    for (const char* name : {" : ", ":", "   ", ""}) {
        dialogs.clear();
        EXPECT_FALSE(prompts.Add(QString::fromLatin1(name))) << name;
        ASSERT_EQ(dialogs.messages().size(), 1) << name;
        EXPECT_TRUE(dialogs.messages().front().startsWith(
            QStringLiteral("A prompt cannot be named \"%1\"").arg(QLatin1String(name))));
    }
    EXPECT_EQ(prompts.Count(), 0);
    dialogs.clear();
    EXPECT_TRUE(prompts.Add("Price:"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(KeyedCollections, DeleteAndItemMissesChangeNothing)
{
    PromptCells prompts;
    prompts.Add("A");
    prompts.Add("B");
    prompts.Add("C");
    prompts.Delete("nope");
    prompts.Delete("");
    EXPECT_FALSE(prompts.Item(""));
    EXPECT_EQ(prompts.Count(), 3);
    prompts.Delete("b");
    EXPECT_EQ(prompts.Count(), 2);
    EXPECT_EQ(prompts.itemnumber(2)->Name, QStringLiteral("C"));
    EXPECT_EQ(NamesOf(prompts), (QStringList{"A", "C"}));
    // The deleted key is free again, and a new record goes to the end.
    ASSERT_TRUE(prompts.Add("B"));
    EXPECT_EQ(NamesOf(prompts), (QStringList{"A", "C", "B"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(KeyedCollections, PositionOutOfRangeGivesNothingOrRaisesByClass)
{
    rules rl;
    rl.Add("R1");
    EXPECT_FALSE(rl.itemnumber(0));
    EXPECT_FALSE(rl.itemnumber(2));
    datacells data;
    EXPECT_FALSE(data.itemnumber(1));

    PromptCells prompts;
    prompts.Add("P");
    EXPECT_THROW(prompts.itemnumber(0), AppError);
    Orvcells orv;
    EXPECT_THROW(orv.itemnumber(1), AppError);
    ProfileCells profiles;
    EXPECT_THROW(profiles.itemnumber(-1), AppError);
}

TEST_F(KeyedCollections, LookupFollowsTheCurrentNameWhileTheOldKeyBlocksAdd)
{
    datacells data;
    auto price = data.Add("PRICE");
    price->Name = "List Price";
    EXPECT_FALSE(data.Item("PRICE"));
    EXPECT_FALSE(data.Item("List Price")); // "LIST PRICE" is not the cleaned "LISTPRICE"
    EXPECT_FALSE(data.Add("PRICE"));
    EXPECT_EQ(dialogs.messages(), QStringList{"Datacell PRICE already exists"});

    // Renamed to a name without blanks, it is found under the new name.
    price->Name = "ListPrice";
    EXPECT_EQ(data.Item("list price"), price);
    EXPECT_TRUE(data.ItemExists("LISTPRICE"));
    EXPECT_EQ(data.TheDataCell(), price);

    // Two records answering to one name: the first in list order wins, and
    // deleting it uncovers the second.
    auto other = data.Add("Other");
    other->Name = "LISTPRICE";
    auto again = data.Add("LISTPRICE"); // the key is free: the first record was filed as PRICE
    ASSERT_TRUE(again);
    EXPECT_EQ(data.Item("ListPrice"), price);
    data.Delete("ListPrice");
    EXPECT_EQ(data.Item("ListPrice"), other);
    EXPECT_EQ(data.Count(), 2);
}

// Until a record is renamed, names are looked up through the keys; the first
// rename must carry every record still held over to the name lookups.
TEST_F(KeyedCollections, TheFirstRenameKeepsEveryOtherRecordFoundByItsName)
{
    datacells data;
    auto a = data.Add("A");
    data.Add("B");
    auto c = data.Add("C");
    auto d = data.Add("D");
    data.Delete("B");
    c->Name = "Z";
    EXPECT_EQ(data.Item("A"), a);
    EXPECT_EQ(data.Item("D"), d);
    EXPECT_EQ(data.Item("Z"), c);
    EXPECT_FALSE(data.Item("B"));
    EXPECT_FALSE(data.Item("C"));
    auto b = data.Add("B"); // its key went with the deleted record
    ASSERT_TRUE(b);
    EXPECT_EQ(data.Item("B"), b);
    d->Name = "A"; // a later record of the same name stays behind the first
    EXPECT_EQ(data.Item("A"), a);
    data.Delete("A");
    EXPECT_EQ(data.Item("A"), d);
    EXPECT_EQ(data.Count(), 3);
}

// A new order keeps the records themselves: the listed ones first, the rest
// after them as they stood; look-ups, renames and removals follow it.
TEST_F(KeyedCollections, ReorderMovesTheRecordsThemselves)
{
    PromptCells prompts;
    auto a = prompts.Add("A");
    auto b = prompts.Add("B");
    auto c = prompts.Add("C");
    auto d = prompts.Add("D");
    const auto stranger = std::make_shared<PromptCell>();
    prompts.reorder({c, stranger, a, c});
    EXPECT_EQ(NamesOf(prompts), (QStringList{"C", "A", "B", "D"}));
    EXPECT_EQ(prompts.itemnumber(1), c);
    EXPECT_EQ(prompts.Item("B"), b);

    // Two records answering to one name: the first in the new order wins.
    d->Name = "A";
    prompts.reorder({d, c});
    EXPECT_EQ(NamesOf(prompts), (QStringList{"A", "C", "A", "B"}));
    EXPECT_EQ(prompts.Item("A"), d);
    prompts.Delete("A");
    EXPECT_EQ(prompts.Item("A"), a);
    EXPECT_FALSE(prompts.Add("C"));
    EXPECT_TRUE(prompts.Add("E"));
    EXPECT_EQ(prompts.Count(), 4);

    // Taken out and filed again under a new name, a record stays itself and
    // its old key is free.
    prompts.Delete("B");
    b->Name = "Bee:";
    EXPECT_TRUE(prompts.Adopt(b));
    EXPECT_EQ(QString(b->Name), "BEE");
    EXPECT_EQ(prompts.Item("bee"), b);
    EXPECT_EQ(prompts.itemnumber(prompts.Count()), b);
    EXPECT_TRUE(prompts.Add("B"));
    const auto twin = std::make_shared<PromptCell>();
    twin->Name = "E";
    EXPECT_FALSE(prompts.Adopt(twin));
    EXPECT_EQ(dialogs.messages().last(), "PromptCell E already exists");
}

// AddNewKey appends without looking at the key index, which files the new
// keys at its next use: every look-up, refusal, rename and removal after it
// must see them as if Add had filed them.
TEST_F(KeyedCollections, KeysAddedUnfiledAnswerAsAddedOnes)
{
    WebCells cells;
    std::vector<std::shared_ptr<webcell>> added;
    for (int i = 1; i <= 100; ++i) // through the key index's growth
        added.push_back(cells.AddNewKey(QStringLiteral("MS__ID%1").arg(i)));
    ASSERT_EQ(cells.Count(), 100);
    EXPECT_EQ(added[0]->Name, QStringLiteral("MS__ID1"));
    EXPECT_EQ(cells.Item("ms__id1"), added[0]);
    EXPECT_EQ(cells.Item("MS__ID100"), added[99]);
    EXPECT_FALSE(cells.Add("ms__id7"));
    EXPECT_EQ(dialogs.messages(), QStringList{"WebCell ms__id7 already exists"});

    // Unfiled keys still block Add after a rename splits names from keys,
    // and a removal takes the right record out.
    auto more = cells.AddNewKey("MS__ID101");
    auto last = cells.AddNewKey("MS__ID102");
    more->Name = "RENAMED";
    EXPECT_FALSE(cells.Add("MS__ID101"));
    EXPECT_TRUE(cells.HasKey("MS__ID102"));
    EXPECT_EQ(cells.Item("RENAMED"), more);
    cells.Delete("MS__ID50");
    EXPECT_FALSE(cells.Item("MS__ID50"));
    EXPECT_FALSE(cells.HasKey("MS__ID50"));
    EXPECT_EQ(cells.Item("MS__ID51"), added[50]);
    EXPECT_EQ(cells.Item("MS__ID102"), last);
    EXPECT_EQ(cells.Count(), 101);
    ASSERT_TRUE(cells.Add("MS__ID50")); // its key went with it

    // Appended after the removal, unfiled again, then found.
    auto after = cells.AddNewKey("MS__ID103");
    EXPECT_EQ(cells.Item("MS__ID103"), after);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(KeyedCollections, ARecordsNamePassedAsTheNameIsNotCleanedInPlace)
{
    datacells held;
    auto renamed = held.Add("Beds");
    auto given = std::make_shared<datacell>();
    given->Name = "Sale Price:";
    datacells other;
    ASSERT_TRUE(other.Add(given->Name));
    EXPECT_TRUE(other.Item(given->Name));
    EXPECT_TRUE(other.ItemExists(given->Name));
    EXPECT_TRUE(held.ItemExists(std::make_shared<datacells>(), given->Name) == false);
    EXPECT_EQ(given->Name, QStringLiteral("Sale Price:"));
    // Renaming the held record in place re-indexes it.
    renamed->Name = given->Name;
    EXPECT_EQ(given->Name, QStringLiteral("Sale Price:"));
    EXPECT_FALSE(held.Item("BEDS"));
    renamed->Name = "Bedrooms";
    EXPECT_EQ(held.Item("bedrooms"), renamed);
}

TEST_F(KeyedCollections, ItemExistsAnswersForTheCollectionItIsGiven)
{
    datacells mine;
    datacells theirs;
    auto t = theirs.Add("Beds");
    EXPECT_TRUE(mine.ItemExists(&theirs, "beds"));
    EXPECT_FALSE(mine.ItemExists(&mine, "beds"));
    EXPECT_FALSE(mine.ItemExists(static_cast<datacells*>(nullptr), "beds"));

    // Web cells always answer for themselves.
    WebCells web;
    WebCells other;
    other.Add("X");
    web.Add("Y");
    EXPECT_FALSE(web.ItemExists(&other, "X"));
    EXPECT_TRUE(web.ItemExists(&other, "Y"));
    auto shared = std::make_shared<WebCells>();
    EXPECT_TRUE(web.ItemExists(shared, "Y"));
    EXPECT_EQ(web.TheCell()->Name, QStringLiteral("Y"));
    (void)t;
}

TEST_F(KeyedCollections, WalkingGivesTheAddOrder)
{
    for (const char* n : {"z", "b", "m", "a"})
        gWebCells->Add(n);
    QStringList walked;
    for (const auto& c : *gWebCells.get())
        walked << c->Name;
    EXPECT_EQ(walked, (QStringList{"Z", "B", "M", "A"}));
}

TEST_F(KeyedCollections, OwnedCollectionsAreMadeOnFirstReadAndSharedWhenSet)
{
    auto cell = std::make_shared<datacell>();
    auto r = cell->rules();
    EXPECT_EQ(r->Count(), 0);
    r->Add("R1");
    EXPECT_EQ(cell->rules(), r);
    EXPECT_EQ(cell->rules()->Count(), 1);

    auto a = std::make_shared<PromptCell>();
    auto b = std::make_shared<PromptCell>();
    b->setDatacells(a->datacells());
    a->datacells()->Add("Beds");
    EXPECT_TRUE(b->datacells()->Item("BEDS"));

    EXPECT_EQ(datacell{}.Direction, 0);
    EXPECT_EQ(datacell{}.RelationShip, 0);
    EXPECT_EQ(orvcell{}.RelationShip, 0);
    EXPECT_EQ(PromptCell{}.Direction, 0);
}

TEST_F(KeyedCollections, CurrentCellGlobalsMakeAFreshCellWhenEmptied)
{
    gPromptCell->Name = "Price";
    auto held = gPromptCell.peek();
    gPromptCell = nullptr;
    EXPECT_TRUE(gPromptCell.isEmpty());
    EXPECT_TRUE(gPromptCell->Name.isEmpty());
    EXPECT_NE(gPromptCell.peek(), held);
}

TEST_F(KeyedCollections, RecordsHeldElsewhereOutliveTheirDeletionAndTheirCollection)
{
    // A record is made in one block with the collection's own bookkeeping:
    // letting go of either must leave the other whole.
    std::shared_ptr<webcell> kept, moved;
    {
        WebCells cells;
        for (int i = 0; i < 50; ++i)
            cells.AddNewKey(QStringLiteral("MS__ID%1").arg(i))->Data = QString::number(i);
        kept = cells.Item(QStringLiteral("MS__ID7"));
        moved = cells.Item(QStringLiteral("MS__ID9"));
        cells.Delete(QStringLiteral("MS__ID9"));
        EXPECT_EQ(cells.Item(QStringLiteral("MS__ID9")), nullptr);
        EXPECT_EQ(moved->Data, QStringLiteral("9"));
        WebCells other;
        moved->Name = QStringLiteral("MOVED");
        ASSERT_TRUE(other.Adopt(moved));
        EXPECT_EQ(other.Item(QStringLiteral("moved")), moved);
        cells.reorder({kept});
        EXPECT_EQ(cells.itemnumber(1), kept);
    } // both collections go; the records held here stay
    EXPECT_EQ(kept->Data, QStringLiteral("7"));
    EXPECT_EQ(moved->Data, QStringLiteral("9"));
    kept->Name = QStringLiteral("RENAMED"); // no collection watches it now
    EXPECT_EQ(kept->Name, QStringLiteral("RENAMED"));
}
