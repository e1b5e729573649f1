// The rule lists of the prompt definition dialog: moving, deleting, copying
// and pasting rules, and storing a built rule into the list's cell.
#include "editors/prompt_editor_fixture.h"
#include "cells/rule_names.h"
#include "editors/rule_list_editing.h"

namespace ff {
namespace {

using test::PromptEditorTest;
using test::Descriptions;

std::shared_ptr<Rule> AddRule(rules& own, const QString& key, const QString& description,
                              const QString& parameter1 = {})
{
    const std::shared_ptr<Rule> rule = own.Add(key);
    rule->Description = description;
    rule->Parameter1 = parameter1;
    return rule;
}

QStringList Keys(const rules& own)
{
    QStringList keys;
    for (const auto& rule : own)
        keys.append(rule->Name);
    return keys;
}

QStringList LineKeys(const RuleListState& list)
{
    QStringList keys;
    for (const RuleListLine& line : list.lines)
        keys.append(line.key);
    return keys;
}

class RuleListEditingTest : public PromptEditorTest {
protected:
    void SetUp() override
    {
        PromptEditorTest::SetUp();
        ResetRuleCopyBuffers();
        open(listPrice);
    }
    void TearDown() override
    {
        ResetRuleCopyBuffers();
        PromptEditorTest::TearDown();
    }
    // The shown Databook target (the placeholder) with rules of these
    // descriptions under the keys K1, K2...
    rules& dataRules(const QStringList& descriptions)
    {
        rules& own = *gDataCell->rules();
        for (int i = 0; i < descriptions.size(); ++i)
            AddRule(own, QStringLiteral("K%1").arg(i + 1), descriptions[i]);
        session->DisplayDataCell(gDataCell);
        return own;
    }
    RuleListEditing edit(RuleBuilder build = {}) { return RuleListEditing(*session, std::move(build)); }
};

TEST_F(RuleListEditingTest, MovingARuleMovesItsContentsAndKeepsTheKeysInPlace)
{
    rules& own = dataRules({QStringLiteral("TRIM"), QStringLiteral("UPPERCASE")});
    PromptEditorSession& s = *session;
    s.lstDataRules.selected = 1;
    edit().imaDataRuleUp_Click();
    EXPECT_EQ(Keys(own), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
    EXPECT_EQ(own.Item(QStringLiteral("K1"))->Description, QStringLiteral("UPPERCASE"));
    EXPECT_EQ(own.Item(QStringLiteral("K2"))->Description, QStringLiteral("TRIM"));
    ASSERT_EQ(s.lstDataRules.lines.size(), 2);
    EXPECT_EQ(s.lstDataRules.lines[0].text, QStringLiteral("UPPERCASE "));
    EXPECT_EQ(s.lstDataRules.selected, 0);

    edit().imaDataRuleDown_Click();
    EXPECT_EQ(Descriptions(own), (QStringList{QStringLiteral("TRIM"), QStringLiteral("UPPERCASE")}));
    EXPECT_EQ(s.lstDataRules.selected, 1);
}

TEST_F(RuleListEditingTest, AMoveOffTheEndsOrWithoutASelectionChangesNothing)
{
    rules& own = dataRules({QStringLiteral("TRIM"), QStringLiteral("UPPERCASE")});
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {-1, true}, {-1, false}};
    for (const auto& [selected, up] : cases) {
        session->lstDataRules.selected = selected;
        up ? edit().imaDataRuleUp_Click() : edit().imaDataRuleDown_Click();
        EXPECT_EQ(Descriptions(own), (QStringList{QStringLiteral("TRIM"), QStringLiteral("UPPERCASE")}))
            << selected << up;
    }
}

// A rule without a description has no line: the lines still reach their
// own rules, for a move as for a delete.
TEST_F(RuleListEditingTest, ALineActsOnItsOwnRulePastAnUnlistedOne)
{
    rules& own = *gPromptCell->rules();
    AddRule(own, QStringLiteral("K0"), QString());
    AddRule(own, QStringLiteral("K1"), QStringLiteral("TRIM"));
    AddRule(own, QStringLiteral("K2"), QStringLiteral("UPPERCASE"));
    PromptEditorSession& s = *session;
    s.DisplayPromptCell(gPromptCell);
    EXPECT_EQ(LineKeys(s.lstPromptRules), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));

