/*
 * Turns a path or file address into a plain path, and checks that it names a non-empty file.
 */
#include "layouts/import_paths.h"

#include <QFileInfo>

namespace ff {

QString removeDblBackSlashes(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype at = t.indexOf(QStringLiteral("FILE://"), 0, Qt::CaseInsensitive);
    return at < 0 ? t : t.mid(at + 7);
}

bool ImportFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace ff
