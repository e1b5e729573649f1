// Regular-expression replacement for the rules.

#include "cells/regex_replace.h"

#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QSet>

namespace ff {

namespace {

// Holds state shared by every function here for the life of the program: compiled patterns, the
// invalid patterns already reported, and a running count.
struct RegexCache {
    // A layout uses a handful of patterns on every cell of every page;
    // compiling each once keeps a pass linear in the cells.
    QHash<QString, QRegularExpression> compiled;
    QSet<QString> reported; // invalid patterns already reported this pass
    // Counts each time an invalid pattern is asked for, repeats included. No pass ever resets it;
    // BadPatternsMet reads it.
    std::uint64_t badMet = 0;
};

RegexCache& Cache()
{
    static RegexCache c;
    return c;
}

void ReportInvalid(const QString& pattern, const QRegularExpression& re)
{
    RegexCache& c = Cache();
    // Each invalid pattern is reported once, until BeginRegexReportPass empties the set.
    if (c.reported.contains(pattern))
        return;
    c.reported.insert(pattern);
    CurrentDialogs().message(
        QStringLiteral("The regular expression \"%1\" of a rule is not valid (%2 at position %3). "
                       "The rule leaves the text unchanged.")
            .arg(pattern, re.errorString())
            .arg(re.patternErrorOffset()));
}

// Appends the group's text, or nothing for a group that took no part.
void AppendGroup(QString& out, const QRegularExpressionMatch& m, int group)
{
    // A group that took no part has start -1; for example, group 1 of "(a)|(b)" matched against
    // "b".
    if (m.capturedStart(group) >= 0)
        out += m.capturedView(group);
}

} // namespace

// Turns each "$" outside escapes, \Q...\E quotes and character classes into "\z", so that "$"
// matches only at the very end of the text: "abc$" becomes "abc\z". Everything else is copied as
// it stands.
QString EndOnlyDollars(const QString& pattern)
{
    if (!pattern.contains(u'$'))
        return pattern;
    QString out;
    out.reserve(pattern.size() + 8);
    const qsizetype n = pattern.size();
    bool inClass = false;
    qsizetype classStart = 0; // where the class's members begin
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = pattern.at(i);
        // The backslash and the character after it are copied together, so an escaped "$" or "["
        // is never taken as an end or a class. A lone final backslash falls through and is copied
        // below.
        if (ch == u'\\' && i + 1 < n) {
            if (pattern.at(i + 1) == u'Q') {
                // Quoted to "\E" (or the end): every character literal.
                const qsizetype end = pattern.indexOf(QStringLiteral("\\E"), i + 2);
                // Without a closing "\E", the rest of the pattern is copied as quoted text.
                const qsizetype stop = end < 0 ? n : end + 2;
                out += QStringView(pattern).mid(i, stop - i);
                i = stop - 1;
                continue;
            }
            out += ch;
            out += pattern.at(++i);
            continue;
        }
        if (inClass) {
            if (ch == u'[' && i + 1 < n && pattern.at(i + 1) == u':') {
                // A named class ("[:alpha:]") ends with ":]", not the class.
                const qsizetype end = pattern.indexOf(QStringLiteral(":]"), i + 2);
                if (end >= 0) {
                    out += QStringView(pattern).mid(i, end + 2 - i);
                    i = end + 1;
                    continue;
                }
            }
            // Tracing "[]$]": "[" sets classStart to 1; the "]" at 1 is not past classStart, so it
            // is a member; "$" is copied inside the class; the "]" at 3 closes it. The pattern
            // comes out unchanged.
            if (ch == u']' && i > classStart)
                inClass = false;
            out += ch;
            continue;
        }
        if (ch == u'[') {
            inClass = true;
            classStart = i + 1;
            if (classStart < n && pattern.at(classStart) == u'^')
                ++classStart; // a "]" right after "[" or "[^" is a member
            out += ch;
            continue;
        }
        if (ch == u'$')
            out += QStringLiteral("\\z");
        else
            out += ch;
    }
    return out;
}

// Compiles patterns case-insensitively and caches them under the text as written. An invalid
// pattern is reported and gives nullopt.
std::optional<QRegularExpression> RuleRegex(const QString& pattern)
{
    RegexCache& c = Cache();
    auto it = c.compiled.find(pattern);
    if (it == c.compiled.end()) {
        // The whole cache is dropped past 1024 patterns, which keeps its size bounded; later calls
        // compile their patterns again.
        if (c.compiled.size() > 1024)
            c.compiled.clear();
        QRegularExpression re(EndOnlyDollars(pattern), QRegularExpression::CaseInsensitiveOption);
        // The user is told of the pattern as written: its own error place.
        if (!re.isValid())
            re = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
        // Invalid results are cached too, so a bad pattern is compiled once but counted and
        // checked for reporting on every use.
        it = c.compiled.insert(pattern, re);
    }
    if (!it->isValid()) {
        ++c.badMet;
        const QRegularExpression bad = *it;
        ReportInvalid(pattern, bad);
        return std::nullopt;
    }
    return *it;
}

