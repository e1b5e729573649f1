// Prompts whose rules read only their text run them once per distinct text
// of the page and share the results with prompts of the same rules and with
// the next pass; the results follow the page and the rule handlers.

#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "mining/direction_codes.h"
#include "mining/matching_pass.h"
#include "mining/mining_host.h"
#include "mining/pass_globals.h"
#include "mining/synthetic_page.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QHash>

namespace ff {
namespace {

using test::AddWebCell;

class PromptRuleResultsPass : public ::testing::Test {
protected:
    void SetUp() override { test::ResetPassGlobals(); }
    void TearDown() override
    {
        ResetRuleHandlers();
        DropMatchingPassCaches();
        test::ResetPassGlobals();
    }

    // A page of texts, one cell each, down the left side.
    static void page(std::initializer_list<const char*> texts)
    {
        gWebCells = nullptr; // a fresh collection, as a new page has
        int row = 0;
        for (const char* text : texts) {
            AddWebCell(*gWebCells, QStringLiteral("C%1").arg(row), 10, 10 + 20 * row, QString::fromLatin1(text));
            ++row;
        }
    }
    // A prompt whose one rule is UPPERCASE (whatever handler it has then).
    static std::shared_ptr<PromptCell> prompt(const char* name, const char* text)
    {
        auto p = gPromptCells->Add(QString::fromLatin1(name));
        p->Data = QString::fromLatin1(text);
        p->Direction = direction::EAST;
        p->rules()->Add(QStringLiteral("R1"))->Description = QStringLiteral("UPPERCASE");
        return p;
    }
    // The rule as the test has it: the length of the text, each text it is
    // run on counted.
    void lengthRule(RuleReads reads)
    {
        RegisterRule(
            "UPPERCASE",
            [this](RuleCall& c) -> std::optional<QString> {
                ++runsOn[c.text];
                return QString::number(c.text.size());
            },
            reads);
    }
    QString hitMisses() const { return host.caption(QStringLiteral("lblHitMisses")); }

    MiningHost host;
    MiningHostScope installed{host};
    test::ScriptedDialogs dialogs;
    QHash<QString, int> runsOn;
};

TEST_F(PromptRuleResultsPass, TextOnlyRulesRunOncePerDistinctTextOtherRulesOnEveryCell)
{
    const struct {
        RuleReads reads;
        int runsOnA;       // "a" is on two cells; two prompts; two passes
        int runsOnABlank;  // "a " is another text: the rules see blanks
    } cases[] = {{RuleReads::TextOnly, 1, 1}, {RuleReads::More, 8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads == RuleReads::TextOnly ? "text only" : "more");
        SetUp();
        runsOn.clear();
        lengthRule(c.reads);
        page({"a", "bb", "a", "a ", "bb", "ccc"});
        const auto two = prompt("TWO", "xx");
        const auto three = prompt("THREE", "yyy");

        UpdatePromptCells();
        UpdatePromptCells();

        EXPECT_TRUE(two->found);
        EXPECT_TRUE(three->found);
        // TWO: "bb", "a ", "bb"; THREE: "ccc" (a merged "a" and "a " would
        // count differently).
        EXPECT_EQ(hitMisses(), QStringLiteral("H:4 M:8"));
        EXPECT_EQ(runsOn.value(QStringLiteral("a")), c.runsOnA);
        EXPECT_EQ(runsOn.value(QStringLiteral("a ")), c.runsOnABlank);
        EXPECT_EQ(runsOn.value(QStringLiteral("ccc")), c.runsOnABlank);
        EXPECT_EQ(runsOn.value(QStringLiteral("xx")), 2); // the prompt's own text, once a pass
        TearDown();
    }
}

TEST_F(PromptRuleResultsPass, KeptResultsFollowThePageAndTheHandlers)
{
    lengthRule(RuleReads::TextOnly);
    page({"a", "bb", "ccc"});
    const auto two = prompt("TWO", "xx");
    UpdatePromptCells();
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:2"));

    // Another page: its texts are numbered and run afresh.
    page({"dd", "ee", "f", "gg"});
    UpdatePromptCells();
    EXPECT_EQ(hitMisses(), QStringLiteral("H:3 M:1"));
    EXPECT_EQ(runsOn.value(QStringLiteral("dd")), 1);

    // The same page under another handler: nothing kept from the last one.
    RegisterRule(
        "UPPERCASE", [](RuleCall& c) -> std::optional<QString> { return c.text.left(1); },
        RuleReads::TextOnly);
    two->Data = QStringLiteral("g");
    UpdatePromptCells();
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:3"));

    // Another rule on the prompt is another set of results.
    const auto append = two->rules()->Add(QStringLiteral("R2"));
    append->Description = QStringLiteral("APPEND CHARACTER(S)");
    append->Parameter1 = QStringLiteral("!");
    UpdatePromptCells();
    EXPECT_EQ(hitMisses(), QStringLiteral("H:1 M:3")); // "g!" at "gg" only
    EXPECT_TRUE(two->found);
}

} // namespace
} // namespace ff
