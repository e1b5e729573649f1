/*
 * Works out the drive root from the environment on every call, with no cache.
 */
#include "common/drive_root.h"

#include <QDir>

namespace ff {

QString DriveRoot()
{
    QString root = qEnvironmentVariable("FFERRY_ROOT").trimmed();
    if (root.isEmpty()) {
        QString dataHome = qEnvironmentVariable("XDG_DATA_HOME").trimmed();
        if (dataHome.isEmpty())
            dataHome = QDir::homePath() + QStringLiteral("/.local/share");
        root = dataHome + QStringLiteral("/fieldferry");
    }
    // cleanPath folds "//" and "." pieces, and the loop drops any trailing "/". A root of "/"
    // stays "/".
    root = QDir::cleanPath(root);
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

} // namespace ff
