#pragma once
// The rule parameter forms for tests: each form's answer comes from a
// script and every showing is recorded; a form nobody scripted fails the
// test. std::nullopt scripts Cancel (or the close box).

#include "cells/rule.h"
#include "editors/rule_parameter_forms.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace ff::test {

class ScriptedRuleForms final : public RuleParameterForms {
public:
    ScriptedRuleForms() : scope_(*this) {}

    ScriptedRuleForms& rule(std::optional<RuleParameters> a) { rules_.push_back(std::move(a)); return *this; }
    ScriptedRuleForms& list(std::optional<QString> memo) { lists_.push_back(std::move(memo)); return *this; }
    ScriptedRuleForms& pairs(std::optional<QString> memo) { pairs_.push_back(std::move(memo)); return *this; }
    ScriptedRuleForms& extract(ExtractAnswer a) { extracts_.push_back(std::move(a)); return *this; }
    ScriptedRuleForms& translate(TranslateAnswer a) { translates_.push_back(std::move(a)); return *this; }

    std::optional<RuleParameters> editRule(const Rule& rule) override
    {
        asked << QStringLiteral("frmRule");
        shownRule = rule;
        return next(rules_, "frmRule");
    }
    std::optional<QString> askRuleList() override
    {
        asked << QStringLiteral("frmRulesList");
        return next(lists_, "frmRulesList");
    }
    std::optional<QString> editPairList(const QString& memo) override
    {
        asked << QStringLiteral("frmRulesListDouble");
        shownMemo = memo;
        return next(pairs_, "frmRulesListDouble");
    }
    ExtractAnswer askExtract() override
    {
        asked << QStringLiteral("frmExtract");
        return next(extracts_, "frmExtract");
    }
    TranslateAnswer askTranslate(const QString& sourceCaption, const QString& targetCaption) override
    {
        asked << QStringLiteral("frmTranslate");
        captions = {sourceCaption, targetCaption};
        return next(translates_, "frmTranslate");
    }

    bool allAnswered() const
    {
        return rules_.empty() && lists_.empty() && pairs_.empty() && extracts_.empty() && translates_.empty();
    }

    QStringList asked;   // the forms shown, in order
    Rule shownRule;      // the rule frmRule was last filled from
    QString shownMemo;   // the memo frmRulesListDouble was last filled from
    QStringList captions; // frmTranslate's two captions

private:
    template <class T>
    static T next(std::deque<T>& queue, const char* form)
    {
        if (queue.empty()) {
            ADD_FAILURE() << form << " shown with no scripted answer";
            return T{};
        }
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }

    std::deque<std::optional<RuleParameters>> rules_;
    std::deque<std::optional<QString>> lists_;
    std::deque<std::optional<QString>> pairs_;
    std::deque<ExtractAnswer> extracts_;
    std::deque<TranslateAnswer> translates_;
    RuleParameterFormsScope scope_;
};

} // namespace ff::test
