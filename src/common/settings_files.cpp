#include "common/settings_files.h"

#include "common/files.h"
#include "common/path_case.h"
#include "common/system_folders.h"

namespace ff {

QString gWinDir;
QString gAppraiseDir;
QString gSettingsIniPath;
QString gZolt700IniPath;

namespace {

// The Appraise folder's copy when present, else the Windows folder's. The
// spelling on disk is kept when it differs only in case.
QString ChooseCopy(const QString& fileName)
{
    const QString appraise = gAppraiseDir + fileName;
    if (Fileexists(appraise))
        return FindPathNoCase(appraise);
    return FindPathNoCase(gWinDir + fileName);
}

} // namespace

bool LocateSettingsFiles()
{
    gWinDir = KmbGetWinDir();
    gAppraiseDir = GetAppraiseDir();
    CkRSlash(gWinDir);
    CkRSlash(gAppraiseDir);
    gSettingsIniPath = ChooseCopy(QStringLiteral("fferry.ini"));
    gZolt700IniPath = ChooseCopy(QStringLiteral("zolt700.ini"));
    return Fileexists(gSettingsIniPath);
}

void ResetSettingsFileGlobals()
{
    gWinDir.clear();
    gAppraiseDir.clear();
    gSettingsIniPath.clear();
    gZolt700IniPath.clear();
}

} // namespace ff
