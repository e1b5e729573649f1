// The table of page texts for prompts without rules: for every case setting
// it must give what stepping and trimming each cell's text on one line (as
// labels compare), one by one, gives.
#include "mining/page_texts.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "common/shown_text.h"
#include "common/text_utils.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Each test starts and ends with rule preferences reset, because the tests write
// gAutoTrimPromptCase and gPromptCaseChoice, which other suites also read.
class PageTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRulePreferences(); }
    void TearDown() override { ResetRulePreferences(); }
};

TEST_F(PageTextsTest, AgreesWithSteppingEachCellForEveryCaseSetting)
{
    // The texts mix case variants of one label, empty and all-blank texts, multi-line labels, a
    // duplicate ("Beds" twice), and characters whose case forms are longer (ß), lie outside one
    // UTF-16 unit (the emoji) or have separate upper, lower and title forms (ǆ).
    const QStringList texts = {
        QStringLiteral("Price:"), QStringLiteral("  Price:  "), QStringLiteral("PRICE:"), QStringLiteral("price:"),
        QString(), QStringLiteral("   "), QStringLiteral("Straße"), QStringLiteral("STRASSE"),
        QStringLiteral("café au lait"), QStringLiteral("CAFÉ AU LAIT"), QStringLiteral("\t tab"),
        QStringLiteral("x \U0001F600 y"), QStringLiteral("X \U0001F600 Y"), QStringLiteral("ǆ"),
        QStringLiteral("Beds"), QStringLiteral("Beds"), QStringLiteral("Year\n   Built:"),
        QStringLiteral("Year Built:"), QStringLiteral("year\r\n\tbuilt:")};
    WebCells cells;
    for (const QString& t : texts)
        cells.Add(QStringLiteral("C%1").arg(cells.Count() + 1))->Data = t;
    const WebCellIndex page(cells);
    // The empty query never matches in the reference loop below. "NOTHING" matches no cell.
    // "Price: " keeps a trailing blank, which no trimmed text can have.
    QStringList queries = {QString(), QStringLiteral("NOTHING"), QStringLiteral("Price: ")};
    // Queries are made under choices 0 to 3 with stepping on, from both the raw and the one-line
    // form, so each setting tested below meets texts it can actually produce.
    for (const QString& t : texts)
        for (int choice = 0; choice <= 3; ++choice) {
            gAutoTrimPromptCase = true;
            gPromptCaseChoice = static_cast<std::int16_t>(choice);
            queries << TrimBlanks(PromptCaseStep(t)) << TrimBlanks(PromptCaseStep(OneLineText(t))) << t;
        }

    for (const bool step : {false, true}) {
        // Choices run to 4, one past those the queries were made with.
        for (int choice = 0; choice <= 4; ++choice) {
            gAutoTrimPromptCase = step;
            gPromptCaseChoice = static_cast<std::int16_t>(choice);
            PageTexts table;
            table.build(page);
            ASSERT_TRUE(table.builtFrom(page));
            for (const QString& q : queries) {
                SCOPED_TRACE(QStringLiteral("step %1 choice %2 query '%3'").arg(step).arg(choice).arg(q).toStdString());
                // This is the reference result. first is the zero-based index of the earliest
                // matching cell, and count is every match. itemnumber is one-based, hence i + 1.
                int first = -1, count = 0;
                for (int i = 0; i < cells.Count(); ++i) {
                    const QString stepped =
                        TrimBlanks(PromptCaseStep(OneLineText(cells.itemnumber(i + 1)->Data)));
                    if (!q.isEmpty() && stepped == q) {
                        if (first < 0)
                            first = i;
                        ++count;
                    }
                }
                const PageTexts::Match m = table.find(q);
                EXPECT_EQ(m.count, count);
                // m.first is compared only when some cell matched.
                if (count > 0) {
                    EXPECT_EQ(m.first, first);
                }
            }
        }
    }
}

TEST_F(PageTextsTest, IsRebuiltForAnotherPageOrCaseSetting)
{
    WebCells cells;
    cells.Add(QStringLiteral("A"))->Data = QStringLiteral("beds");
    const WebCellIndex page(cells);
    PageTexts table;
    table.build(page);
    EXPECT_TRUE(table.builtFrom(page));
    // Flipping the setting alone makes the table stale. Flipping it back isolates the next check,
    // which uses only the identity of the index.
    gAutoTrimPromptCase = !gAutoTrimPromptCase;
    EXPECT_FALSE(table.builtFrom(page));
    gAutoTrimPromptCase = !gAutoTrimPromptCase;
    const WebCellIndex again(cells); // the same cells, but an index made since
    EXPECT_FALSE(table.builtFrom(again));
}

} // namespace
} // namespace ff
