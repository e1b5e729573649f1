/*
 * Small text helpers built on QString: trimming of the space character only, upper-casing that
 * keeps every position, accent removal, character filters, cutting at separators or commas,
 * padding, and reading of "[key=value]" tags and truth values. Every function takes its text by
 * const reference and returns a new string, except StripRChar, which also rewrites its argument.
 * Several build on the others: UTrim feeds TaggedValue and CStr2Boolean, and TrimBlanks feeds the
 * padding, city/state and ending helpers. Invalid arguments raise err::InvalidCall through
 * RaiseError.
 */
#include "common/text_utils.h"

#include "common/app_error.h"
#include "common/error_handling.h"
#include "common/number_text.h"

namespace ff {

namespace {
constexpr QChar kBlank = QLatin1Char(' ');

// ASCII digits only, whereas QChar::isDigit would also accept digits of other scripts.
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

template <class Keep>
QString Filter(const QString& text, Keep keep)
{
    // The output is never longer than the input, so reserving its size avoids regrowth; kept
    // characters stay in order, so "$1,234.50-" through KeepNumberChars gives "1234.50-".
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (keep(c))
            out.append(c);
    }
    return out;
}
} // namespace

QString TrimBlanks(const QString& text) { return LTrimBlanks(RTrimBlanks(text)); }

QString LTrimBlanks(const QString& text)
{
    qsizetype i = 0;
    // Only U+0020 is skipped; an all-blank text gives "".
    while (i < text.size() && text.at(i) == kBlank)
        ++i;
    return text.mid(i);
}

QString RTrimBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == kBlank)
        --n;
    return text.left(n);
}

QString WithoutAccents(const QString& text)
{
    QString plain;
    // NFD splits a precomposed letter such as "é" into "e" plus a combining acute, a non-spacing
    // mark that the loop drops; letters without a decomposition, such as "ß", pass through
    // unchanged.
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain;
}

QString UCaseText(const QString& text)
{
    // A text with nothing to change (names, keys and numbers mostly) is
    // shared, not copied.
    qsizetype first = 0;
    // The scan finds the first character that would change; ASCII is tested by range to skip the
    // Unicode lookup, and surrogate halves never count as changing.
    for (; first < text.size(); ++first) {
        const QChar c = text.at(first);
        if (c.unicode() < 128) {
            if (c.unicode() >= u'a' && c.unicode() <= u'z')
                break;
        } else if (!c.isSurrogate() && c.toUpper() != c) {
            break;
        }
    }
    // Returning the argument itself lets QString's implicit sharing avoid an allocation.
    if (first == text.size())
        return text;
    QString out = text;
    // data() detaches the copy, so writes never reach the caller's string; characters before
    // `first` are already known to stay the same.
    QChar* const data = out.data();
    for (qsizetype i = first; i < out.size(); ++i) {
        const QChar up = data[i].toUpper();
        // Surrogate halves and characters whose capital lies outside the
        // BMP stay as they are.
        if (!data[i].isSurrogate())
            data[i] = up;
    }
    return out;
}

QString UTrim(const QString& text) { return UCaseText(TrimBlanks(text)); }

bool IsDigitOrDash(const QString& text)
{
    return (QString::compare(text, QStringLiteral("0")) >= 0
            && QString::compare(text, QStringLiteral("9")) <= 0)
        || text == QStringLiteral("-");
}

QString KeepNumberChars(const QString& text)
{
    return Filter(text, [](QChar c) { return IsDigit(c) || c == u'-' || c == u'.'; });
}

QString KeepDigitsAndDash(const QString& text)
{
    return Filter(text, [](QChar c) { return IsDigit(c) || c == u'-'; });
}

QString StripToDigitsAndDash(const QString& text) { return KeepDigitsAndDash(text); }

QString NonPrintablesToSpaces(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Each UTF-16 code unit is tested on its own, so the length is kept: "é" becomes one space
        // and a surrogate pair two.
        if (c.unicode() < 32 || c.unicode() > 126)
            c = kBlank;
    }
    return out;
}

bool StartsPrintable(const QString& text)
{
    // An empty text raises instead of giving false, so callers test for emptiness first.
    if (text.isEmpty())
        RaiseError(err::InvalidCall);
    const char16_t u = text.at(0).unicode();
    return u >= 32 && u <= 126;
}

bool StartsWithLetter(const QString& text)
{
    // A text of blanks alone gives false; otherwise the first character of the untrimmed text is
    // tested, so " A" also gives false.
    if (TrimBlanks(text).isEmpty())
        return false;
    // Upper-casing lets one A to Z range test cover both cases; accented letters fail it.
    const char16_t u = text.at(0).toUpper().unicode();
    return u >= u'A' && u <= u'Z';
}

