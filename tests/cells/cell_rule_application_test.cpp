// A cell's rules and built-in steps, reading other prompts' fields, and new
// rule and profile keys.

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/prompt_fields.h"
#include "cells/rule_dispatch.h"
#include "cells/rule_names.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "common/app_error.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

std::shared_ptr<Rule> AddRule(rules& r, const QString& description, const QString& p1 = {})
{
    auto rule = r.Add(QStringLiteral("R%1").arg(r.Count() + 1));
    rule->Description = description;
    rule->ruletype = QStringLiteral("FUNCTION");
    rule->Parameter1 = p1;
    return rule;
}

class CellRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCellGlobals();
        ResetRulesEngineGlobals();
        ResetRulePreferences();
    }
    void TearDown() override
    {
        ResetRuleHandlers();
        ResetRulePreferences();
        ResetCellGlobals();
    }
    ScriptedDialogs dialogs;
};

TEST_F(CellRules, BuiltInStepsFollowTheOwnersSettings)
{
    const QString raw = QString::fromUtf16(u" a\u00A0b\t");
    datacell data;
    orvcell orv;
    PromptCell prompt;
    rules none;

    // Every step off: the text as given.
    EXPECT_EQ(ApplyRules({}, raw, {}, none, data), raw);

    // The settings form's defaults: trimmed, non-breaking space removed
    // (the words run together), upper-cased.
    SetDefaultRulePreferences();
    EXPECT_EQ(ApplyRules({}, raw, {}, none, data), QStringLiteral("AB"));
    EXPECT_EQ(ApplyRules({}, raw, {}, none, orv), QStringLiteral("AB"));

    // Prompts have the case step only, whatever their trim settings say.
    gPromptCaseChoice = 3;
    EXPECT_EQ(ApplyRules({}, QStringLiteral(" Sale PRICE: "), {}, none, prompt),
              QStringLiteral(" sale price: "));

    // Report cells read their own settings, not the data cells'.
    gAutoTrimOrvSpaces = false;
    gAutoTrimOrvCase = false;
    EXPECT_EQ(ApplyRules({}, QStringLiteral(" x "), {}, none, orv), QStringLiteral(" x "));
    EXPECT_EQ(ApplyRules({}, QStringLiteral(" x "), {}, none, data), QStringLiteral("X"));

    // Case choice 0 runs no case step; 2 is proper case.
    gDataCaseChoice = 0;
    EXPECT_EQ(ApplyRules({}, QStringLiteral("oak LANE"), {}, none, data), QStringLiteral("oak LANE"));
    gDataCaseChoice = 2;
    EXPECT_EQ(ApplyRules({}, QStringLiteral("oak LANE"), {}, none, data), QStringLiteral("Oak Lane"));
}

// The matching pass applies a prompt's built-in case step to every web cell
// without the rules engine; it must give what the engine gives for a prompt
// with no rules, for every setting.
TEST_F(CellRules, PromptCaseStepAgreesWithTheRulesEngine)
{
    PromptCell prompt;
    rules none;
    const QString texts[] = {QString(), QStringLiteral(" Sale PRICE: "), QStringLiteral("oak LANE o'neil"),
                             QString::fromUtf16(u"\u00e9t\u00e9 \u00c9T\u00c9 stra\u00dfe"),
                             QStringLiteral("123-ABC x"), QString::fromUtf16(u"a\u00A0b\tc")};
    for (bool caseStep : {false, true}) {
        for (std::int16_t choice : {0, 1, 2, 3, 4}) {
            gAutoTrimPromptCase = caseStep;
            gPromptCaseChoice = choice;
            for (const QString& text : texts)
                EXPECT_EQ(PromptCaseStep(text), ApplyRules({}, text, {}, none, prompt))
                    << "case step " << caseStep << " choice " << choice << " text " << text.toStdString();
        }
    }
}

