#include "common/settings_files.h"

#include "common/files.h"
#include "common/path_case.h"
#include "common/system_folders.h"
#include "common/default_settings.h"
#include "common/drive_root.h"
#include "common/folder_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <filesystem>
#include <system_error>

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

// The message a missing settings file gives, naming the file it looked at.
QString MissingMessage(const QString& path, const QString& why = {})
{
    QString text = QStringLiteral("The ") + QDir::toNativeSeparators(path) + QStringLiteral(" file does not exist");
    if (!why.isEmpty())
        text += QStringLiteral(" and could not be created (") + why + QLatin1Char(')');
    return text + QStringLiteral(".  Please reload the software");
}

// The message for a settings file that is there but cannot serve, naming
// what is wrong with it: an empty file is called empty, one that cannot be
// read says why; anything else in its place (a folder) is no settings file.
QString UnusableMessage(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return MissingMessage(path);
    QFile file(path);
    QString what = QStringLiteral("cannot be read");
    if (info.size() == 0)
        what = QStringLiteral("is empty");
    else if (!file.open(QIODevice::ReadOnly))
        what += QStringLiteral(" (%1)").arg(file.errorString());
    return QStringLiteral("The %1 file %2.  Please reload the software").arg(QDir::toNativeSeparators(path), what);
}

// Makes `folder` and its parents; "" or why not.
QString MakeFolder(const QString& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), ec);
    if (ec)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(ec.message()));
    return {};
}

// Writes a whole file or nothing; "" or why not.
QString WriteWhole(const QString& path, const QString& text)
{
    QSaveFile out(path);
    const QByteArray bytes = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return out.errorString();
    return {};
}

// The first start on a machine without the comparables program: its
// settings file as shipped, naming the Databook in the data folder, so the
// Databook tab works from the start. A copy already there is the user's.
void WriteFirstZolt700()
{
    const QString name = QStringLiteral("zolt700.ini");
    for (const QString& copy : {FindPathNoCase(gAppraiseDir + name), FindPathNoCase(gWinDir + name)}) {
        if (QFileInfo(copy).exists() || QFileInfo(copy).isSymLink())
            return;
    }
    // Without it the program still starts, with no Databook.
    WriteWhole(gAppraiseDir + name, DefaultZolt700Text());
}

// Makes each folder that is missing; "" or why the first could not be
// made.
QString MakeFolders(const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty())
            continue;
        if (const QString why = MakeFolder(folder); !why.isEmpty())
            return why;
    }
    return {};
}

// The drive root's Windows, system and Appraise folders: every start writes
// settings into them, whether or not the first start made them.
QStringList DriveRootFolders() { return {gWinDir, GetWinSysDir(), gAppraiseDir}; }

// The first start: the drive root's folders and the default settings file.
// "" or why it could not be done; a failure leaves no half-written file.
QString WriteFirstSettings(const QString& path)
{
    QStringList folders = DriveRootFolders();
    for (const char* key : {"APPDIR", "DATADIR", "UserDir", "ImportDir"})
        folders << DefaultSetting(QStringLiteral("DIRECTORIES"), QString::fromLatin1(key));
    if (const QString why = MakeFolders(folders); !why.isEmpty())
        return why;
    return WriteWhole(path, DefaultSettingsText());
}

// Whether the chosen copy can be read through.
bool Readable(const QString& path)
{
    QFile f(path);
    char c;
    return f.open(QIODevice::ReadOnly) && f.read(&c, 1) == 1;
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

QString PrepareSettingsFiles()
{
    if (LocateSettingsFiles()) {
        if (!Readable(gSettingsIniPath))
            return UnusableMessage(gSettingsIniPath);
        // A folder that cannot be made shows when a setting is written there.
        MakeFolders(DriveRootFolders());
        return {};
    }
    // Neither copy is present. One that is there all the same (empty, a
    // folder) is the user's to mend: it is named, not replaced.
    const QString name = QStringLiteral("fferry.ini");
    for (const QString& copy : {FindPathNoCase(gAppraiseDir + name), FindPathNoCase(gWinDir + name)}) {
        if (QFileInfo(copy).exists() || QFileInfo(copy).isSymLink())
            return UnusableMessage(copy);
    }
    const QString path = gAppraiseDir + name;
    const QString why = WriteFirstSettings(path);
    if (!why.isEmpty())
        return MissingMessage(path, why);
    WriteFirstZolt700();
    if (!LocateSettingsFiles())
        return MissingMessage(path);
    return {};
}

void ResetSettingsFileGlobals()
{
    gWinDir.clear();
    gAppraiseDir.clear();
    gSettingsIniPath.clear();
    gZolt700IniPath.clear();
}

} // namespace ff
