#include "common/folder_settings.h"

#include "common/default_settings.h"
#include "common/drive_root.h"
#include "common/files.h"
#include "common/ini_file.h"

#include <QDir>

namespace ff {

namespace {

const QString kDirectories = QStringLiteral("DIRECTORIES");

} // namespace

QString DefaultFolder(const QString& key)
{
    QString folder = DefaultSetting(kDirectories, key);
    if (folder.trimmed().isEmpty())
        return {};
    QDir().mkpath(folder);
    return CkRSlash(folder);
}

QString ReadFolderSetting(const QString& iniPath, const QString& key)
{
    return FolderSettingValue(key, IniRead(iniPath, kDirectories, key, QString()));
}

QString FolderSettingValue(const QString& key, const QString& typed)
{
    QString folder = typed.trimmed();
    if (folder.isEmpty())
        return DefaultFolder(key);
    // A folder stored with "\" separators keeps them inside; only the
    // trailing one is taken as the folder's end.
    if (QDir::isRelativePath(folder))
        folder = DriveRoot() + QLatin1Char('/') + folder;
    return CkRSlash(folder);
}

} // namespace ff
