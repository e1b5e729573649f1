/*
 * Finds a path's spelling on disk part by part: each part that exists as written is kept, and a
 * missing one is looked up case-insensitively in the folder found so far.
 */
#include "common/path_case.h"

#include <QDir>
#include <QFileInfo>

namespace ff {

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

QString FindPathNoCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString found = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString asWritten = found.isEmpty() ? part
                                  : found.endsWith(QLatin1Char('/')) ? found + part
                                                                     : found + QLatin1Char('/') + part;
        if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(asWritten)) {
            found = asWritten;
            continue;
        }
        const QDir dir(found.isEmpty() ? QStringLiteral(".") : found);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString& entry : entries) {
            // Example: "/home/u/PAGE1.htm" with "page1.htm" on disk lists "/home/u" and yields
            // "/home/u/page1.htm". An exact spelling ends the search; otherwise the last
            // case-insensitive match in the listing's order is taken.
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                if (entry == part)
                    break;
            }
        }
        // One unmatched part gives back the caller's path whole, not a partial result.
        if (match.isEmpty())
            return path;
        found = found.isEmpty() ? match
                : found.endsWith(QLatin1Char('/')) ? found + match
                                                   : found + QLatin1Char('/') + match;
    }
    return found;
}

} // namespace ff