TEST_F(CellRules, RulesRunInOrderBeforeTheBuiltInStepsWithTheOwnersKind)
{
    QStringList kinds;
    RegisterRule("RECALL B", [&](RuleCall& c) -> std::optional<QString> {
        kinds << c.kind + u':' + c.cell.Data;
        return c.text;
    });
    SetDefaultRulePreferences();
    datacell data;
    data.Data = QStringLiteral("captured");
    rules r;
    AddRule(r, QStringLiteral("APPEND CHARACTER(S)"), QStringLiteral(" ft "));
    AddRule(r, QStringLiteral("PREFIX CHARACTER(S)"), QStringLiteral("<TAB>"));
    AddRule(r, QStringLiteral("RECALL B"));
    // The tab put in front by the second rule is trimmed by the built-in step.
    EXPECT_EQ(ApplyRules({}, QStringLiteral("1200"), {}, r, data), QStringLiteral("1200 FT"));

    orvcell orv;
    PromptCell prompt;
    ApplyRules({}, {}, {}, r, orv);
    ApplyRules({}, {}, {}, r, prompt);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("DATACELL:captured"), QStringLiteral("ORVCELL:"),
                                  QStringLiteral("RULES:")}));
}

TEST_F(CellRules, ARuleErrorLeavesAtOnce)
{
    int later = 0;
    RegisterRule("RECALL A", [](RuleCall&) -> std::optional<QString> { ff::RaiseError(9); });
    RegisterRule("RECALL B", [&](RuleCall& c) -> std::optional<QString> {
        ++later;
        return c.text;
    });
    SetDefaultRulePreferences();
    datacell data;
    rules r;
    AddRule(r, QStringLiteral("RECALL A"));
    AddRule(r, QStringLiteral("RECALL B"));
    EXPECT_THROW(ApplyRules({}, QStringLiteral("x"), {}, r, data), AppError);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(CellRulesDepth(), 0);
}

// A layout: prompt PRICE with data cells SALEPRICE and LISTPRICE.
class PromptFields : public CellRules {
protected:
    void SetUp() override
    {
        CellRules::SetUp();
        price = gPromptCells->Add(QStringLiteral("PRICE"));
        price->Data = QStringLiteral("Price:");
        sale = price->datacells()->Add(QStringLiteral("SALEPRICE"));
        sale->Data = QStringLiteral("$250,000");
        AddRule(*sale->rules(), QStringLiteral("LOWERCASE"));
        list = price->datacells()->Add(QStringLiteral("LISTPRICE"));
        list->Data = QStringLiteral("$260,000");
        // A stand-in field rule: the text followed by a rules-field.
        RegisterRule("APPEND FIELD WITH RULES", [](RuleCall& c) -> std::optional<QString> {
            return c.text + ReadPromptFieldWithRules(c.text, c.P1, c.kind);
        });
    }
    std::shared_ptr<PromptCell> price;
    std::shared_ptr<datacell> sale;
    std::shared_ptr<datacell> list;
};

TEST_F(PromptFields, DefaultFirstOrOnlyCellAnswers)
{
    const QString data = QStringLiteral("DATACELL");
    // Several cells, none default: the plain read takes the first, the read
    // with rules takes none.
    EXPECT_EQ(ReadPromptField({}, QStringLiteral(" price "), data), QStringLiteral("$250,000"));
    EXPECT_EQ(ReadPromptFieldWithRules({}, QStringLiteral("price"), data), QString());

    list->Default = true;
    EXPECT_EQ(ReadPromptField({}, QStringLiteral("PRICE"), data), QStringLiteral("$260,000"));
    EXPECT_EQ(ReadPromptFieldWithRules({}, QStringLiteral("PRICE"), data), QStringLiteral("$260,000"));

    price->datacells()->Delete(QStringLiteral("LISTPRICE"));
    sale->Data = QStringLiteral("$250,000 OBO");
    EXPECT_EQ(ReadPromptFieldWithRules({}, QStringLiteral("PRICE"), data), QStringLiteral("$250,000 obo"));

    // Report cells answer for report-cell rules; a prompt's rules read the
    // named prompt's label; unknown prompts and kinds give nothing.
    auto orv = price->Orvcells()->Add(QStringLiteral("COMPPRICE"));
    orv->Data = QStringLiteral("250000");
    EXPECT_EQ(ReadPromptField({}, QStringLiteral("PRICE"), QStringLiteral("orvcell")), QStringLiteral("250000"));
    EXPECT_EQ(ReadPromptField({}, QStringLiteral("PRICE"), QStringLiteral("RULES")), QStringLiteral("Price:"));
    EXPECT_EQ(ReadPromptField({}, QStringLiteral("TAXES"), data), QString());
    EXPECT_EQ(ReadPromptField({}, QStringLiteral("PRICE"), QStringLiteral("OTHER")), QString());
}