QString SplitLR(const QString& text, const QString& side, const QString& separator)
{
    // An empty separator is found at the first position of a non-empty text.
    qsizetype at = -1;
    // An empty text comes back as itself, whatever the side.
    if (!text.isEmpty())
        at = separator.isEmpty() ? 0 : text.indexOf(separator);
    if (at < 0)
        return text;
    // Only the first letter of side counts, in any case: "left", "L" and "r" all select.
    const QChar first = side.isEmpty() ? QChar() : side.at(0).toUpper();
    if (first == u'L')
        return text.left(at);
    // Example: "key=val" with "=" gives "key" for "L" and "val" for "R"; an empty separator gives
    // "" for "L" and the whole text for "R".
    if (first == u'R')
        return text.mid(at + separator.size());
    return QString();
}

QString CityOfCityState(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // The city keeps any blanks before the comma: "Austin , TX" gives "Austin ".
    return comma < 0 ? text : text.left(comma);
}

QString StateOfCityState(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    // Only the first two characters of the trimmed remainder are kept, upper-cased: "Austin, tx
    // 78701" gives "TX".
    return UCaseText(TrimBlanks(text.mid(comma + 1)).left(2));
}

QString PadLeft(const QString& text, int width, const QString& fill)
{
    if (fill.isEmpty() || width < 0)
        RaiseError(err::InvalidCall);
    // Example: text " 7 ", width 3, fill "0" builds "000" + "7" = "0007" and keeps "007"; width 0
    // gives "".
    const QString padded = QString(width, fill.at(0)) + TrimBlanks(text);
    return padded.right(width);
}

QString RemoveAll(const QString& text, const QString& part)
{
    // An empty part would match at every position, so the text comes back unchanged.
    if (part.isEmpty())
        return text;
    QString out = text;
    out.remove(part, Qt::CaseSensitive);
    return out;
}

QString CkRChar(const QString& text, const QString& ending)
{
    ProcScope proc("CkRChar");
    QString result;
    proc.step([&] {
        const QString trimmed = TrimBlanks(text);
        // A blank text leaves result empty, so the ending is never added to "".
        if (trimmed.isEmpty())
            return;
        result = trimmed;
        // An ending of more or fewer than one character is always appended; "C:\data" with "\"
        // gives "C:\data\", while "C:\data\" is returned as it is.
        if (ending.size() != 1 || trimmed.back() != ending.at(0))
            result += ending;
    });
    return result;
}

QString StripRChar(QString& path)
{
    ProcScope proc("StripRChar");
    proc.step([&] {
        // Trimming first lets a separator followed by blanks be found; only one separator is
        // chopped, so "a//" becomes "a/".
        path = TrimBlanks(path);
        if (!path.isEmpty() && (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))))
            path.chop(1);
    });
    // The second trim drops a blank left before the chopped separator, so "a /" gives "a".
    return TrimBlanks(path);
}

QString TaggedValue(const QString& text, const QString& key)
{
    // Text and key are both upper-cased, so the tag is found in any case and the value comes back
    // upper-cased.
    const QString normal = UTrim(text);
    const QString mark = QLatin1Char('[') + UCaseText(key);
    const qsizetype open = normal.indexOf(mark);
    if (open < 0)
        return QString();
    // The search for "]" starts at the tag, so an earlier "]" is ignored.
    const qsizetype close = normal.indexOf(QLatin1Char(']'), open);
    if (close < 0)
        return QString();
    // The value starts one character after the key (that character, normally
    // "=", is skipped whatever it is).
    const qsizetype start = open + mark.size() + 1;
    // Example: "[NAME=ABC12] X" gives open 0, mark "[NAME" of size 5, start 6, close 11 and length
    // 5, so "ABC12"; "[NAME]" gives length -1 and raises.
    const qsizetype length = close - start;
    if (length < 0)
        RaiseError(err::InvalidCall);
    return normal.mid(start, length);
}

bool CStr2Boolean(const QString& text)
{
    ProcScope proc("CStr2Boolean");
    try {
        // Any other text is decided by Val, "2.5" giving true and "0" false; an exception from the
        // trim or from Val gives false.
        if (UTrim(text) == QStringLiteral("TRUE"))
            return true;
        return Val(text) != 0.0;
    } catch (...) {
        return false;
    }
}

bool NotTrue(std::int16_t flag) { return flag != -1; }

QString QuotedInMessage(const QString& outside)
{
    if (outside.size() <= kQuotedTextLimit)
        return outside;
    // A text of exactly the limit comes back whole; a longer one keeps 100 characters, or 99 when
    // the hundredth is the first half of a surrogate pair.
    qsizetype cut = kQuotedTextLimit;
    if (outside.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return outside.left(cut) + QStringLiteral("...");
}

} // namespace ff