    s.lstPromptRules.selected = 1;
    edit().imaPromptRuleUp_Click();
    EXPECT_EQ(Descriptions(own), (QStringList{QString(), QStringLiteral("UPPERCASE"), QStringLiteral("TRIM")}));
    EXPECT_EQ(s.lstPromptRules.selected, 0);

    s.lstPromptRules.selected = 0;
    edit().imaDeletePromptRule_Click();
    EXPECT_EQ(Keys(own), (QStringList{QStringLiteral("K0"), QStringLiteral("K2")}));
    EXPECT_EQ(s.lstPromptRules.selected, -1);
}

TEST_F(RuleListEditingTest, DeletingSelectsTheLineThatTookItsPlace)
{
    struct Case {
        int count, deleted;
        QStringList left;
        int selected;
    } cases[] = {
        {3, 2, {"K1", "K2"}, 1},
        {3, 0, {"K2", "K3"}, 0},
        {1, 0, {}, -1},
        {2, -1, {"K1", "K2"}, -1}, // nothing selected: nothing deleted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        ClearDataCellRules(*gDataCell);
        QStringList descriptions;
        for (int i = 0; i < c.count; ++i)
            descriptions << QStringLiteral("UPPERCASE");
        rules& own = dataRules(descriptions);
        session->lblDataCellApply = QStringLiteral("stale");
        session->lstDataRules.selected = c.deleted;
        edit().imaDeleteDataRule_Click();
        EXPECT_EQ(Keys(own), c.left);
        EXPECT_EQ(session->lstDataRules.selected, c.selected);
        // The applied text is worked out again, whether or not a rule went.
        EXPECT_EQ(session->lblDataCellApply, QStringLiteral("$250,000"));
    }
}

TEST_F(RuleListEditingTest, PastingCopiesUnderNewKeysEachTime)
{
    rules& source = dataRules({QStringLiteral("TRIM"), QStringLiteral("UPPERCASE")});
    source.Item(QStringLiteral("K2"))->Parameter2 = QStringLiteral("p2");
    edit().imaOrvPaste_Click(); // before any Copy: nothing
    EXPECT_EQ(gOrvCell->rules()->Count(), 0);

    edit().imaDataCopy_Click();
    edit().imaOrvPaste_Click();
    edit().imaOrvPaste_Click();
    const rules& pasted = *gOrvCell->rules();
    EXPECT_EQ(Descriptions(pasted), (QStringList{QStringLiteral("TRIM"), QStringLiteral("UPPERCASE"),
                                                 QStringLiteral("TRIM"), QStringLiteral("UPPERCASE")}));
    QStringList keys = Keys(pasted);
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 4);
    for (const QString& key : keys) {
        EXPECT_EQ(key.size(), 5);
        EXPECT_FALSE(source.Item(key)) << key.toStdString();
    }
    EXPECT_EQ(pasted.itemnumber(2)->Parameter2, QStringLiteral("p2"));
    EXPECT_EQ(session->lstOrvRules.lines.size(), 4);
    EXPECT_EQ(Keys(source), (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));

    // The buffer is the copied list itself: a rule deleted from it since is
    // not pasted; pasted into itself, each rule is added once.
    source.Delete(QStringLiteral("K1"));
    edit().imaDataPaste_Click();
    EXPECT_EQ(Descriptions(source), (QStringList{QStringLiteral("UPPERCASE"), QStringLiteral("UPPERCASE")}));

    // The prompt list has a buffer of its own.
    edit().imaPromptPaste_Click();
    EXPECT_EQ(gPromptCell->rules()->Count(), 0);
}

