// The rules engine: argument preparation, dispatch and the pattern fall-back.

#include "cells/rules_engine.h"

#include "cells/regex_replace.h"
#include "cells/rule_dispatch.h"
#include "common/app_error.h"
#include "common/keyed_collection.h"
#include "common/parse_delimited.h"
#include "common/text_utils.h"

namespace ff {

QString gRegisterA;
QString gRegisterB;
std::array<QString, kMemoryPositions> gMemoryPositions;

QString& MemoryPosition(int n)
{
    if (n < 0 || n >= kMemoryPositions)
        RaiseError(kSubscriptOutOfRange);
    return gMemoryPositions[std::size_t(n)];
}

void ResetRulesEngineGlobals()
{
    gRegisterA.clear();
    gRegisterB.clear();
    for (QString& m : gMemoryPositions)
        m.clear();
    BeginRulesPass();
}

void BeginRulesPass() { BeginRegexReportPass(); }

QString ApplyPatternRule(const RuleCall& call)
{
    if (!RegExMatches(call.text, call.pattern))
        return call.text;
    // The type is compared exactly, as stored layouts hold it.
    if (call.ruletype == u"REMOVE")
        return RegExReplaceAll(call.text, call.pattern, QString());
    if (call.ruletype == u"APPEND")
        return call.text + call.P1;
    if (call.ruletype == u"REPLACE")
        return RegExReplaceAll(call.text, call.pattern, call.P1);
    return QString();
}

QString ApplyRule(const QString& BreakText, const QString& text, const QString& pattern,
                  const QString& Description, const QString& ruletype,
                  const QString& RegReplace, const QString& Parameter1,
                  const QString& Parameter2, const QString& ParameterMemo,
                  const QString& kind, const RuleOwner& cell)
{
    RuleCall call;
    call.name = RuleName(Description);
    if (TrimBlanks(call.name).isEmpty())
        return QString();
    call.BreakText = BreakText;
    call.text = text;
    call.pattern = pattern;
    call.Description = Description;
    call.ruletype = ruletype;
    call.RegReplace = RegReplace;
    call.P1 = ExpandCharTokens(Parameter1);
    call.P2 = ExpandCharTokens(Parameter2);
    call.memo = ParameterMemo;
    call.kind = kind;
    call.cell = cell;
    if (std::optional<QString> result = DispatchRule(call))
        return *result;
    return ApplyPatternRule(call);
}

void RegisterEngineRules()
{
    // Only narrows the pattern to P1's characters; the later tests (in
    // practice the fall-back) do the work.
    RegisterTextRule("REMOVE SPECIFIED CHARACTER(S)", [](RuleCall& c) -> std::optional<QString> {
        // An empty class matches nothing (as the layouts' regular-expression
        // object read "[]"), so no "invalid pattern" report for it.
        c.pattern = c.P1.isEmpty() ? QStringLiteral("(?!)") : u'[' + c.P1 + u']';
        return std::nullopt;
    });
}

} // namespace ff
