/*
 * Reads a prompt's MATCH rules, whose kind is whichever of five fixed phrases a rule's Description
 * holds, and decides whether a web cell matches the prompt. PlanMatch gathers the kind, the field
 * number and whether field-number rules are all the prompt has, so a caller can build it once and
 * reuse it over many cells. A cell matches by its Index equalling the field number, otherwise by
 * its rule-processed text matching the first MATCH rule's parameter.
 */
#include "mining/match_rules.h"

#include "cells/cell_rule_application.h"
#include "common/number_text.h"
#include "common/text_utils.h"

#include <cmath>
#include <limits>

namespace ff {

namespace {

const QString kFieldNumber = QStringLiteral("MATCH FIELD NUMBER");
const QString kCharacters = QStringLiteral("MATCH CHARACTERS");
const QString kLeft = QStringLiteral("MATCH LEFT CHARACTERS");
const QString kRight = QStringLiteral("MATCH RIGHT CHARACTERS");
const QString kWithin = QStringLiteral("MATCH WITHIN CHARACTERS");

std::shared_ptr<Rule> FirstRuleHolding(const PromptCell& prompt, const QString& word)
{
    for (const auto& rule : *prompt.rules())
        if (rule->Description.contains(word, Qt::CaseSensitive))
            return rule;
    return nullptr;
}

// A whole number read from text, or nullopt.
std::optional<double> ReadNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QString MatchKind(const PromptCell& prompt)
{
    // The first rule holding any of the phrases decides the kind; within one rule the phrases are
    // tried in this order.
    for (const auto& rule : *prompt.rules())
        for (const QString* word : {&kFieldNumber, &kCharacters, &kLeft, &kRight, &kWithin})
            if (rule->Description.contains(*word, Qt::CaseSensitive))
                return *word;
    return {};
}

std::int32_t MatchFieldNumber(const PromptCell& prompt)
{
    const std::shared_ptr<Rule> rule = FirstRuleHolding(prompt, kFieldNumber);
    if (!rule)
        return 0;
    const std::optional<double> v = ReadNumber(rule->Parameter1);
    if (!v)
        return -1; // never a page position
    // 0 means no field-number rule; -1 also covers a value outside the 16-bit range after
    // half-even rounding, e.g. "2.5" gives 2 while "40000" gives -1.
    const double rounded = RoundHalfEven(*v);
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        return -1;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int64_t> IndexNumber(const QString& index)
{
    std::int64_t v = 0;
    // The fast path takes 1 to 17 plain digits, which always fit in 64 bits; anything else, such
    // as " 12" or "3.7", is read as a number and floored ("-2.5" gives -3), and empty or
    // unreadable text gives nullopt.
    bool digits = !index.isEmpty() && index.size() < 18;
    for (QChar c : index) {
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            digits = false;
            break;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    if (digits)
        return v;
    const std::optional<double> read = ReadNumber(index);
    if (!read)
        return std::nullopt;
    return static_cast<std::int64_t>(std::floor(*read));
}

std::optional<std::int64_t> IndexNumber(const BoxText& index)
{
    // The walk's positions are kept as their numbers: no text to read.
    if (index.holdsWhole())
        return index.number();
    return IndexNumber(index.text());
}

namespace {

bool FieldNumberIs(const webcell& cell, const MatchPlan& plan)
{
    // Only a plan of the field-number kind can match this way, and a cell whose Index reads as no
    // number never does.
    if (plan.kind != kFieldNumber)
        return false;
    const std::optional<std::int64_t> index = IndexNumber(cell.Index);
    return index && *index == plan.fieldNumber;
}

} // namespace

MatchPlan PlanMatch(const PromptCell& prompt)
{
    MatchPlan plan;
    plan.kind = MatchKind(prompt);
    plan.fieldNumber = MatchFieldNumber(prompt);
    if (plan.kind == kFieldNumber) {
        plan.onlyFieldNumberRules = true;
        // onlyFieldNumberRules stays true only if every rule's Description, through UTrim, equals
        // the field-number phrase exactly; any other rule makes it false.
        for (const auto& rule : *prompt.rules())
            plan.onlyFieldNumberRules = plan.onlyFieldNumberRules && UTrim(rule->Description) == kFieldNumber;
    }
    return plan;
}

bool FieldNumberMatches(const webcell& cell, const PromptCell& prompt)
{
    return FieldNumberIs(cell, PlanMatch(prompt));
}

bool HasMatchRule(const PromptCell& prompt)
{
    return FirstRuleHolding(prompt, QStringLiteral("MATCH")) != nullptr;
}

QString FirstMatchParameter(const PromptCell& prompt)
{
    const std::shared_ptr<Rule> rule = FirstRuleHolding(prompt, QStringLiteral("MATCH"));
    return rule ? rule->Parameter1 : QString();
}

bool CharacterMatch(const PromptCell& prompt, const QString& text)
{
    const QString t = TrimBlanks(text);
    // Blank text or a prompt without any MATCH rule never matches; the parameter comes from the
    // first rule with MATCH anywhere in its Description.
    if (t.isEmpty() || !HasMatchRule(prompt))
        return false;
    const QString p = FirstMatchParameter(prompt);
    const QString kind = MatchKind(prompt);
    const qsizetype n = text.size();
    if (kind == kCharacters)
        return t == TrimBlanks(p);
    if (kind == kLeft)
        return UCaseText(TrimBlanks(p.left(n).leftJustified(n, QLatin1Char(' ')))) == t;
    if (kind == kRight) // the mirror of LEFT: the right part of P, as long as T
        return UCaseText(TrimBlanks(p.right(n).rightJustified(n, QLatin1Char(' ')))) == t;
    if (kind == kWithin)
        return p.contains(t, Qt::CaseSensitive);
    return false;
}

bool CharacterRulesMatch(const webcell& cell, const PromptCell& prompt)
{
    // The text compared is what ApplyRules returns for the cell's BreakText, Data and id under the
    // prompt's rules, not the cell's raw text.
    const QString text = ApplyRules(cell.BreakText, cell.Data, cell.id, *prompt.rules(), prompt);
    return CharacterMatch(prompt, text);
}

bool MatchesByRules(const webcell& cell, const PromptCell& prompt, const MatchPlan& plan)
{
    if (FieldNumberIs(cell, plan))
        return true;
    // A prompt whose only rules are field-number rules cannot match by its
    // text (the kind is field number), and those rules only give back their
    // parameter: running them over the cell would change nothing.
    if (plan.onlyFieldNumberRules)
        return false;
    return CharacterRulesMatch(cell, prompt);
}

bool MatchesByRules(const webcell& cell, const PromptCell& prompt)
{
    // This overload rebuilds the plan on every call; loops over many cells can build it once and
    // use the overload taking a MatchPlan.
    return MatchesByRules(cell, prompt, PlanMatch(prompt));
}

} // namespace ff
