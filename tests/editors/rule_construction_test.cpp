// Rules made from the shipped catalogue: each DialogForm asks its own form
// and puts the answers where the rule keeps them; cancelled questions add
// nothing; a listed rule's parameters are edited by a double-click.

#include "cells/rule.h"
#include "cells/rules_collection.h"
#include "cells/text_rules.h" // gInputCancelled
#include "databook/db_connection.h"
#include "editors/rule_construction.h"
#include "editors/rules_catalogue.h"
#include "editors/scripted_prompt_choosers.h"
#include "editors/scripted_rule_forms.h"
#include "support/scripted_dialogs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::ScriptedDialogs;
using test::ScriptedPromptChoosers;
using test::ScriptedRuleForms;

// Line separator used in memo lists, and also as an extract delimiter that the rule must keep
// unchanged.
const QString CRLF = QStringLiteral("\r\n");

// The fixture opens the shipped catalogue into adorules inside a temporary folder. Scripted boxes,
// forms and choosers give the answers a rule's dialogs would otherwise ask a user for.
class RuleConstruction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary folder could not be made, the test stops before the catalogue is
        // opened.
        ASSERT_TRUE(dir.isValid());
        OpenRulesCatalogue(adorules, dir.path());
    }
    std::shared_ptr<Rule> build(const QString& description)
    {
        // Builds a rule from the catalogue row for the description. Its key is drawn against
        // `among`, and "LIST PRICE:" is passed as the prompt being edited, which choosers leave
        // out.
        return RuleFromCatalogue(adorules, description, among, QStringLiteral("LIST PRICE:"));
    }
    RuleCatalogueRow row(const QString& description)
    {
        // Selects the row first, then reads it. Tests compare what a dialog showed with the row's
        // own title and prompts.
        AdoSelectDescription(adorules, description);
        return ReadRuleCatalogueRow(adorules);
    }

    QTemporaryDir dir;
    DataControl adorules;
    rules among;
    ScriptedDialogs boxes;
    ScriptedRuleForms forms;
    ScriptedPromptChoosers choosers;
};

// One rule description with its scripted answers. Built says whether a rule comes back, P1, P2 and
// memo are the parameters expected, and asked lists the forms and choosers shown in order.
struct FormCase {
    const char* description;
    std::function<void(ScriptedDialogs&, ScriptedRuleForms&, ScriptedPromptChoosers&)> script;
    bool built;
    QString P1, P2, memo;
    QStringList asked; // forms and choosers shown
};