TEST_F(RuleListEditingTest, AnAddWithoutABuiltRuleAddsNothing)
{
    PromptEditorSession& s = *session;
    int built = 0;
    const RuleBuilder cancelled = [&](const QString&, rules&) {
        ++built;
        return std::shared_ptr<Rule>();
    };
    s.txtdatarule = QStringLiteral("APPEND CHARACTER(S)");
    s.txtPromptRule = QStringLiteral("APPEND CHARACTER(S)");
    edit(cancelled).imaAddDataRule_Click();
    edit(cancelled).imaAddPromptRule_Click();
    edit(cancelled).imaAddOrvRule_Click(); // the report list's design text names no rule
    EXPECT_EQ(built, 3);
    s.txtdatarule.clear();
    edit(cancelled).imaAddDataRule_Click();
    EXPECT_EQ(built, 3);
    EXPECT_TRUE(s.lstDataRules.lines.isEmpty());
    EXPECT_TRUE(s.lstPromptRules.lines.isEmpty());
    EXPECT_TRUE(s.lstOrvRules.lines.isEmpty());
    EXPECT_EQ(gDataCell->rules()->Count(), 0);
    EXPECT_EQ(gPromptCell->rules()->Count(), 0);
}

TEST_F(RuleListEditingTest, AnAddStoresTheBuiltRuleUnderItsKeyAndListsIt)
{
    PromptEditorSession& s = *session;
    const RuleBuilder build = [](const QString& description, rules& among) {
        auto rule = std::make_shared<Rule>();
        rule->Name = NewRuleName(among);
        rule->Description = description;
        rule->Parameter1 = QStringLiteral(" sq ft");
        rule->ruletype = QStringLiteral("APPEND");
        return rule;
    };
    s.txtdatarule = QStringLiteral("APPEND CHARACTER(S)");
    edit(build).imaAddDataRule_Click();
    ASSERT_EQ(gDataCell->rules()->Count(), 1);
    const std::shared_ptr<Rule> stored = gDataCell->rules()->itemnumber(1);
    EXPECT_EQ(stored->Parameter1, QStringLiteral(" sq ft"));
    EXPECT_EQ(stored->ruletype, QStringLiteral("APPEND"));
    ASSERT_EQ(s.lstDataRules.lines.size(), 1);
    EXPECT_EQ(s.lstDataRules.lines[0].key, QString(stored->Name));
    EXPECT_EQ(s.lblDataCellApply, QStringLiteral("$250,000 sq ft"));

    // A prompt's rule names its parameter in its description.
    s.txtPromptRule = QStringLiteral("APPEND CHARACTER(S)");
    edit(build).imaAddPromptRule_Click();
    ASSERT_EQ(gPromptCell->rules()->Count(), 1);
    EXPECT_EQ(gPromptCell->rules()->itemnumber(1)->Description, QStringLiteral("APPEND CHARACTER(S)  sq ft"));
    EXPECT_EQ(gPromptCell->rules()->itemnumber(1)->PromptCellName, QStringLiteral("LISTPRICE"));
}

TEST_F(RuleListEditingTest, ARuleForATargetThePromptDoesNotHaveIsRefused)
{
    PromptEditorSession& s = *session;
    auto rule = std::make_shared<Rule>();
    rule->Name = QStringLiteral("ABCDE");
    rule->Description = QStringLiteral("UPPERCASE");
    s.txtdataCellname = QStringLiteral("LOTSIZE"); // typed, never saved
    EXPECT_FALSE(edit().AddOrEditDataRule(rule));
    s.txtOrvCellName = QStringLiteral("LOTSIZE");
    EXPECT_FALSE(edit().AddOrEditOrvRule(rule));
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_TRUE(boxes.messages()[0].contains(QStringLiteral("LOTSIZE")));
    for (const auto& cell : *gPromptCell->datacells())
        EXPECT_EQ(cell->rules()->Count(), 0);
    for (const auto& cell : *gPromptCell->Orvcells())
        EXPECT_EQ(cell->rules()->Count(), 0);

    s.txtOrvCellName = QStringLiteral("DEFAULT");
    EXPECT_TRUE(edit().AddOrEditOrvRule(rule));
    ASSERT_TRUE(gOrvCell->rules()->Item(QStringLiteral("ABCDE")));
    EXPECT_EQ(gOrvCell->rules()->Item(QStringLiteral("ABCDE"))->Description, QStringLiteral("UPPERCASE"));
}

} // namespace
} // namespace ff