// The match is unanchored, so a hit anywhere in the text counts.
bool RegExMatches(const QString& text, const QString& pattern)
{
    const std::optional<QRegularExpression> re = RuleRegex(pattern);
    return re && re->match(text).hasMatch();
}

// Expands "$$" to "$", "$&" to the whole match, "$`" and "$'" to the text before and after it, and
// "$n" or "$nn" to groups.
QString ExpandRegexReplacement(const QString& replacement, const QRegularExpressionMatch& m,
                               const QString& subject)
{
    if (!replacement.contains(u'$'))
        return replacement;
    const int groups = m.regularExpression().captureCount();
    QString out;
    out.reserve(replacement.size() + 16);
    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = replacement.at(i);
        // A "$" at the very end of the replacement is kept as it stands.
        if (ch != u'$' || i + 1 >= n) {
            out += ch;
            continue;
        }
        const QChar next = replacement.at(i + 1);
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += m.capturedView(0);
            ++i;
        } else if (next == u'`') {
            out += QStringView(subject).left(m.capturedStart(0));
            ++i;
        } else if (next == u'\'') {
            out += QStringView(subject).mid(m.capturedEnd(0));
            ++i;
        } else if (next.isDigit() && next.unicode() < 128) {
            const int d1 = next.unicode() - '0';
            // Two digits name a group when that group exists ("$12"); else
            // one digit does and the second is plain text ("$1" then "2").
            if (i + 2 < n && replacement.at(i + 2).unicode() >= '0' &&
                replacement.at(i + 2).unicode() <= '9') {
                const int two = d1 * 10 + (replacement.at(i + 2).unicode() - '0');
                if (two >= 1 && two <= groups) {
                    AppendGroup(out, m, two);
                    i += 2;
                    continue;
                }
            }
            // For "$0", or for a group number past the count, only the "$" is written here. i is
            // not advanced, so the digit is copied on the next turn.
            if (d1 >= 1 && d1 <= groups) {
                AppendGroup(out, m, d1);
                ++i;
            } else {
                out += u'$'; // no such group: written as it stands
            }
        } else {
            // Any other character after "$" keeps the "$"; that character is copied on the next
            // turn.
            out += u'$';
        }
    }
    return out;
}

// Joins the stretches between matches with the expanded replacements. Each expansion gets the
// whole original text for "$`" and "$'". For example, "a1b2" with "\d" and "<$&>" gives
// "a<1>b<2>". An invalid pattern or no match returns the text unchanged.
QString RegExReplaceAll(const QString& text, const QString& pattern, const QString& replacement)
{
    const std::optional<QRegularExpression> re = RuleRegex(pattern);
    if (!re)
        return text;
    QRegularExpressionMatchIterator it = re->globalMatch(text);
    if (!it.hasNext())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        out += ExpandRegexReplacement(replacement, m, text);
        last = m.capturedEnd(0);
    }
    out += QStringView(text).mid(last);
    return out;
}

// Like RegExReplaceAll, but for the first match only.
QString RegExReplaceFirst(const QString& text, const QString& pattern, const QString& replacement)
{
    const std::optional<QRegularExpression> re = RuleRegex(pattern);
    if (!re)
        return text;
    const QRegularExpressionMatch m = re->match(text);
    if (!m.hasMatch())
        return text;
    QString out = text.left(m.capturedStart(0));
    out += ExpandRegexReplacement(replacement, m, text);
    out += QStringView(text).mid(m.capturedEnd(0));
    return out;
}

// Only the space character starts a word, and only ASCII letters change. "mcDONALD o'neil" becomes
// "Mcdonald O'neil", and a tab does not start a new word.
QString ProperCase(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u' ') {
            wordStart = true;
            out += ch;
        } else if (wordStart) {
            wordStart = false;
            out += (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : ch;
        } else {
            out += (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : ch;
        }
    }
    return out;
}

// Only the reported set is cleared. The compiled patterns and the count stay, so each invalid
// pattern is reported once again in the new pass.
void BeginRegexReportPass() { Cache().reported.clear(); }

std::uint64_t BadPatternsMet() { return Cache().badMet; }

} // namespace ff
