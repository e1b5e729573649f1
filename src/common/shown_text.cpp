#include "common/shown_text.h"

namespace ff {

namespace {

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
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
    if (whiteSpace != TextWhiteSpace::Pre) {
        for (qsizetype i = b; i < e && !inside; ++i)
            inside = IsWhite(s[i]) && (s[i] != u' ' || (whiteSpace == TextWhiteSpace::PreLine && IsWhite(s[i + 1])));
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
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')
            return ShownText(text, TextWhiteSpace::Normal);
    return text;
}

} // namespace ff
