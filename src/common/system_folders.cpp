/*
 * Builds the Windows, system and Appraise folder paths from the drive root and finds the folder
 * that holds VRN.INI. WindowsVersionName names a version record and sets gIsVista as a side
 * effect. CurrentWindowsVersion returns the default record (major 6), so every call to IsVista or
 * to the parameterless WindowsVersionName leaves gIsVista true. GetVrnIniDir then always gives the
 * Appraise folder.
 */
#include "common/system_folders.h"

#include "common/drive_root.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/text_utils.h"

namespace ff {

bool gIsVista = false;

QString KmbGetWinDir()
{
    ProcScope proc("KmbGetWinDir");
    QString folder = DriveRoot() + QStringLiteral("/Windows");
    return CkRSlash(folder);
}

QString GetWinSysDir() { return DriveRoot() + QStringLiteral("/Windows/System32"); }

QString WinDirDrive() { return DriveRoot(); }

QString GetAppraiseDir() { return WinDirDrive() + QStringLiteral("/Appraise"); }

QString GetVrnIniDir()
{
    if (IsVista()) {
        QString folder = GetAppraiseDir();
        return CkRSlash(folder);
    }
    const QString winDir = KmbGetWinDir();
    // Outside version 6 the Windows folder wins when both folders hold Vrn.ini, and "" comes back
    // when neither does.
    if (Fileexists(winDir + QStringLiteral("Vrn.ini")))
        return winDir;
    QString appraise = GetAppraiseDir();
    // CkRSlash rewrites its argument in place, so the file test below sees the slash.
    CkRSlash(appraise);
    if (Fileexists(appraise + QStringLiteral("Vrn.ini")))
        return appraise;
    return QString();
}

WindowsVersionRecord CurrentWindowsVersion() { return WindowsVersionRecord{}; }

QString WindowsVersionName(const WindowsVersionRecord& record)
{
    // Cleared first, so each call leaves gIsVista matching the record it just named.
    gIsVista = false;
    QString name;
    switch (record.major) {
    case 3:
        name = record.platform == 2 ? QStringLiteral("Windows NT 3.x") : QStringLiteral("Windows 3.x");
        break;
    case 4:
        if (record.platform == 2)
            name = QStringLiteral("Windows NT 4.0");
        else
            name = record.minor == 0 ? QStringLiteral("Windows 95") : QStringLiteral("Windows 98/Windows ME");
        break;
    case 5:
        if (record.minor == 0)
            name = QStringLiteral("Windows 2000 ") + record.servicePack;
        else if (record.minor == 1)
            name = QStringLiteral("Windows XP ") + record.servicePack;
        break;
    case 6:
        name = QStringLiteral("Windows Vista ") + record.servicePack;
        gIsVista = true;
        break;
    default:
        name = QStringLiteral("Unknown Windows Version");
        break;
    }
    return TrimBlanks(NonPrintablesToSpaces(TrimBlanks(name)));
}

QString WindowsVersionName() { return WindowsVersionName(CurrentWindowsVersion()); }

bool IsVista() { return UTrim(WindowsVersionName()).contains(QLatin1String("WINDOWS VISTA")); }

} // namespace ff
