// The shipped rules catalogue: written on first use, opened read only, one
// row for every rule name the engine dispatches, and the pickers' lists.

#include "cells/rule_dispatch.h"
#include "databook/db_connection.h"
#include "editors/rules_catalogue.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ff {
namespace {

// The entry of the dispatch order that decides a name: the first whose test
// fits it (84 and 89 share one name; the first of them is taken).
const RuleTestEntry* DecidingEntry(const QString& name)
{
    // Entries are tried in dispatch order; a Contains entry fits any name holding its phrase, the
    // others only an equal name, and the first fit decides.
    for (const RuleTestEntry& e : RuleTestOrder()) {
        const QLatin1StringView phrase(e.phrase);
        const bool fits = e.test == RuleTest::Contains ? name.contains(phrase) : name == phrase;
        if (fits)
            return &e;
    }
    return nullptr;
}

// Each test gets a fresh catalogue written under a temporary folder and the rows read from it.
class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder is given without a trailing separator here and with one in the read-only
        // test; both reach the same rules.mdb.
        OpenRulesCatalogue(adorules, dir.path() + QStringLiteral("/Fieldferry"));
        rows = ReadRuleCatalogue(adorules);
    }
    // Linear search by exact Description; the first match or nullptr.
    const RuleCatalogueRow* row(const QString& description) const
    {
        for (const RuleCatalogueRow& r : rows)
            if (r.Description == description)
                return &r;
        return nullptr;
    }
    QTemporaryDir dir;
    DataControl adorules;
    QList<RuleCatalogueRow> rows;
};

TEST_F(ShippedCatalogue, HasOneRowForEveryRuleNameTheEngineDispatches)
{
    QSet<QString> described;
    for (const RuleCatalogueRow& r : rows) {
        // RuleName turns a row's Description into the name the engine dispatches on.
        const QString name = RuleName(r.Description);
        const RuleTestEntry* entry = DecidingEntry(name);
        ASSERT_NE(entry, nullptr) << qPrintable(r.Description) << " is no rule the engine knows";
        // A name an earlier "contains" test catches would run another rule.
        EXPECT_EQ(QString::fromLatin1(entry->phrase), name) << qPrintable(r.Description);
        EXPECT_FALSE(described.contains(name)) << qPrintable(r.Description) << " listed twice";
        described.insert(name);
        EXPECT_FALSE(r.Explanation.isEmpty()) << qPrintable(r.Description);
        // Every row must be offered for at least one kind and listed in at least one category.
        EXPECT_TRUE(r.PromptRule || r.DataRule || r.OrvRule) << qPrintable(r.Description);
        EXPECT_GE(r.firstCategory(), 0) << qPrintable(r.Description);
        // A row that needs a dialog but names no form must carry the title and data the generic
        // dialog shows.
        if (r.dialogrequired && r.DialogForm.isEmpty()) {
            EXPECT_FALSE(r.dialogtitle.isEmpty()) << qPrintable(r.Description);
            EXPECT_FALSE(r.dialogData.isEmpty()) << qPrintable(r.Description);
        }
        if (r.DialogForm == kDialogInputBox2) {
            EXPECT_FALSE(r.DialogPrompt1.isEmpty()) << qPrintable(r.Description);
            EXPECT_FALSE(r.DialogPrompt2.isEmpty()) << qPrintable(r.Description);
        }
    }
    // The reverse check: every dispatched phrase has a row, so rows and phrases pair one to one.
    for (const RuleTestEntry& e : RuleTestOrder())
        EXPECT_TRUE(described.contains(QString::fromLatin1(e.phrase))) << e.phrase << " has no catalogue row";
}

TEST_F(ShippedCatalogue, IsWrittenOnceAndOpenedOnlyForReading)
{
    const QString path = dir.path() + QStringLiteral("/Fieldferry/rules.mdb");
    ASSERT_TRUE(QFile::exists(path));
    // The catalogue connection is read only, so a write fails with AppError.
    EXPECT_THROW(adorules.connection().exec(QStringLiteral("DELETE FROM rules")), AppError);

    // A catalogue already in the program folder is used as it stands.
    adorules.Close();
    {
        // A separate connection edits the file; the inner scope closes it before the catalogue is
        // reopened.
        DbConnection db;
        db.openFile(path);
        db.exec(QStringLiteral("DELETE FROM rules WHERE Description <> 'CLEAR RESULTS'"));
    }
    // Reopening keeps the existing file as it stands rather than writing it again, so only CLEAR
    // RESULTS remains.
    OpenRulesCatalogue(adorules, dir.path() + QStringLiteral("/Fieldferry/"));
    ASSERT_EQ(ReadRuleCatalogue(adorules).size(), 1);
}