namespace ff {
namespace {

// A rule added to a target whose list ends with case rules goes above them
// (so it reads the value as the page writes it); a case rule added, and a
// list whose case rule is not last, keep the order of the adding. The
// keys stay in place: the contents move, as the Up image moves them.
TEST(KeepCaseRulesLast, AnAddedRuleGoesAboveTheCaseRulesThatEndTheList)
{
    const struct {
        QStringList before;
        const char* added;
        QStringList after;
    } cases[] = {
        {{"UPPERCASE"}, "REMOVE LEFT OF CHARACTER(S)", {"REMOVE LEFT OF CHARACTER(S)", "UPPERCASE"}},
        {{"SKIP THIS MANY FIELDS", "UPPERCASE", "lowercase "},
         "TRANSLATE CHARACTERS",
         {"SKIP THIS MANY FIELDS", "TRANSLATE CHARACTERS", "UPPERCASE", "lowercase "}},
        {{"UPPERCASE"}, "PROPERCASE", {"UPPERCASE", "PROPERCASE"}},
        {{"UPPERCASE", "SKIP THIS MANY FIELDS"},
         "REMOVE SPECIFIED CHARACTER(S)",
         {"UPPERCASE", "SKIP THIS MANY FIELDS", "REMOVE SPECIFIED CHARACTER(S)"}},
        {{}, "REMOVE SPECIFIED CHARACTER(S)", {"REMOVE SPECIFIED CHARACTER(S)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        rules own;
        for (int i = 0; i < c.before.size(); ++i)
            AddRule(own, QStringLiteral("K%1").arg(i + 1), c.before[i]);
        const QString key = QStringLiteral("NEW");
        AddRule(own, key, QLatin1String(c.added), QStringLiteral("en venta en "));
        const std::shared_ptr<Rule> holder = KeepCaseRulesLast(own, key);
        EXPECT_EQ(Descriptions(own), c.after);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->Description, QLatin1String(c.added));
        EXPECT_EQ(holder->Parameter1, QStringLiteral("en venta en "));
        EXPECT_EQ(Keys(own).last(), key);
    }
}

// Through the dialog's store: a new rule for the key goes above its
// UPPERCASE, and the list shows it there; a rule edited under its own key
// stays where it is.
TEST_F(RuleListEditingTest, ARuleAddedToTheKeyGoesAboveItsUppercaseAndAnEditedOneStays)
{
    PromptEditorSession& s = *session;
    rules& own = dataRules({QStringLiteral("UPPERCASE")});
    s.txtdataCellname = QString(gDataCell->Name);
    auto rule = std::make_shared<Rule>();
    rule->Name = QStringLiteral("ABCDE");
    rule->Description = QStringLiteral("REMOVE LEFT OF CHARACTER(S)");
    rule->Parameter1 = QStringLiteral("en venta en ");
    ASSERT_TRUE(edit().AddOrEditDataRule(rule));
    EXPECT_EQ(Descriptions(own), (QStringList{QStringLiteral("REMOVE LEFT OF CHARACTER(S)"), QStringLiteral("UPPERCASE")}));
    ASSERT_EQ(s.lstDataRules.lines.size(), 2);
    EXPECT_EQ(s.lstDataRules.lines[0].text, QStringLiteral("REMOVE LEFT OF CHARACTER(S) en venta en "));
    EXPECT_EQ(s.lstDataRules.lines[0].key, QStringLiteral("K1"));

    // K2 now holds UPPERCASE; editing the rule under K1 changes it in place.
    auto edited = std::make_shared<Rule>();
    edited->Name = QStringLiteral("K1");
    edited->Description = QStringLiteral("REMOVE LEFT OF CHARACTER(S)");
    edited->Parameter1 = QStringLiteral("venta en ");
    ASSERT_TRUE(edit().AddOrEditDataRule(edited));
    EXPECT_EQ(Descriptions(own), (QStringList{QStringLiteral("REMOVE LEFT OF CHARACTER(S)"), QStringLiteral("UPPERCASE")}));
    EXPECT_EQ(own.Item(QStringLiteral("K1"))->Parameter1, QStringLiteral("venta en "));
}

} // namespace
} // namespace ff