TEST_F(PromptFields, AFieldThatLeadsBackToItselfEnds)
{
    price->datacells()->Delete(QStringLiteral("LISTPRICE"));
    // Directly: the sale price appends its own prompt's field.
    AddRule(*sale->rules(), QStringLiteral("APPEND FIELD WITH RULES"), QStringLiteral("PRICE"));
    EXPECT_EQ(ApplyRules(sale->BreakText, sale->Data, sale->id, *sale->rules(), *sale),
              QStringLiteral("$250,000"));

    // Through another prompt: TAXES appends PRICE, PRICE appends TAXES.
    auto taxes = gPromptCells->Add(QStringLiteral("TAXES"));
    auto tax = taxes->datacells()->Add(QStringLiteral("TAXAMOUNT"));
    tax->Data = QStringLiteral("T");
    AddRule(*tax->rules(), QStringLiteral("APPEND FIELD WITH RULES"), QStringLiteral("PRICE"));
    sale->rules()->Delete(QStringLiteral("R2"));
    AddRule(*sale->rules(), QStringLiteral("APPEND FIELD WITH RULES"), QStringLiteral("TAXES"));
    sale->Data = QStringLiteral("P");
    // Each read stops where it would run the rules it started from.
    EXPECT_EQ(ApplyRules({}, sale->Data, {}, *sale->rules(), *sale), QStringLiteral("pT"));
    EXPECT_EQ(ApplyRules({}, tax->Data, {}, *tax->rules(), *tax), QStringLiteral("Tp"));
    EXPECT_EQ(CellRulesDepth(), 0);
}

TEST_F(PromptFields, ALongChainStopsAtTheDepthLimit)
{
    // F1 appends F2, F2 appends F3 ... each cell's own text is its number.
    const int chain = kMaxCellRulesDepth + 4;
    for (int i = 1; i <= chain; ++i) {
        auto p = gPromptCells->Add(QStringLiteral("F%1").arg(i));
        auto c = p->datacells()->Add(QStringLiteral("V"));
        c->Data = QString::number(i % 10);
        AddRule(*c->rules(), QStringLiteral("APPEND FIELD WITH RULES"), QStringLiteral("F%1").arg(i + 1));
    }
    auto first = gPromptCells->Item(QStringLiteral("F1"))->datacells()->Item(QStringLiteral("V"));
    EXPECT_EQ(ApplyRules({}, first->Data, {}, *first->rules(), *first), QStringLiteral("12345678"));
}

TEST(RuleNames, NewKeysAreFiveCharactersAndNeverHeldAlready)
{
    ScriptedDialogs dialogs;
    rules r;
    QSet<QString> seen;
    for (int i = 0; i < 3000; ++i) {
        const QString name = NewRuleName(r);
        ASSERT_EQ(name.size(), 5);
        for (const QChar c : name)
            ASSERT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) << name.toStdString();
        ASSERT_FALSE(seen.contains(name));
        seen.insert(name);
        ASSERT_TRUE(r.Add(name));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Drawn from one generator, every character turns up (a clock seed per
    // character gave runs of one character).
    QSet<QChar> used;
    for (const QString& name : seen)
        for (const QChar c : name)
            used.insert(c);
    EXPECT_EQ(used.size(), 36);
}

TEST(RuleNames, NextProfileNameTakesTheCountPlusOneOrTheFirstFree)
{
    ScriptedDialogs dialogs;
    ProfileCells profiles;
    profiles.Add(QStringLiteral("1"));
    profiles.Add(QStringLiteral("3"));
    EXPECT_EQ(NextProfileName(profiles), QStringLiteral("2"));
    profiles.Delete(QStringLiteral("3"));
    profiles.Add(QStringLiteral("2"));
    EXPECT_EQ(NextProfileName(profiles), QStringLiteral("3"));
    ProfileCells empty;
    EXPECT_EQ(NextProfileName(empty), QStringLiteral("1"));
}

} // namespace
