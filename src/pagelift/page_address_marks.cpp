/*
 * Finds a saved page's own web address. The bytes become text as UTF-8, or as Latin-1 when they
 * are not valid UTF-8. Three marks are then tried with regular expressions in a fixed order, and
 * each candidate counts only once WebAddress accepts it. The tag search scans every tag of a given
 * name and takes the first one whose key attribute lists the wanted word and whose value is a
 * valid address.
 */
#include "pagelift/page_address_marks.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace ff {

namespace {

QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // Latin-1 maps every byte to a character, so a page in a legacy encoding still yields text to
    // search rather than nothing.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The "saved from url" mark: the number in brackets is the address's length.
QString SavedFromMark(const QString& text)
{
    static const QRegularExpression mark(
        QStringLiteral("<!--\\s*saved from url=\\((\\d+)\\)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = mark.match(text);
    if (!m.hasMatch())
        return {};
    const qsizetype start = m.capturedEnd();
    const qsizetype end = text.indexOf(QLatin1String("-->"), start);
    // The rest runs from just after ")" to "-->", or to the text's end when no "-->" follows.
    QString rest = text.mid(start, end < 0 ? -1 : end - start).trimmed();
    const qsizetype length = m.captured(1).toLongLong();
    if (length > 0 && length <= rest.size())
        rest = rest.left(length);
    return WebAddress(rest.section(QLatin1Char(' '), 0, 0));
}

// The value of `attribute` in one tag's text.
QString Attribute(const QString& tag, const QString& attribute)
{
    // The leading blank keeps "data-href" from matching "href". A value may be double-quoted,
    // single-quoted or bare up to a blank or ">".
    const QRegularExpression re(
        QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(attribute),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch())
        return {};
    // Only one of the three groups takes part in a match. Testing capturedStart rather than
    // emptiness means an empty quoted value returns "".
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0)
            return m.captured(i);
    return {};
}

// The first tag named `name` whose `keyAttribute` is `keyValue` (no case),
// its `valueAttribute` as an address.
QString TaggedAddress(const QString& text, const QString& name, const QString& keyAttribute,
                      const QString& keyValue, const QString& valueAttribute)
{
    const QRegularExpression tags(QStringLiteral("<%1\\b[^>]*>").arg(name), QRegularExpression::CaseInsensitiveOption);
    for (auto it = tags.globalMatch(text); it.hasNext();) {
        const QString tag = it.next().captured(0);
        // Matching is by whole words in lower case, so rel="Alternate Canonical" matches
        // "canonical". keyValue itself must be given in lower case.
        const QStringList keys = Attribute(tag, keyAttribute).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!keys.contains(keyValue))
            continue;
        // A matching tag with an unusable value does not end the search; the next tag is tried.
        const QString address = WebAddress(Attribute(tag, valueAttribute));
        if (!address.isEmpty())
            return address;
    }
    return {};
}

} // namespace

// The entities markup writes in attributes are turned back into their
// characters.
QString WebAddress(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&#38;"), QLatin1String("&"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // The trimmed and unescaped text is returned as written, not QUrl's normalised form.
    return text;
}

QString AddressInPage(const QByteArray& page)
{
    const QString text = Decode(page);
    // All three candidates are computed before the loop; their order alone decides which one wins.
    for (const QString& address :
         {SavedFromMark(text),
          TaggedAddress(text, QStringLiteral("link"), QStringLiteral("rel"), QStringLiteral("canonical"),
                        QStringLiteral("href")),
          TaggedAddress(text, QStringLiteral("meta"), QStringLiteral("property"), QStringLiteral("og:url"),
                        QStringLiteral("content"))}) {
        if (!address.isEmpty())
            return address;
    }
    return {};
}

} // namespace ff
