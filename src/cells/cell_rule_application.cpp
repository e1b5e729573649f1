// Applying a cell's rules and its built-in steps.

#include "cells/cell_rule_application.h"

#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/prompt_cell.h"
#include "cells/rule_preferences.h"
#include "cells/rules_collection.h"
#include "cells/regex_replace.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "common/text_utils.h"

#include <vector>

namespace ff {

namespace {

// Identities of the cells whose rules are running, innermost last. It is one function-local static
// for the whole program, created on first use.
std::vector<const void*>& Running()
{
    static std::vector<const void*> stack;
    return stack;
}

// Pushes in its constructor and pops in its destructor, so the entry is removed however Run
// leaves. Copying is deleted so that each push has exactly one pop.
class RunningScope {
public:
    explicit RunningScope(const void* identity) { Running().push_back(identity); }
    ~RunningScope() { Running().pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

// Settings for one ApplyRules call. The trim and non-printable steps are always handed "DATACELL",
// whatever kind is given here.
struct Steps {
    QString kind;     // handed with the cell's own rules
    QString caseKind; // handed with the case step
    bool trim;
    bool nonPrintable;
    bool caseStep;
    // Picks the case rule through CaseStepName: 1, 2 or 3.
    std::int16_t caseChoice;
};

// The rule the case step runs, or nullptr when there is no step.
const QString* CaseStepName(bool caseStep, std::int16_t caseChoice)
{
    static const QString names[] = {QStringLiteral("UPPERCASE"), QStringLiteral("PROPERCASE"),
                                    QStringLiteral("LOWERCASE")};
    // For example, caseChoice 2 gives names[1], "PROPERCASE". A value of 0 or 4, or caseStep
    // false, gives nullptr, and no case step runs.
    if (!caseStep || caseChoice < 1 || caseChoice > 3)
        return nullptr;
    return &names[caseChoice - 1];
}

// Order is fixed: the cell's own rules, then trim, then the A0 removal, then case. Each step takes
// the previous step's output.
QString Run(const QString& BreakText, const QString& text, const rules& cellRules,
            const RuleOwner& owner, const Steps& steps)
{
    RunningScope running(owner.identity);
    const QString& kind = steps.kind;
    const QString none;
    QString t = text;
    // Each rule rewrites what the rule before it returned, so the collection's order decides the
    // result.
    for (const std::shared_ptr<Rule>& r : cellRules)
        t = ApplyRule(BreakText, t, r->regexp, r->Description, r->ruletype, r->RegReplace,
                      r->Parameter1, r->Parameter2, r->ParameterMemo, kind, owner);
    const QString dataKind = QStringLiteral("DATACELL");
    if (steps.trim)
        t = ApplyRule(BreakText, t, QStringLiteral("^[ \\t]+|[ \\t]+$"),
                      QStringLiteral("REMOVE BOTH LEADING AND TRAILING SPACES"),
                      QStringLiteral("REMOVE"), none, none, none, none, dataKind, owner);
    // The pattern matches only the character A0 (non-breaking space).
    if (steps.nonPrintable)
        t = ApplyRule(BreakText, t, QStringLiteral("\\xA0"),
                      QStringLiteral("REMOVE ALL UNPRINTABLE CHARACTERS"),
                      QStringLiteral("REMOVE"), none, none, none, none, dataKind, owner);
    // The case step is a FUNCTION rule with no pattern, picked by name alone.
    if (const QString* caseName = CaseStepName(steps.caseStep, steps.caseChoice))
        t = ApplyRule(BreakText, t, none, *caseName, QStringLiteral("FUNCTION"), none, none, none,
                      none, steps.caseKind, owner);
    return t;
}

// identity is the cell's address, so CellRulesRunning recognises this object only, not a copy of
// it holding the same fields.
template <class Cell>
RuleOwner OwnerOf(const Cell& cell)
{
    RuleOwner o;
    o.Data = cell.Data;
    o.id = cell.id;
    o.Index = cell.Index;
    o.Direction = cell.Direction;
    o.BreakText = cell.BreakText;
    o.identity = &cell;
    return o;
}

} // namespace

// Mirrors the case step of a prompt's ApplyRules without the engine. 1 upper-cases, 2 gives
// ProperCase, 3 lower-cases; any other value, or the setting off, returns the text unchanged.
QString PromptCaseStep(const QString& text)
{
    if (!gAutoTrimPromptCase)
        return text;
    switch (gPromptCaseChoice) {
    case 1: return UCaseText(text);
    case 2: return ProperCase(text);
    case 3: return text.toLower();
    default: return text;
    }
}

// Returns false at the first named rule that reads more than its text. After the rules, the case
// step counts only when gAutoTrimPromptCase and a choice from 1 to 3 make CaseStepName give a
// name.
bool PromptRulesReadOnlyText(const PromptCell& cell)
{
    for (const std::shared_ptr<Rule>& r : *cell.rules()) {
        const QString name = RuleName(r->Description);
        // A rule without a name gives "" whatever the text.
        if (!TrimBlanks(name).isEmpty() && !RuleReadsOnlyText(name))
            return false;
    }
    const QString* caseName = CaseStepName(gAutoTrimPromptCase, gPromptCaseChoice);
    // With no case step in force, the prompt's named rules alone decide the answer.
    return !caseName || RuleReadsOnlyText(RuleName(*caseName));
}

RuleOwner RuleOwnerOf(const datacell& cell) { return OwnerOf(cell); }
RuleOwner RuleOwnerOf(const orvcell& cell) { return OwnerOf(cell); }
RuleOwner RuleOwnerOf(const PromptCell& cell) { return OwnerOf(cell); }

// A null identity is never reported as running. Otherwise the whole stack is scanned, not only its
// top.
bool CellRulesRunning(const void* identity)
{
    if (!identity)
        return false;
    for (const void* p : Running())
        if (p == identity)
            return true;
    return false;
}

// Counts the Run calls that are nested one inside the other right now.
int CellRulesDepth() { return int(Running().size()); }

QString ApplyRules(const QString& BreakText, const QString& text, const QString&,
                   const rules& cellRules, const datacell& cell)
{
    // The unnamed third parameter, the id, is ignored. A data cell uses "DATACELL" for its rules
    // and for its case step.
    return Run(BreakText, text, cellRules, OwnerOf(cell),
               {QStringLiteral("DATACELL"), QStringLiteral("DATACELL"), gAutoTrimDataSpaces,
                gAutoTrimDataNonPrintable, gAutoTrimDataCase, gDataCaseChoice});
}

QString ApplyRules(const QString& BreakText, const QString& text, const QString&,
                   const rules& cellRules, const orvcell& cell)
{
    // A report cell's rules get "ORVCELL", but its case step still gets "DATACELL".
    return Run(BreakText, text, cellRules, OwnerOf(cell),
               {QStringLiteral("ORVCELL"), QStringLiteral("DATACELL"), gAutoTrimOrvSpaces,
                gAutoTrimOrvNonPrintable, gAutoTrimOrvCase, gOrvCaseChoice});
}

QString ApplyRules(const QString& BreakText, const QString& text, const QString&,
                   const rules& cellRules, const PromptCell& cell)
{
    // Prompts never trim and never remove A0; only the case step can run, with "RULES" as its
    // kind.
    return Run(BreakText, text, cellRules, OwnerOf(cell),
               {QStringLiteral("RULES"), QStringLiteral("RULES"), false, false, gAutoTrimPromptCase, gPromptCaseChoice});
}

} // namespace ff
