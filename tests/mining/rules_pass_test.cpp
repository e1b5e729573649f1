// A bad regular expression in a layout's rules is reported once per matching
// pass, however many web cells the rule runs on, and again on the next pass.

#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "mining/direction_codes.h"
#include "mining/matching_pass.h"
#include "mining/mining_host.h"
#include "mining/pass_globals.h"
#include "mining/synthetic_page.h"
#include "mining/target_binding.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

using test::AddWebCell;

TEST(MatchingPassRules, BadPatternIsReportedOncePerPass)
{
    test::ResetPassGlobals();
    MiningHost host;
    MiningHostScope installed{host};
    test::ScriptedDialogs dialogs;

    for (int i = 0; i < 5; ++i)
        AddWebCell(*gWebCells, QStringLiteral("C%1").arg(i), 10, 10 + 20 * i,
                   QStringLiteral("text %1").arg(i));
    auto prompt = gPromptCells->Add(QStringLiteral("PRICE"));
    prompt->Data = QStringLiteral("Price:");
    prompt->Direction = direction::EAST;
    auto bad = prompt->rules()->Add(QStringLiteral("R1"));
    bad->Description = QStringLiteral("MY RULE");
    bad->ruletype = QStringLiteral("REPLACE");
    bad->regexp = QStringLiteral("(unclosed");

    UpdatePromptCells();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("\"(unclosed\"")));

    UpdatePromptCells();
    EXPECT_EQ(dialogs.messages().size(), 2);

    ResetCellGlobals();
    ResetRulesEngineGlobals();
    ResetBindingGlobals();
}

} // namespace
} // namespace ff