TEST_F(RuleConstruction, EachDialogFormPutsItsAnswersIntoTheRule)
{
    // Memo lines hold a name and a code split by '|', and each line ends with CRLF.
    const QString pairs = QStringLiteral("Oil|OFWA") + CRLF + QStringLiteral("Gas Pack|GFWA CAC") + CRLF;
    const QString items = QStringLiteral("sq ft") + CRLF + QStringLiteral("SF") + CRLF;
    // An empty answer still builds a rule with an empty parameter, but a cancelled input box
    // builds none. A chooser cancelled on the first field builds none, yet one cancelled on the
    // second field of FIELD DIVIDE BY FIELD builds with an empty P2. Cancelled list forms still
    // build, with an empty memo.
    const QList<FormCase> cases = {
        {"UPPERCASE", {}, true, {}, {}, {}, {}},
        {"APPEND CHARACTER(S)", [](auto& b, auto&, auto&) { b.typeIn(QStringLiteral(" sf")); }, true,
         QStringLiteral(" sf"), {}, {}, {}},
        {"APPEND CHARACTER(S)", [](auto& b, auto&, auto&) { b.typeIn(QString()); }, true, {}, {}, {}, {}},
        {"APPEND CHARACTER(S)", [](auto& b, auto&, auto&) { b.typeIn(std::nullopt); }, false, {}, {}, {}, {}},
        {"APPEND FIELD", [](auto&, auto&, auto& c) { c.choose(QStringLiteral("GLA:")); }, true,
         QStringLiteral("GLA:"), {}, {}, {QStringLiteral("frmPrompts")}},
        {"APPEND FIELD", [](auto&, auto&, auto& c) { c.chooseNone(); }, false, {}, {}, {}, {QStringLiteral("frmPrompts")}},
        {"CELL DATE DIFFERENCE CALCULATOR",
         [](auto&, auto&, auto& c) { c.choose(QStringLiteral("SALE DATE:"), QStringLiteral("LIST DATE:")); }, true,
         QStringLiteral("SALE DATE:"), QStringLiteral("LIST DATE:"), {}, {QStringLiteral("frmPrompts3")}},
        {"CELL DATE DIFFERENCE CALCULATOR", [](auto&, auto&, auto& c) { c.chooseNone(); }, false, {}, {}, {},
         {QStringLiteral("frmPrompts3")}},
        {"FIELD DIVIDE BY FIELD",
         [](auto&, auto&, auto& c) { c.choose(QStringLiteral("SALE PRICE:")).choose(QStringLiteral("GLA:")); }, true,
         QStringLiteral("SALE PRICE:"), QStringLiteral("GLA:"), {}, {QStringLiteral("frmPrompts"), QStringLiteral("frmPrompts")}},
        {"FIELD DIVIDE BY FIELD", [](auto&, auto&, auto& c) { c.choose(QStringLiteral("SALE PRICE:")).chooseNone(); },
         true, QStringLiteral("SALE PRICE:"), {}, {}, {QStringLiteral("frmPrompts"), QStringLiteral("frmPrompts")}},
        {"TRANSLATE CHARACTERS",
         [](auto&, auto& f, auto&) { f.translate({QStringLiteral("Street"), QStringLiteral("St")}); }, true,
         QStringLiteral("Street"), QStringLiteral("St"), {}, {QStringLiteral("frmTranslate")}},
        {"EXTRACT DATA WITHIN TEXT", [](auto&, auto& f, auto&) { f.extract({QStringLiteral("Taxes:"), QStringLiteral("ANY")}); },
         true, QStringLiteral("Taxes:"), QStringLiteral("ANY"), {}, {QStringLiteral("frmExtract")}},
        {"EXTRACT DATA WITHIN TEXT", [](auto&, auto& f, auto&) { f.extract({QStringLiteral("Taxes:"), QStringLiteral("\r\n")}); },
         true, QStringLiteral("Taxes:"), CRLF, {}, {QStringLiteral("frmExtract")}},
        {"EXTRACT DATA WITHIN TEXT", [](auto&, auto& f, auto&) { f.extract({QStringLiteral("Taxes"), QStringLiteral(":")}); },
         true, QStringLiteral("Taxes"), QStringLiteral(":"), {}, {QStringLiteral("frmExtract")}},
        {"EXTRACT DATA WITHIN TEXT", [](auto&, auto& f, auto&) { f.extract({QStringLiteral("Taxes:"), QString()}); }, true,
         QStringLiteral("Taxes:"), QString(), {}, {QStringLiteral("frmExtract")}},
        {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", [items](auto&, auto& f, auto&) { f.list(items); }, true, {}, {},
         items, {QStringLiteral("frmRulesList")}},
        {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", [](auto&, auto& f, auto&) { f.list(std::nullopt); }, true, {}, {},
         {}, {QStringLiteral("frmRulesList")}},
        {"TRANSLATE CHARACTERS FROM A LIST", [pairs](auto&, auto& f, auto&) { f.pairs(pairs); }, true, {}, {}, pairs,
         {QStringLiteral("frmRulesListDouble")}},
        {"TRANSLATE CHARACTERS FROM A LIST", [](auto&, auto& f, auto&) { f.pairs(std::nullopt); }, true, {}, {}, {},
         {QStringLiteral("frmRulesListDouble")}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case queues its answers into scripted objects of its own.
        ScriptedDialogs b;
        ScriptedRuleForms f;
        ScriptedPromptChoosers p;
        if (c.script)
            c.script(b, f, p);
        const std::shared_ptr<Rule> rule = build(QString::fromLatin1(c.description));
        // Every queued answer was used, so no expected question was skipped.
        EXPECT_TRUE(b.allAnswered() && f.allAnswered() && p.allAnswered());
        // Forms first, then choosers. FIELD DIVIDE BY FIELD asks frmPrompts twice.
        EXPECT_EQ(f.asked + p.asked, c.asked);
        ASSERT_EQ(rule != nullptr, c.built);
        // Only a cancelled input box sets gInputCancelled. For example, APPEND CHARACTER(S)
        // cancelled sets it (nothing built, nothing asked), while APPEND FIELD with no choice
        // leaves it false because a chooser was asked.
        EXPECT_EQ(gInputCancelled, !c.built && c.asked.isEmpty());
        if (!rule)
            continue;
        EXPECT_EQ(rule->Description, QString::fromLatin1(c.description));
        EXPECT_EQ(rule->Parameter1, c.P1);
        EXPECT_EQ(rule->Parameter2, c.P2);
        EXPECT_EQ(rule->ParameterMemo, c.memo);
        // A new key is exactly five upper-case letters or digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{5}$")).match(rule->Name).hasMatch()) << qPrintable(rule->Name);
        // A freshly built rule has no owner, target or replacement.
        EXPECT_TRUE(rule->PromptCellName.isEmpty() && rule->TargetField.isEmpty() && rule->RegReplace.isEmpty());
    }
}

TEST_F(RuleConstruction, TheInputBoxAsksWithTheRowsTitleAndPrompt)
{
    const RuleCatalogueRow r = row(QStringLiteral("REMOVE SPECIFIED CHARACTER(S)"));
    boxes.typeIn(QStringLiteral("$,"));
    // The description is given in lower case but still finds the row. The rule takes the
    // catalogue's spelling and its Ruletype.
    const std::shared_ptr<Rule> rule = build(QStringLiteral("remove specified character(s)"));
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    // A single input box was shown, titled with the row's dialogtitle, with dialogData as its
    // text.
    EXPECT_EQ(boxes.shown()[0].kind, test::ShownBox::Input);
    EXPECT_EQ(boxes.shown()[0].title, r.dialogtitle);
    EXPECT_EQ(boxes.shown()[0].text, r.dialogData);
    // The catalogue's spelling, type and pattern go into the rule.
    EXPECT_EQ(rule->Description, QStringLiteral("REMOVE SPECIFIED CHARACTER(S)"));
    EXPECT_EQ(rule->ruletype, QStringLiteral("REMOVE"));
    EXPECT_EQ(rule->Parameter1, QStringLiteral("$,"));
}

TEST_F(RuleConstruction, TheTranslationFormIsCaptionedByTheRowsPrompts)
{
    const RuleCatalogueRow r = row(QStringLiteral("EXTRACT BETWEEN TWO WORDS"));
    // This row's dialog is the translation form, captioned with the row's two prompts. No chooser
    // is shown.
    forms.translate({QStringLiteral("Beds:"), QStringLiteral("Baths")});
    ASSERT_NE(build(r.Description), nullptr);
    EXPECT_EQ(forms.captions, (QStringList{r.DialogPrompt1, r.DialogPrompt2}));
    EXPECT_EQ(choosers.asked, QStringList());
}

TEST_F(RuleConstruction, ChoosersLeaveOutThePromptBeingEdited)
{
    choosers.choose(QStringLiteral("GLA:"));
    // The chooser is told which prompt is being edited so it can leave that prompt out of the
    // choice.
    ASSERT_NE(build(QStringLiteral("READ FIELD")), nullptr);
    EXPECT_EQ(choosers.editedPromptName, QStringLiteral("LIST PRICE:"));
}

TEST_F(RuleConstruction, NewKeysAreUniqueAmongTheCellsRules)
{
    // Each of the 40 keys is checked against the earlier ones and then added to `among`, so every
    // later draw must avoid all earlier keys.
    for (int i = 0; i < 40; ++i) {
        const std::shared_ptr<Rule> rule = build(QStringLiteral("UPPERCASE"));
        ASSERT_NE(rule, nullptr);
        ASSERT_FALSE(among.ItemExists(QString(rule->Name)));
        among.Add(QString(rule->Name));
    }
    EXPECT_EQ(among.Count(), 40);
}

TEST_F(RuleConstruction, ADescriptionTheCatalogueLacksBuildsNothing)
{
    EXPECT_EQ(build(QStringLiteral("NO SUCH RULE")), nullptr);
    // A description full of quotes finds no row either. Nothing is built, no box is shown, and
    // gInputCancelled stays false.
    EXPECT_EQ(build(QStringLiteral("CLEAR RESULTS' OR 'A'='A")), nullptr);
    EXPECT_FALSE(gInputCancelled);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// A catalogue of the user's own: the form names are compared exactly, so
// a lower-case "appendfield" asks through the input box.
TEST(RuleConstructionOwnCatalogue, AnUnknownDialogFormAsksThroughTheInputBox)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/rules.mdb");
    {
        DbConnection db;
        db.createFile(path);
        // Runs the first catalogue statement to create the rules table. The row inserted next
        // names its form as ' appendfield ', padded and in lower case.
        db.exec(RulesCatalogueStatements().first());
        db.exec(QStringLiteral("INSERT INTO rules (Description, DataRule, Append, dialogrequired, dialogtitle, "
                               "dialogData, DialogForm, Ruletype) VALUES "
                               "('APPEND FIELD', 1, 1, 1, 'Field', 'Which field?', ' appendfield ', 'FUNCTION')"));
    }
    DataControl adorules;
    // Opens the catalogue just written in this folder, not the shipped one.
    OpenRulesCatalogue(adorules, dir.path());
    ScriptedDialogs boxes;
    ScriptedPromptChoosers choosers;
    boxes.typeIn(QStringLiteral("GLA:"));
    rules among;
    // With no exact match on the form name, the rule asks through the input box titled "Field" and
    // stores the typed "GLA:". No chooser is shown.
    const std::shared_ptr<Rule> rule = RuleFromCatalogue(adorules, QStringLiteral("APPEND FIELD"), among, {});
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Parameter1, QStringLiteral("GLA:"));
    EXPECT_EQ(boxes.shown().value(0).title, QStringLiteral("Field"));
    EXPECT_TRUE(choosers.asked.isEmpty());
}

