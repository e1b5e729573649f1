#pragma once
// A web cell's text as a prompt without rules of its own compares it: trimmed
// of blanks and, under the upper-case prompt step, upper-cased one UTF-16
// unit at a time (surrogate halves and letters whose capital lies outside
// the basic plane stay as they are). The hashes are of that form, taken
// without making it, so a table of a page's texts copies none of them.

#include <QChar>
#include <QStringView>
#include <cstdint>

namespace ff {

inline char16_t UpperUnit(char16_t u)
{
    if (u < 128)
        return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u;
    const QChar c(u);
    return c.isSurrogate() ? u : c.toUpper().unicode();
}

inline QStringView TrimmedOfBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

// The hash of a text as it stands and of it upper-cased, in one reading.
struct PageTextHashes {
    std::uint32_t plain = 2166136261U;
    std::uint32_t upper = 2166136261U;
};

inline PageTextHashes HashPageText(QStringView text)
{
    PageTextHashes h;
    for (const QChar c : text) {
        h.plain = (h.plain ^ c.unicode()) * 16777619U;
        h.upper = (h.upper ^ UpperUnit(c.unicode())) * 16777619U;
    }
    return h;
}

} // namespace ff
