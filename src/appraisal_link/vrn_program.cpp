#include "appraisal_link/vrn_program.h"

#include "appraisal_link/vrn_conversation.h"
#include "common/files.h"
#include "common/ini_file.h"
#include "common/path_case.h"
#include "common/settings_files.h"
#include "common/shell_launch.h"
#include "common/system_folders.h"
#include "platform/dde_link/dde_link.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>

namespace ff {

bool VrnRunning() { return DdeServiceListening(QLatin1String(kVrnService)); }

namespace {

// The appraisal program a launch starts, or why there is none.
struct ProgramToLaunch {
    QString file;
    QString missing; // what the settings lack, for the user
};

ProgramToLaunch FindProgramToLaunch()
{
    const QString winDir = gWinDir.isEmpty() ? KmbGetWinDir() : gWinDir;
    const QString ini = winDir + QStringLiteral("vrn.ini");
    QString folder = IniRead(ini, QStringLiteral("DIRECTORIES"), QStringLiteral("APPDIR"), QString());
    CkRSlash(folder);
    // An empty or relative folder would be looked for under whatever folder
    // the program happens to run in; that is never where the appraisal
    // program was installed.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return {{}, QStringLiteral("APPDIR in [DIRECTORIES] of %1 names no folder it is installed in")
                        .arg(QDir::toNativeSeparators(ini))};
    for (const QString& name : {QStringLiteral("vrn32/vrn.exe"), QStringLiteral("vrn.exe")}) {
        const QString file = FindPathNoCase(folder + name);
        if (Fileexists(file))
            return {file, {}};
    }
    return {{}, QStringLiteral("%1 (APPDIR in [DIRECTORIES] of %2) holds no vrn32/vrn.exe or vrn.exe")
                    .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(ini))};
}

} // namespace

bool VrnEnsureRunning(DdeLink& link)
{
    DdeStep bound(link);
    if (VrnAnswering(link))
        return true;
    VrnOpenActiveReport(link);
    if (VrnAnswering(link))
        return true;
    // A program that runs but does not answer is not started again; the
    // user has been told that it does not answer.
    if (DdeServiceSilent(QLatin1String(kVrnService)))
        return false;
    // Return launches only what can be launched; with nothing to launch, it
    // goes on without the appraisal program, as No does.
    const Answer byReturn = FindProgramToLaunch().file.isEmpty() ? Answer::No : Answer::Yes;
    if (CurrentDialogs().ask(QStringLiteral("The Appraisal Program is not running at this time.  Launch it?"),
                             QString(), Buttons::YesNo, byReturn)
        == Answer::Yes)
        VrnLaunch();
    return false;
}

QString VrnLaunch()
{
    const ProgramToLaunch program = FindProgramToLaunch();
    if (program.file.isEmpty()) {
        CurrentDialogs().message(
            QStringLiteral("The Appraisal Program cannot be launched from here: %1.  Start it yourself (or the "
                           "report peer that stands in for it); Fieldferry finds it at the next label click or "
                           "tab change.  Until then, No to \"Launch it?\" goes on without it.")
                .arg(program.missing));
        return {};
    }
    // Started by its absolute path, with no arguments; a failure has shown
    // its message.
    return GShell(program.file, kShowDefault, QString(), QString(), QStringLiteral("OPEN")) ? program.file : QString();
}

QString VrnGetFormType(DdeLink& link)
{
    DdeStep bound(link);
    if (!VrnEnsureRunning(link))
        return {};
    VrnQueryActiveReports(link);
    VrnOpenActiveReport(link);
    return link.Text().isEmpty() ? QString() : VrnFirstListItem(link.Text());
}

} // namespace ff
