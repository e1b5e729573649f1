/*
 * Reads a page's raw bytes for two things: the distinct host names written after "//" in its
 * addresses, and whether any frame-making tag appears. Both walk the bytes with ASCII-only
 * helpers, so the page's character set never has to be decoded.
 */
#include "platform/page_network/page_markup_scan.h"

#include <QSet>
#include <cstring>

namespace ff {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool HostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Whether `word` (lower case) stands at `at`, in any case.
bool WordAt(const QByteArray& text, qsizetype at, const char* word)
{
    const qsizetype size = static_cast<qsizetype>(std::strlen(word));
    if (at < 0 || at + size > text.size())
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        if (Lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

// Whether the "//" at `at` starts an address: after "http:" or "https:",
// or right after a quote, "=" or "(" (a protocol-relative one).
bool StartsAddress(const QByteArray& text, qsizetype at)
{
    if (at > 0 && text[at - 1] == ':')
        return WordAt(text, at - 5, "http:") || WordAt(text, at - 6, "https:");
    if (at == 0)
        return false;
    const char before = text[at - 1];
    return before == '"' || before == '\'' || before == '=' || before == '(';
}

} // namespace

QStringList HostsNamedIn(const QByteArray& markup, int most)
{
    QStringList hosts;
    QSet<QString> seen;
    qsizetype at = 0;
    while (hosts.size() < most && (at = markup.indexOf("//", at)) >= 0) {
        const qsizetype start = at + 2;
        at = start;
        if (!StartsAddress(markup, start - 2))
            continue;
        qsizetype end = start;
        while (end < markup.size() && HostCharacter(markup[end]))
            ++end;
        // A user and password before the host are no part of its name.
        if (end < markup.size() && markup[end] == '@')
            continue;
        QString host = QString::fromLatin1(markup.constData() + start, end - start).toLower();
        // Trailing dots are dropped first, so "a.com." and "a.com" count as one name; a name with
        // no dot left is skipped.
        while (host.endsWith(QLatin1Char('.')))
            host.chop(1);
        if (!host.contains(QLatin1Char('.')) || seen.contains(host))
            continue;
        seen.insert(host);
        hosts << host;
    }
    return hosts;
}

bool MarkupMayMakeFrames(const QByteArray& markup)
{
    // NUL bytes point to a wide encoding whose tags this scan cannot see, so frames are assumed.
    if (markup.contains('\0'))
        return true;
    static const char* const kFrameTags[] = {"iframe", "frame", "object", "embed", "portal", "fencedframe"};
    for (qsizetype at = 0; (at = markup.indexOf('<', at)) >= 0; ++at) {
        for (const char* tag : kFrameTags) {
            // Only a prefix is matched, so "<frameset" counts through "frame".
            if (WordAt(markup, at + 1, tag))
                return true;
        }
    }
    return false;
}

} // namespace ff
