/*
 * Builds new rules from rule catalogue rows and edits the parameters of existing rules.
 * RuleFromCatalogue selects the row by description through the data control and asks for
 * parameters with the form the row names. It returns an unattached Rule, or null when there is no
 * row or the input is cancelled. EditRuleParameters reopens a parameter form on a rule already
 * made and writes back only on confirmation. gInputCancelled is cleared at each build and set only
 * when the plain input box is cancelled.
 */
#include "editors/rule_construction.h"

#include "cells/rule.h"
#include "cells/rule_names.h"
#include "cells/rules_collection.h"
#include "cells/text_rules.h" // gInputCancelled
#include "common/text_utils.h"
#include "databook/data_control.h"
#include "editors/prompt_choosers.h"
#include "editors/rule_parameter_forms.h"
#include "editors/rules_catalogue.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

// What the row's form gave: the parameters, or nothing to add.
struct Answers {
    QString Parameter1;
    QString Parameter2;
    QString ParameterMemo;
};

PromptPick Choose(const PromptChooser& chooser, QWidget* parent, const QString& editedPromptName)
{
    // An unset chooser yields a default-constructed pick instead of being called.
    return chooser ? chooser(parent, editedPromptName) : PromptPick{};
}

std::optional<Answers> Ask(const RuleCatalogueRow& row, const QString& editedPromptName, QWidget* parent)
{
    Answers a;
    // A row that needs no dialog gives three empty parameters.
    if (!row.dialogrequired)
        return a;
    RuleParameterForms& forms = CurrentRuleParameterForms();
    const QString& form = row.DialogForm;
    if (form == kDialogAppendField2) {
        const PromptPick pick = Choose(gPickTwoPrompts, parent, editedPromptName);
        // Cancelling a chooser drops the rule without setting gInputCancelled.
        if (!pick.selected)
            return std::nullopt;
        a.Parameter1 = pick.name;
        a.Parameter2 = pick.name2;
    } else if (form == kDialogAppendField) {
        const PromptPick pick = Choose(gPickPrompt, parent, editedPromptName);
        if (!pick.selected)
            return std::nullopt;
        a.Parameter1 = pick.name;
    } else if (form == kDialogMath) {
        // Two passes of the one-prompt chooser; a pass without a choice
        // leaves its parameter blank.
        const PromptPick first = Choose(gPickPrompt, parent, editedPromptName);
        const PromptPick second = Choose(gPickPrompt, parent, editedPromptName);
        a.Parameter1 = first.selected ? first.name : QString();
        a.Parameter2 = second.selected ? second.name : QString();
    } else if (form == kDialogInputBox2) {
        const TranslateAnswer t = forms.askTranslate(row.DialogPrompt1, row.DialogPrompt2);
        a.Parameter1 = t.source;
        a.Parameter2 = t.target;
    } else if (form == kDialogExtract) {
        const ExtractAnswer e = forms.askExtract();
        a.Parameter1 = e.search;
        a.Parameter2 = e.ending;
    } else if (form == kDialogListBox) {
        // A list form closed without an answer still yields the rule, with an empty memo.
        a.ParameterMemo = forms.askRuleList().value_or(QString());
    } else if (form == kDialogListBoxes) {
        // The pair list starts from empty text here, whereas EditRuleParameters seeds it with the
        // rule's memo.
        a.ParameterMemo = forms.editPairList(QString()).value_or(QString());
    } else {
        const std::optional<QString> typed = CurrentDialogs().input(row.dialogData, row.dialogtitle, QString());
        // Only this plain input box reports cancellation through gInputCancelled.
        if (!typed) {
            gInputCancelled = true;
            return std::nullopt;
        }
        a.Parameter1 = *typed;
    }
    return a;
}

} // namespace

std::shared_ptr<Rule> RuleFromCatalogue(DataControl& adorules, const QString& description, rules& among,
                                        const QString& editedPromptName, QWidget* parent)
{
    // Cleared first, so the flag speaks only of this call.
    gInputCancelled = false;
    AdoSelectDescription(adorules, description);
    // Having no recordset, or no row for the description, gives null without any dialog shown.
    if (!adorules.hasRecordset() || adorules.recordset().RecordCount() == 0)
        return nullptr;
    // Only the first matching row is read.
    adorules.recordset().MoveFirst();
    const RuleCatalogueRow row = ReadRuleCatalogueRow(adorules);
    const std::optional<Answers> answers = Ask(row, editedPromptName, parent);
    if (!answers)
        return nullptr;
    auto rule = std::make_shared<Rule>();
    // The name is drawn from among, but the rule is returned without being added to it.
    rule->Name = NewRuleName(among);
    rule->Description = row.Description;
    rule->ruletype = row.Ruletype;
    rule->regexp = row.regexpression;
    rule->Parameter1 = answers->Parameter1;
    rule->Parameter2 = answers->Parameter2;
    rule->ParameterMemo = answers->ParameterMemo;
    return rule;
}

bool IsCharacterRule(const QString& text)
{
    const QString name = UTrim(text);
    // The match is made on the UTrim form and is case-sensitive, so either phrase must appear
    // exactly so.
    return name.contains(QLatin1StringView("APPEND CHARACTER(S)"))
        || name.contains(QLatin1StringView("REMOVE CHARACTER(S)"));
}

bool EditRuleParameters(Rule& rule, bool targetRule)
{
    RuleParameterForms& forms = CurrentRuleParameterForms();
    if (targetRule) {
        // A target rule without a name opens no form.
        if (rule.Name.isEmpty())
            return false;
        // List rules edit only ParameterMemo, through the pair list seeded with the current memo.
        // Cancelling leaves the memo as it was.
        if (rule.Description.contains(QLatin1StringView("FROM A LIST"))) {
            const std::optional<QString> memo = forms.editPairList(rule.ParameterMemo);
            if (!memo)
                return false;
            rule.ParameterMemo = *memo;
            return true;
        }
    }
    // Non-target rules always come here, whatever their name or description.
    const std::optional<RuleParameters> edited = forms.editRule(rule);
    if (!edited)
        return false;
    rule.Parameter1 = edited->Parameter1;
    rule.Parameter2 = edited->Parameter2;
    rule.ParameterMemo = edited->ParameterMemo;
    return true;
}

} // namespace ff
