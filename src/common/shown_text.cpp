#include "common/shown_text.h"

namespace ff {

namespace {

// Every white space character is a control character or the blank: one
// compare rules out the rest of a text's characters.
bool IsWhite(char16_t c) { return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'); }
bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

} // namespace

QString ShownText(const QString& text, TextWhiteSpace whiteSpace)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype b = 0, e = text.size();
    while (b < e && IsWhite(s[b]))
        ++b;
    while (e > b && IsWhite(s[e - 1]))
        --e;
    // Most texts hold no white space but single blanks: only their ends change.
    bool inside = false;
    if (whiteSpace == TextWhiteSpace::Normal) {
        for (qsizetype i = b; i < e && !inside; ++i)
            inside = s[i] < u' ' && IsWhite(s[i]);
    } else if (whiteSpace == TextWhiteSpace::PreLine) {
        for (qsizetype i = b; i < e && !inside; ++i)
            inside = s[i] < u' ' ? IsWhite(s[i]) : s[i] == u' ' && IsWhite(s[i + 1]);
    }
    if (!inside)
        return b == 0 && e == text.size() ? text : text.mid(b, e - b);

    QString out;
    out.reserve(e - b);
    for (qsizetype i = b; i < e;) {
        if (!IsWhite(s[i])) {
            out.append(QChar(s[i++]));
            continue;
        }
        const qsizetype run = i;
        bool breaks = false, blanksOnly = true;
        for (; IsWhite(s[i]); ++i) { // the text ends in no white space
            breaks |= IsLineBreak(s[i]);
            blanksOnly &= s[i] == u' ';
        }
        if (whiteSpace == TextWhiteSpace::Normal) {
            if (blanksOnly)
                out.append(QStringView(s + run, i - run));
            else
                out.append(QLatin1Char(' '));
        } else if (breaks) { // pre-line: the line breaks alone
            for (qsizetype k = run; k < i; ++k)
                if (IsLineBreak(s[k]))
                    out.append(QChar(s[k]));
        } else {
            out.append(QLatin1Char(' '));
        }
    }
    return out;
}

QString OneLineText(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < u' ' && IsWhite(c.unicode()))
            return ShownText(text, TextWhiteSpace::Normal);
    return text;
}

} // namespace ff
