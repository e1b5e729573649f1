// The fixed REPLACE rules and the two custom pattern rules.

#include "cells/regex_replace.h"
#include "cells/rule_dispatch.h"

#include <array>

namespace ff {

namespace {


// Digits and their words, in the order the rules apply them.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 10> kDigitWords = {{
    {u"1", u"One"}, {u"2", u"Two"}, {u"3", u"Three"}, {u"4", u"Four"}, {u"5", u"Five"},
    {u"6", u"Six"}, {u"7", u"Seven"}, {u"8", u"Eight"}, {u"9", u"Nine"}, {u"0", u"Zero"}}};

void RegisterFirst(const char* name, const char16_t* pattern, const char16_t* replacement)
{
    const QString p = QString::fromUtf16(pattern);
    const QString r = QString::fromUtf16(replacement);
    RegisterTextRule(name, [p, r](RuleCall& c) -> std::optional<QString> {
        return RegExReplaceFirst(c.text, p, r);
    });
}

} // namespace

void RegisterReplaceRules()
{
    // These change the first occurrence only: layouts use them on a lone
    // value ("0" becomes "None"), where first and every are the same.
    RegisterFirst("REPLACE ZERO TO NONE", u"0", u"None");
    RegisterFirst("REPLACE ZERO TO SPACE", u"0", u" ");
    // A blank, as the layouts written for it expect (not the empty text).
    RegisterFirst("REPLACE ZERO TO NULL", u"0", u" ");
    RegisterFirst("REPLACE NONE TO ZERO", u"None", u"0");
    RegisterFirst("REPLACE SPACE TO ZERO", u" ", u"0");

    // Every digit becomes its word ("11" is "OneOne", not "One1").
    RegisterTextRule("REPLACE NUMBERS TO TEXT", [](RuleCall& c) -> std::optional<QString> {
        QString t = c.text;
        for (const auto& [digit, word] : kDigitWords)
            t = RegExReplaceAll(t, QString::fromUtf16(digit), QString::fromUtf16(word));
        return t;
    });
    // Every whole number word, in any case, becomes its digit; a word that
    // merely holds one ("None", "Often") stays as written.
    RegisterTextRule("REPLACE TEXT TO NUMBERS", [](RuleCall& c) -> std::optional<QString> {
        QString t = c.text;
        for (const auto& [digit, word] : kDigitWords)
            t = RegExReplaceAll(t, QStringLiteral("\\b%1\\b").arg(QString::fromUtf16(word)),
                                QString::fromUtf16(digit));
        return t;
    });
    // Every non-breaking space becomes a blank.
    RegisterTextRule("REPLACE UNPRINTABLE CHARACTERS TO SPACES",
                 [](RuleCall& c) -> std::optional<QString> {
                     return RegExReplaceAll(c.text, QStringLiteral("\\xA0"), QStringLiteral(" "));
                 });

    RegisterTextRule("CUSTOM RULE REMOVE", [](RuleCall& c) -> std::optional<QString> {
        return RegExReplaceFirst(c.text, c.P1, QString());
    });
    RegisterTextRule("CUSTOM RULE REPLACE", [](RuleCall& c) -> std::optional<QString> {
        return RegExReplaceFirst(c.text, c.P1, c.P2);
    });
}

} // namespace ff
