#include "common/saved_page_parts.h"

#include <QDir>
#include <QFileInfo>

namespace ff {

QString SavedPartsFolderOf(const QString& pageFile)
{
    const QFileInfo page(pageFile);
    // completeBaseName drops the last extension only, as the browsers do
    // ("page.v2.html" keeps "page.v2_files").
    return page.dir().filePath(page.completeBaseName() + QLatin1String(kSavedPartsSuffix));
}

QByteArray PartsFolderAside(const QByteArray& folder, const QByteArray& tag)
{
    return folder + ".gone-" + tag;
}

} // namespace ff
