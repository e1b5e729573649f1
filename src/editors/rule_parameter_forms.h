#pragma once
// The small modal forms that ask for a rule's parameters, seen as the
// callers use them: each call shows one form, reads its answer and deletes
// it. The program shows the real forms (frmRule, frmRulesList,
// frmRulesListDouble, frmExtract, frmTranslate); tests install scripted
// answers with RuleParameterFormsScope, as they do for message boxes.
//
// Memo formats: a list memo is its texts, each followed by CR LF; a pair
// memo is one "source|target" line per pair, each followed by CR LF.

#include <QString>
#include <optional>

namespace ff {

struct Rule;

// A rule's parameters as frmRule gives them back.
struct RuleParameters {
    QString Parameter1;
    QString Parameter2;
    QString ParameterMemo;
    bool operator==(const RuleParameters&) const = default;
};

// frmExtract's answer: the search text and the ending (CR LF, "ANY", the
// typed ending, or "" when no ending was chosen).
struct ExtractAnswer {
    QString search;
    QString ending;
    bool operator==(const ExtractAnswer&) const = default;
};

// frmTranslate's answer: the characters to find and their replacement.
struct TranslateAnswer {
    QString source;
    QString target;
    bool operator==(const TranslateAnswer&) const = default;
};

class RuleParameterForms {
public:
    virtual ~RuleParameterForms() = default;
    // frmRule over a rule: its Description as heading, its parameters, the
    // non-blank lines of its memo. The new parameters after OK (the memo as
    // a list memo of those lines); nothing after Cancel or the close box.
    virtual std::optional<RuleParameters> editRule(const Rule& rule) = 0;
    // frmRulesList, empty: the list memo of the texts collected; nothing
    // after Cancel or the close box.
    virtual std::optional<QString> askRuleList() = 0;
    // frmRulesListDouble with the pairs of `memo` (empty lists for an empty
    // memo): the pair memo of the rows; nothing after Cancel or the close box.
    virtual std::optional<QString> editPairList(const QString& memo) = 0;
    // frmExtract; it has no Cancel.
    virtual ExtractAnswer askExtract() = 0;
    // frmTranslate with its two captions; it has no Cancel.
    virtual TranslateAnswer askTranslate(const QString& sourceCaption, const QString& targetCaption) = 0;
};

// The forms in use: the real ones unless a test installed its own.
RuleParameterForms& CurrentRuleParameterForms();

// Installs forms while the scope lives; the previous ones come back after.
class RuleParameterFormsScope {
public:
    explicit RuleParameterFormsScope(RuleParameterForms& forms);
    ~RuleParameterFormsScope();
    RuleParameterFormsScope(const RuleParameterFormsScope&) = delete;
    RuleParameterFormsScope& operator=(const RuleParameterFormsScope&) = delete;

private:
    RuleParameterForms* previous_;
};

} // namespace ff
