/*
 * Reduces an address to an upper-cased, trimmed key: the host of a web address, the path of a file
 * address, or the text itself.
 */
#include "layouts/site_key.h"

#include "layouts/import_globals.h"

namespace ff {

namespace {

QString Upper(const QString& s) { return s.trimmed().toUpper(); }

QString HostAfter(const QString& t, const QString& scheme)
{
    const QString rest = t.mid(t.indexOf(scheme) + scheme.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return Upper(slash < 0 ? rest : rest.left(slash));
}

} // namespace

QString WebSiteFromUrl(const QString& address)
{
    const QString t = Upper(address);
    for (const QString& scheme : {QStringLiteral("HTTP://"), QStringLiteral("HTTPS://")}) {
        if (t.contains(scheme)) {
            gImportFile.clear();
            return HostAfter(t, scheme);
        }
    }
    if (t.contains(QStringLiteral("FILE:"))) {
        if (t.contains(QStringLiteral("TXT2HTML")))
            return {};
        const QString marker = QStringLiteral("FILE:///");
        const qsizetype at = t.indexOf(marker);
        return at < 0 ? t : t.mid(at + marker.size());
    }
    if (t.contains(QLatin1Char('\\')))
        return {};
    return t;
}

} // namespace ff
