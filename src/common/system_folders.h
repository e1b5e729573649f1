#pragma once
// The Windows folder, the system folder, the Appraise folder and the folder
// of the appraisal program's VRN.INI, all inside the drive root (see
// drive_root.h), and the name of the running Windows version.
//
// The drive root stands for the Windows drive: the Windows folder is
// <root>/Windows/, the system folder <root>/Windows/System32, the Appraise
// folder <root>/Appraise. The version counts as major version 6, so the
// Appraise folder is always the one the settings use.

#include <QString>

namespace ff {

// True when the running Windows counts as major version 6 (set by
// WindowsVersionName, which the start-up runs through GetVrnIniDir).
extern bool gIsVista;

// The Windows folder with a trailing "/".
QString KmbGetWinDir();
// The system folder, without a trailing "/".
QString GetWinSysDir();
// The drive of the Windows folder: the drive root, without a trailing "/".
QString WinDirDrive();
// The Appraise folder, without a trailing "/". It need not exist.
QString GetAppraiseDir();
// The folder of VRN.INI with a trailing "/", or "".
QString GetVrnIniDir();

// What the platform's version record holds.
struct WindowsVersionRecord {
    int major = 6;
    int minor = 1;
    int platform = 2; // 2: the NT family
    QString servicePack;
};

// The record this system reports: major version 6, no service pack.
WindowsVersionRecord CurrentWindowsVersion();

// The version's name by the record, as the old version table gave it.
// Sets gIsVista.
QString WindowsVersionName(const WindowsVersionRecord& record);
QString WindowsVersionName();
bool IsVista();

} // namespace ff
