// Carrying a data cell's rules into a report cell: the synchronisation at
// the tab switch (with the preference on) and the "Copy Data Rules"
// command with its question.
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cell.h"
#include "cells/rule_names.h"
#include "editors/data_rule_copy.h"
#include "editors/frm_data_overwrite.h"
#include "editors/prompt_editor_fixture.h"
#include "editors/rule_sync.h"
#include "main_window/preference_globals.h"
#include "ui_frm_data_overwrite.h"

#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <functional>
#include <optional>

namespace ff {
namespace {

// A rule written as "KEY:Description=Parameter1"; the key may be left out.
void AddRules(rules& into, const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString key = colon < 0 ? NewRuleName(into) : line.left(colon);
        const QString body = line.mid(colon + 1);
        const std::shared_ptr<Rule> rule = into.Add(key);
        rule->Description = body.section(QLatin1Char('='), 0, 0);
        rule->Parameter1 = body.section(QLatin1Char('='), 1);
        rule->ruletype = QStringLiteral("REPLACE");
        rule->TargetField = QStringLiteral("PRICEFLD");
    }
}

void Empty(rules& list)
{
    for (const auto& rule : list.NewEnum())
        list.Delete(QString(rule->Name));
}

// Each rule as "Description=Parameter1".
QStringList Contents(const rules& list)
{
    QStringList out;
    for (const auto& rule : list)
        out << rule->Description + QLatin1Char('=') + rule->Parameter1;
    return out;
}

QStringList Keys(const rules& list)
{
    QStringList out;
    for (const auto& rule : list)
        out << rule->Name;
    return out;
}

class RuleSync : public ::testing::Test {
protected:
    void SetUp() override { gCopyCells = true; }
    void TearDown() override
    {
        ResetPreferenceGlobals();
        gOrvRule.reset();
    }
    std::shared_ptr<datacell> data = std::make_shared<datacell>();
    std::shared_ptr<orvcell> report = std::make_shared<orvcell>();
    test::ScriptedDialogs boxes; // a refused duplicate key would say so here
};

TEST_F(RuleSync, TheReportCellTakesTheDataRulesPastItsOwnCount)
{
    const QStringList abc = {"Replace=a", "Append=b", "Remove=c"};
    struct Case {
        const char* name;
        bool preference;
        QStringList dataRules, reportRules, after;
    };
    const QList<Case> cases = {
        {"preference off", false, abc, {}, {}},
        {"data cell without rules", true, {}, {"Mine=x"}, {"Mine=x"}},
        {"report cell without rules", true, abc, {}, abc},
        {"first rule equal", true, abc, {"Replace=a"}, abc},
        {"first rule differs", true, abc, {"Mine=x"}, {"Mine=x", "Append=b", "Remove=c"}},
        {"as many, differing", true, {"Replace=a", "Append=b"}, {"Mine=x", "Mine=y"}, {"Mine=x", "Mine=y"}},
        {"more report rules", true, {"Replace=a"}, {"Mine=x", "Mine=y"}, {"Mine=x", "Mine=y"}},
        {"equal lists", true, abc, abc, abc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data = std::make_shared<datacell>();
        report = std::make_shared<orvcell>();
        gOrvRule.reset();
        gCopyCells = c.preference;
        AddRules(*data->rules(), c.dataRules);
        AddRules(*report->rules(), c.reportRules);
        const QStringList keysBefore = Keys(*report->rules());
        SyncDataRulesToOrvCell(data, report);
        EXPECT_EQ(Contents(*report->rules()), c.after);
        // The report cell's own rules keep their keys; every copy has a new
        // five-character key of its own.
        const QStringList keys = Keys(*report->rules());
        EXPECT_EQ(keys.mid(0, keysBefore.size()), keysBefore);
        EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        static const QRegularExpression fiveChars(QStringLiteral("^[A-Z0-9]{5}$"));
        for (const QString& key : keys)
            EXPECT_TRUE(fiveChars.match(key).hasMatch()) << key.toStdString();
        // The last copy is the current report rule.
        if (c.after.size() > c.reportRules.size()) {
            EXPECT_EQ(gOrvRule.peek(), report->rules()->itemnumber(report->rules()->Count()));
        } else {
            EXPECT_FALSE(gOrvRule.peek());
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(RuleSync, CopiesCarryEveryFieldButTheKey)
{
    AddRules(*data->rules(), {"Replace=a"});
    Rule& source = *data->rules()->itemnumber(1);
    source.Parameter2 = QStringLiteral("b");
    source.ParameterMemo = QStringLiteral("x|y\r\n");
    source.PromptCellName = QStringLiteral("LIST PRICE");
    source.regexp = QStringLiteral("\\d+");
    source.RegReplace = QStringLiteral("$1");
    SyncDataRulesToOrvCell(data, report);
    ASSERT_EQ(report->rules()->Count(), 1);
    const Rule& copy = *report->rules()->itemnumber(1);
    EXPECT_TRUE(RulesEqual(&copy, &source));
    EXPECT_NE(QString(copy.Name), QString(source.Name));
}

TEST_F(RuleSync, NewKeysAreDrawnAgainstTheReportCellsRules)
{
    // The next key the generator gives is already a report rule's key: a
    // draw against the data cell's rules would take it and the copy would
    // be refused as a duplicate.
    rules scratch;
    SeedRuleNames(20261213);
    const QString next = NewRuleName(scratch);
    AddRules(*data->rules(), {"DATA1:Replace=a", "DATA2:Append=b"});
    AddRules(*report->rules(), {next + ":Mine=x"});
    SeedRuleNames(20261213);
    SyncDataRulesToOrvCell(data, report);
    EXPECT_EQ(Contents(*report->rules()), (QStringList{"Mine=x", "Append=b"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// One prompt feeding several facts: data cells ADDRESS (with the key
// CENTRALKEY it makes), SELLINGPR and LASTLISTPRICE, report cells Address,
// Sale Price and Gross Living Area. A report cell takes the rules of the
// data cell of its own field; without one, those of the data cell being
// edited, unless that is another report cell's fact.
TEST_F(RuleSync, AReportCellTakesTheRulesOfItsOwnFactsDataCell)
{
    PromptCell prompt;
    for (const char* field : {"ADDRESS", "CENTRALKEY", "SELLINGPR", "LASTLISTPRICE"})
        prompt.datacells()->Add(QLatin1String(field))->TargetField = QLatin1String(field);
    for (const char* field : {"ADDRESS", "SELLINGPR", "GLA"})
        prompt.Orvcells()->Add(QLatin1String(field))->TargetField = QLatin1String(field);
    const auto data = [&](const char* field) { return prompt.datacells()->Item(QLatin1String(field)); };
    const auto report = [&](const char* field) { return prompt.Orvcells()->Item(QLatin1String(field)); };
    struct Case {
        const char* report;
        const char* current; // the data cell being edited ("" none)
        const char* takes;   // "" none
    };
    const Case cases[] = {
        {"ADDRESS", "SELLINGPR", "ADDRESS"},        // its own, not the one edited
        {"ADDRESS", "CENTRALKEY", "ADDRESS"},
        {"GLA", "LASTLISTPRICE", "LASTLISTPRICE"},  // no GLA data cell: the one edited, no report cell's fact
        {"GLA", "CENTRALKEY", "CENTRALKEY"},
        {"GLA", "SELLINGPR", ""},                   // Sale Price's fact
        {"GLA", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " editing " + c.current);
        const std::shared_ptr<datacell> current = *c.current ? data(c.current) : nullptr;
        const std::shared_ptr<datacell> taken = DataCellForOrvCell(prompt, *report(c.report), current);
        EXPECT_EQ(taken, *c.takes ? data(c.takes) : nullptr);
    }

    // Leaving the Databook tab while LASTLISTPRICE is edited and Gross
    // Living Area shown: each report cell takes its own fact's rules, GLA
    // those of the one edited.
    AddRules(*data("ADDRESS")->rules(), {"Skip=1"});
    AddRules(*data("SELLINGPR")->rules(), {"Skip=3"});
    AddRules(*data("LASTLISTPRICE")->rules(), {"Skip=5"});
    SyncDataRulesToOrvCells(prompt, data("LASTLISTPRICE"), report("GLA"));
    EXPECT_EQ(Contents(*report("ADDRESS")->rules()), QStringList{"Skip=1"});
    EXPECT_EQ(Contents(*report("SELLINGPR")->rules()), QStringList{"Skip=3"});
    EXPECT_EQ(Contents(*report("GLA")->rules()), QStringList{"Skip=5"});
    // Shown on Sale Price instead, GLA has no fact of its own to take.
    Empty(*report("GLA")->rules());
    SyncDataRulesToOrvCells(prompt, data("LASTLISTPRICE"), report("SELLINGPR"));
    EXPECT_EQ(Contents(*report("GLA")->rules()), QStringList{});
    EXPECT_EQ(Contents(*report("SELLINGPR")->rules()), QStringList{"Skip=3"});
}

TEST(RulesEqual, ComparesEveryFieldButTheKeyExactly)
{
    struct Case {
        const char* name;
        std::function<void(Rule&)> change;
        bool equal;
    };
    const QList<Case> cases = {
        {"key only", [](Rule& r) { r.Name = QStringLiteral("OTHER"); }, true},
        {"Parameter1 case", [](Rule& r) { r.Parameter1 = r.Parameter1.toUpper(); }, false},
        {"Description", [](Rule& r) { r.Description += QLatin1Char(' '); }, false},
        {"Parameter2", [](Rule& r) { r.Parameter2 = QStringLiteral("2"); }, false},
        {"memo", [](Rule& r) { r.ParameterMemo = QStringLiteral("a\r\n"); }, false},
        {"owner", [](Rule& r) { r.PromptCellName = QStringLiteral("P"); }, false},
        {"expression", [](Rule& r) { r.regexp = QStringLiteral("x"); }, false},
        {"replacement", [](Rule& r) { r.RegReplace = QStringLiteral("y"); }, false},
        {"type", [](Rule& r) { r.ruletype = QStringLiteral("APPEND"); }, false},
        {"target", [](Rule& r) { r.TargetField = QStringLiteral("GLA"); }, false},
    };
    for (const Case& c : cases) {
        Rule a;
        a.Name = QStringLiteral("ABCDE");
        a.Description = QStringLiteral("Replace");
        a.Parameter1 = QStringLiteral("sq ft");
        Rule b = a;
        c.change(b);
        EXPECT_EQ(RulesEqual(&a, &b), c.equal) << c.name;
    }
    Rule a;
    EXPECT_FALSE(RulesEqual(&a, nullptr));
    EXPECT_FALSE(RulesEqual(nullptr, nullptr));
}

// The command on the open dialog: gDataCell and gOrvCell are the shown
// data and report cells.
class CopyDataRules : public test::PromptEditorTest {
protected:
    void SetUp() override
    {
        PromptEditorTest::SetUp();
        open(listPrice);
        session->lstDatacellTargetField_DblClick(field(QStringLiteral("LISTPRICE")));
        session->msfOrv_Click(5, 1); // Sale Price: report cell SELLINGPR
        ASSERT_EQ(QString(gOrvCell->Name), QStringLiteral("SELLINGPR"));
        ASSERT_EQ(QString(gDataCell->Name), QStringLiteral("LISTPRICE"));
        Empty(dataRules());
    }
    rules& dataRules() { return *gDataCell->rules(); }
    rules& reportRules() { return *gOrvCell->rules(); }
};

TEST_F(CopyDataRules, TheAnswerDecidesWhatBecomesOfTheReportRules)
{
    struct Case {
        const char* name;
        QStringList report;     // the report cell's rules before
        QStringList data;       // the data cell's rules
        std::optional<std::int16_t> answer; // none: no question asked
        QStringList after;      // the report rules after, "KEY:Description=Parameter1"
        bool listShown;         // the report rule list refilled
    };
    const QList<Case> cases = {
        {"no rules: no question", {}, {"K1:Replace=a", "K2:Append=b"}, std::nullopt,
         {"K1:Replace=a", "K2:Append=b"}, true},
        {"Cancel", {"OWN01:Mine=x"}, {"K1:Replace=a"}, kOverwriteCancel, {"OWN01:Mine=x"}, false},
        {"Overwrite", {"OWN01:Mine=x"}, {"K1:Replace=a", "K2:Append=b"}, kOverwriteRules,
         {"K1:Replace=a", "K2:Append=b"}, true},
        {"Append", {"OWN01:Mine=x"}, {"K1:Replace=a"}, kAppendRules, {"OWN01:Mine=x", "K1:Replace=a"}, true},
        {"Overwrite without data rules", {"OWN01:Mine=x"}, {}, kOverwriteRules, {}, true},
        // A key the report cell holds keeps its rule as it is.
        {"Append, key held", {"K1:Replace=old"}, {"K1:Replace=new", "K2:Append=b"}, kAppendRules,
         {"K1:Replace=old", "K2:Append=b"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Empty(reportRules());
        Empty(dataRules());
        AddRules(reportRules(), c.report);
        AddRules(dataRules(), c.data);
        session->lstOrvRules = {{{QStringLiteral("before"), QString()}}, -1};
        forms.asked.clear();
        if (c.answer)
            forms.overwrite(*c.answer);
        session->cmdCopyDataRules_Click();

        QStringList after;
        for (const auto& rule : reportRules())
            after << QString(rule->Name) + QLatin1Char(':') + rule->Description + QLatin1Char('=') + rule->Parameter1;
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(forms.asked, c.answer ? QStringList{"frmDataOverWrite"} : QStringList{});
        if (c.answer) {
            EXPECT_EQ(forms.overwriteShown.size(), c.report.size());
        }
        // The list shows each rule's Description alone.
        QStringList listed;
        for (const auto& line : session->lstOrvRules.lines)
            listed << line.text;
        if (c.listShown) {
            QStringList descriptions;
            for (const auto& rule : reportRules())
                descriptions << rule->Description;
            EXPECT_EQ(listed, descriptions);
        } else {
            EXPECT_EQ(listed, QStringList{"before"});
        }
        // A copied rule leaves the target and owner empty.
        for (const auto& rule : reportRules())
            if (!c.report.contains(QString(rule->Name) + QLatin1Char(':') + rule->Description + QLatin1Char('=')
                                   + rule->Parameter1)) {
                EXPECT_EQ(rule->TargetField, QString());
                EXPECT_EQ(rule->PromptCellName, QString());
            }
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CopyDataRules, AppendingTwiceAddsNothingTheSecondTime)
{
    AddRules(dataRules(), {"K1:Upper=", "K2:Replace=$"});
    session->cmdCopyDataRules_Click();
    ASSERT_EQ(Keys(reportRules()), (QStringList{"K1", "K2"}));
    forms.overwrite(kAppendRules);
    session->cmdCopyDataRules_Click();
    EXPECT_EQ(Keys(reportRules()), (QStringList{"K1", "K2"}));
    EXPECT_EQ(forms.overwriteShown, (QStringList{"Upper", "Replace"}));
    // The report cell's applied value went through its new rules.
    EXPECT_EQ(session->lblOrvCellApply, RulesApplied(*gOrvCell));
}

TEST_F(CopyDataRules, ANameNamingNoReportCellLeavesTheListEmpty)
{
    AddRules(dataRules(), {"K1:Replace=a"});
    const std::shared_ptr<rules> before = gOrvRules;
    session->txtOrvCellName = QStringLiteral("NOSUCHCELL");
    session->cmdCopyDataRules_Click();
    EXPECT_EQ(Keys(reportRules()), QStringList{"K1"});
    EXPECT_TRUE(session->lstOrvRules.lines.isEmpty());
    EXPECT_EQ(gOrvRules.peek(), before);
}

TEST_F(CopyDataRules, TheTabSwitchFromDatabookSynchronisesAndTheOtherWayNot)
{
    gCopyCells = true;
    AddRules(dataRules(), {"Replace=a", "Append=b"});
    session->tab = kDatabookTab;
    session->TabTarget_Click(kAppraisalTab); // left Appraisal
    EXPECT_EQ(reportRules().Count(), 0);
    session->tab = kAppraisalTab;
    session->TabTarget_Click(kDatabookTab); // left Databook
    EXPECT_EQ(Contents(reportRules()), (QStringList{"Replace=a", "Append=b"}));
    // The report tab shows the new rules at once.
    EXPECT_EQ(session->lstOrvRules.lines.size(), 2);
    ResetPreferenceGlobals();
}

TEST(FrmDataOverWrite, EachButtonAnswersAndTheCloseBoxCancels)
{
    struct Case {
        const char* button;
        std::int16_t choice;
    };
    for (const Case& c : {Case{"cmdOverwrite", kOverwriteRules}, Case{"cmdAppend", kAppendRules},
                          Case{"cmdCancel", kOverwriteCancel}, Case{"close box", kOverwriteCancel}}) {
        gOverwriteChoice = 7;
        frmDataOverWrite form;
        form.Form_Load({QStringLiteral("Upper"), QStringLiteral("Replace")});
        EXPECT_EQ(gOverwriteChoice, kOverwriteCancel);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Regarding the rules"));
        ASSERT_EQ(form.ui().lstOrvCellRules->count(), 2);
        EXPECT_EQ(form.ui().lstOrvCellRules->item(1)->text(), QStringLiteral("Replace"));
        if (QToolButton* button = form.findChild<QToolButton*>(QLatin1String(c.button)))
            button->click();
        else
            form.close();
        EXPECT_EQ(gOverwriteChoice, c.choice) << c.button;
        EXPECT_FALSE(form.isVisible());
    }
}

} // namespace
} // namespace ff