TEST(CharacterRules, AreTheAppendAndRemoveCharacterNames)
{
    // Surrounding spaces and lower case still count, as does text after the name. REMOVE SPECIFIED
    // and PREFIX rules do not count.
    EXPECT_TRUE(IsCharacterRule(QStringLiteral("  append character(s) ")));
    EXPECT_TRUE(IsCharacterRule(QStringLiteral("REMOVE CHARACTER(S) $")));
    EXPECT_FALSE(IsCharacterRule(QStringLiteral("REMOVE SPECIFIED CHARACTER(S)")));
    EXPECT_FALSE(IsCharacterRule(QStringLiteral("PREFIX CHARACTER(S)")));
}

TEST(RuleEditing, TargetListsEditPairListsAndEveryOtherRuleInTheRuleForm)
{
    const QString memo = QStringLiteral("Oil|OFWA") + CRLF;
    // A rule with key K1 whose memo holds one name|code pair.
    Rule table;
    table.Name = QStringLiteral("K1");
    table.Description = QStringLiteral("TRANSLATE CHARACTERS FROM A LIST");
    table.ParameterMemo = memo;

    {   // A target's list rule: the pair form, filled from the memo.
        ScriptedRuleForms forms;
        forms.pairs(memo + QStringLiteral("Gas|GFWA") + CRLF);
        Rule edited = table;
        // The second argument is true for a target's rule. The pair form receives the memo, and
        // its OK answer replaces the memo.
        EXPECT_TRUE(EditRuleParameters(edited, true));
        EXPECT_EQ(forms.shownMemo, memo);
        EXPECT_EQ(edited.ParameterMemo, memo + QStringLiteral("Gas|GFWA") + CRLF);
    }
    {   // The same rule of a prompt: the rule form; Cancel changes nothing.
        ScriptedRuleForms forms;
        forms.rule(std::nullopt);
        Rule edited = table;
        // The same rule with false opens frmRule. A cancel returns false and leaves the memo
        // untouched.
        EXPECT_FALSE(EditRuleParameters(edited, false));
        EXPECT_EQ(forms.asked, QStringList{QStringLiteral("frmRule")});
        EXPECT_EQ(edited.ParameterMemo, memo);
    }
    {   // The rule form's OK takes its parameters; key, name and type stay.
        ScriptedRuleForms forms;
        // Parameter1, Parameter2 and the memo, in that order. OK stores the two parameters, while
        // the key and ruletype stay as they were.
        forms.rule(RuleParameters{QStringLiteral("$"), QStringLiteral("x"), QString()});
        Rule edited = table;
        edited.Description = QStringLiteral("REMOVE SPECIFIED CHARACTER(S)");
        edited.ruletype = QStringLiteral("REMOVE");
        EXPECT_TRUE(EditRuleParameters(edited, true));
        EXPECT_EQ(edited.Parameter1, QStringLiteral("$"));
        EXPECT_EQ(edited.Parameter2, QStringLiteral("x"));
        EXPECT_EQ(QString(edited.Name), QStringLiteral("K1"));
        EXPECT_EQ(edited.ruletype, QStringLiteral("REMOVE"));
    }
    {   // A target's rule without a key is not edited.
        ScriptedRuleForms forms;
        Rule keyless = table;
        keyless.Name = QString();
        // A rule with no key returns false before any form is shown.
        EXPECT_FALSE(EditRuleParameters(keyless, true));
        EXPECT_TRUE(forms.asked.isEmpty());
    }
}

} // namespace
} // namespace ff
