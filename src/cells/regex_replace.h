#pragma once
// Regular-expression replacement as the rules use it: patterns always match
// without regard to case, a replacement text reads "$1".."$99", "$&", "$`",
// "$'" and "$$" the way layouts were written for, and a pattern that does not
// compile leaves the text unchanged and is reported to the user once per
// rules pass instead of failing the whole capture.

#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <optional>

namespace ff {

// The pattern with each "$" anchor (outside a class, not escaped) made to
// match only at the very end of the text, as the layouts' patterns were
// written for: PCRE's "$" also matches before a final line feed, which
// would trim "a \n" to "a\n".
QString EndOnlyDollars(const QString& pattern);

// The compiled, case-insensitive form of a rule's pattern, or nullopt when
// it does not compile (the user has then been told, once per pass).
std::optional<QRegularExpression> RuleRegex(const QString& pattern);

// True when the pattern compiles and matches somewhere in the text.
bool RegExMatches(const QString& text, const QString& pattern);

// Every match replaced (global); the text unchanged when nothing matches or
// the pattern does not compile.
QString RegExReplaceAll(const QString& text, const QString& pattern, const QString& replacement);

// The first match replaced; the text unchanged when nothing matches or the
// pattern does not compile.
QString RegExReplaceFirst(const QString& text, const QString& pattern, const QString& replacement);

// The replacement text for one match of `subject`, "$" references expanded.
QString ExpandRegexReplacement(const QString& replacement, const QRegularExpressionMatch& match,
                               const QString& subject);

// Words with a capital first letter: a blank starts a word; only a-z and
// A-Z change case.
QString ProperCase(const QString& text);

// A new rules pass (one matching pass over the page): invalid patterns are
// reported again.
void BeginRegexReportPass();

// How many times the rules have met a pattern that does not compile, in the
// whole run: what keeps rules' results by text keeps none from a run that
// met one, so the report comes when it would without kept results.
std::uint64_t BadPatternsMet();

} // namespace ff

namespace ff {
// Registers the fixed REPLACE rules and the two custom pattern rules.
void RegisterReplaceRules();
} // namespace ff