TEST_F(ShippedCatalogue, PickersListEachRowInItsFirstCategoryAndFavoritesEverywhere)
{
    const RuleCatalogueRow* both = nullptr;
    const RuleCatalogueRow* favoriteNotForPrompts = nullptr;
    for (const RuleCatalogueRow& r : rows) {
        // The first row flagged for both Append and Remove shows which of its categories it is
        // listed under.
        if (r.Append && r.Remove && !both)
            both = &r;
        if (r.Favorites && !r.PromptRule && !favoriteNotForPrompts)
            favoriteNotForPrompts = &r;
    }
    ASSERT_NE(both, nullptr);
    ASSERT_NE(favoriteNotForPrompts, nullptr);
    for (RuleKind kind : {RuleKind::Prompt, RuleKind::Data, RuleKind::Orv}) {
        const RuleCategoryLists lists = FillRuleCategories(rows, kind);
        // A row flagged for several categories appears only in its first, Append, and not in
        // Remove.
        if (both->offeredFor(kind)) {
            EXPECT_TRUE(lists[kAppendCategory].contains(both->Description));
            EXPECT_FALSE(lists[kRemoveCategory].contains(both->Description));
        }
        // Favorites list the row for every kind, even Prompt, which the row is not flagged for.
        EXPECT_TRUE(lists[kFavoritesCategory].contains(favoriteNotForPrompts->Description));
    }
    // Rows keep the catalogue's order in their lists.
    const RuleCategoryLists data = FillRuleCategories(rows, RuleKind::Data);
    EXPECT_LT(data[kCaseCategory].indexOf(QStringLiteral("UPPERCASE")),
              data[kCaseCategory].indexOf(QStringLiteral("LOWERCASE")));
}

TEST_F(ShippedCatalogue, SelectsOneDescriptionAsABoundValue)
{
    // The lowercase value still finds the uppercase Description.
    AdoSelectDescription(adorules, QStringLiteral("clear results"));
    QList<RuleCatalogueRow> picked = ReadRuleCatalogue(adorules);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0].Description, QStringLiteral("CLEAR RESULTS"));

    // The value is bound rather than spliced into the query, so the quotes are taken literally and
    // no row matches.
    AdoSelectDescription(adorules, QStringLiteral("X' OR '1'='1"));
    EXPECT_TRUE(ReadRuleCatalogue(adorules).isEmpty());

    // A blank description selects every row again.
    AdoSelectDescription(adorules, QStringLiteral("  "));
    EXPECT_EQ(ReadRuleCatalogue(adorules).size(), rows.size());
}

TEST(RuleCategories, FollowTheKindAndTheFirstCategoryFlag)
{
    RuleCatalogueRow several;
    several.Description = QStringLiteral("SEVERAL");
    several.DataRule = true;
    several.Replace = several.Case = several.Misc = true;
    RuleCatalogueRow none;
    none.Description = QStringLiteral("NONE");
    none.DataRule = true;
    RuleCatalogueRow noneFavorite = none;
    noneFavorite.Description = QStringLiteral("NONE FAVORITE");
    noneFavorite.Favorites = true;
    const QList<RuleCatalogueRow> rows{several, none, noneFavorite};

    const RuleCategoryLists data = FillRuleCategories(rows, RuleKind::Data);
    // SEVERAL appears only under Replace, the first of its three category flags.
    EXPECT_EQ(data[kReplaceCategory], QStringList{QStringLiteral("SEVERAL")});
    EXPECT_TRUE(data[kCaseCategory].isEmpty());
    EXPECT_TRUE(data[kMiscCategory].isEmpty());
    // NONE has no category and is listed nowhere; NONE FAVORITE appears only in Favorites.
    EXPECT_EQ(data[kFavoritesCategory], QStringList{QStringLiteral("NONE FAVORITE")});

    const RuleCategoryLists prompt = FillRuleCategories(rows, RuleKind::Prompt);
    // No row is a prompt rule, so every category before Favorites is empty for prompts, yet
    // Favorites still lists NONE FAVORITE.
    for (int c = 0; c < kFavoritesCategory; ++c)
        EXPECT_TRUE(prompt[c].isEmpty()) << c;
    EXPECT_EQ(prompt[kFavoritesCategory], QStringList{QStringLiteral("NONE FAVORITE")});

    // An empty catalogue yields empty lists.
    EXPECT_TRUE(FillRuleCategories({}, RuleKind::Orv)[kAppendCategory].isEmpty());
}

} // namespace
} // namespace ff
