/*
 * Sorts addresses and file paths into kinds by their text alone, without touching the disk.
 * SplitFileName upper-cases a path and splits its last component at the first dot, and the
 * view-source and Text2Html checks compare its parts. The other functions test for a file prefix,
 * build the key a file page's page break is stored under, and test page file extensions.
 */
#include "layouts/page_address.h"

namespace ff {

FileNameParts SplitFileName(const QString& path)
{
    const QString t = path.trimmed().toUpper();
    // When the path has no separator, slash is -1 and mid(0) keeps the whole text.
    const qsizetype slash = std::max(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\')));
    QString file = t.mid(slash + 1);
    // A drive ("C:") belongs to no name.
    if (slash < 0 && file.size() >= 2 && file.at(1) == QLatin1Char(':'))
        file = file.mid(2);
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {file, {}};
    return {file.left(dot), file.mid(dot + 1)};
}

bool IsFileAddress(const QString& text)
{
    return text.trimmed().toUpper().left(5) == QStringLiteral("FILE:");
}

bool IsFileUrl(const QString& text)
{
    // The text is not trimmed or upper-cased here.
    const qsizetype at = text.indexOf(QStringLiteral("///"));
    return (at < 0 ? text : text.left(at)) == QStringLiteral("FILE:");
}

bool IsViewSourcePage(const QString& address)
{
    const auto parts = SplitFileName(address);
    return parts.name == QStringLiteral("VIEWSOURCE") && parts.extension == QStringLiteral("HTM");
}

bool IsText2HtmlPage(const QString& address)
{
    const auto parts = SplitFileName(address);
    return parts.name == QStringLiteral("TEXT2HTML") && parts.extension == QStringLiteral("HTM");
}

QString NormalizeFileUrl(const QString& address)
{
    const QString u = address.trimmed().toUpper();
    if (!IsFileAddress(u)) {
        QString v = u;
        return v.replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    const QString marker = QStringLiteral("FILE:///");
    const qsizetype at = u.indexOf(marker);
    QString path = at < 0 ? u : u.mid(at + marker.size());
    return marker + path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool IsPageFileKind(const QString& path)
{
    const QString t = path.trimmed().toUpper();
    // The match is on the end of the whole text, with no dot required before the extension.
    for (const char* end : {"HTM", "HTML", "XML", "TXT", "XLS", "CSV"}) {
        if (t.endsWith(QLatin1String(end)))
            return true;
    }
    return false;
}

} // namespace ff
