/*
 * Implements the parameter questions with the real modal forms and keeps track of which
 * implementation is in use. Each call builds its form on the stack over the active window, fills
 * it and runs it with exec. The answer is read before the form is destroyed at the end of the
 * call. Installed holds one pointer, aimed at the real forms until a RuleParameterFormsScope
 * replaces it. Each scope restores the pointer it found, so nested scopes unwind in reverse order.
 */
#include "editors/rule_parameter_forms.h"

#include "cells/rule.h"
#include "editors/frm_extract.h"
#include "editors/frm_rule.h"
#include "editors/frm_rules_list.h"
#include "editors/frm_rules_list_double.h"
#include "editors/frm_translate.h"
#include "platform/controls/list_helpers.h"
#include "ui_frm_extract.h"
#include "ui_frm_rule.h"
#include "ui_frm_translate.h"

#include <QApplication>

namespace ff {

namespace {

// The real forms, each made for one question and deleted after it.
class ShownRuleParameterForms final : public RuleParameterForms {
public:
    std::optional<RuleParameters> editRule(const Rule& rule) override
    {
        // The answer is read only when the form was not cancelled; the memo list is turned back
        // into text with LstToLines.
        frmRule form(QApplication::activeWindow());
        form.ui().lblRule->setText(rule.Description);
        form.ui().txtParameter1->setText(rule.Parameter1);
        form.ui().txtParameter2->setText(rule.Parameter2);
        LstFillFromLines(form.ui().lstparametermemo, rule.ParameterMemo);
        form.exec();
        if (form.cancelled())
            return std::nullopt;
        return RuleParameters{form.ui().txtParameter1->text(), form.ui().txtParameter2->text(),
                              LstToLines(form.ui().lstparametermemo)};
    }
    std::optional<QString> askRuleList() override
    {
        frmRulesList form(QApplication::activeWindow());
        form.exec();
        if (form.cancelled())
            return std::nullopt;
        return form.memo();
    }
    std::optional<QString> editPairList(const QString& memo) override
    {
        frmRulesListDouble form(QApplication::activeWindow());
        form.fill(memo);
        form.exec();
        if (form.cancelled())
            return std::nullopt;
        return form.memo();
    }
    ExtractAnswer askExtract() override
    {
        // No cancelled check: whatever the boxes hold when the form closes is the answer.
        frmExtract form(QApplication::activeWindow());
        form.exec();
        return {form.ui().txtSearch->text(), form.ExtractEnding()};
    }
    TranslateAnswer askTranslate(const QString& sourceCaption, const QString& targetCaption) override
    {
        frmTranslate form(QApplication::activeWindow());
        form.ui().lblSource->setText(sourceCaption);
        form.ui().lblTarget->setText(targetCaption);
        form.exec();
        return {form.ui().txtSource->text(), form.ui().txtTarget->text()};
    }
};

// Both statics are made on first use; returning the pointer by reference lets the scope replace it
// in place.
RuleParameterForms*& Installed()
{
    static ShownRuleParameterForms shown;
    static RuleParameterForms* forms = &shown;
    return forms;
}

} // namespace

RuleParameterForms& CurrentRuleParameterForms() { return *Installed(); }

RuleParameterFormsScope::RuleParameterFormsScope(RuleParameterForms& forms) : previous_(Installed())
{
    Installed() = &forms;
}

RuleParameterFormsScope::~RuleParameterFormsScope() { Installed() = previous_; }

} // namespace ff
