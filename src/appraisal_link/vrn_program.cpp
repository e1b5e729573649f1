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
    if (CurrentDialogs().ask(QStringLiteral("The Appraisal Program is not running at this time.  Launch it?"),
                             QString(), Buttons::YesNo) == Answer::Yes)
        VrnLaunch();
    return false;
}

QString VrnLaunch()
{
    const QString winDir = gWinDir.isEmpty() ? KmbGetWinDir() : gWinDir;
    QString folder = IniRead(winDir + QStringLiteral("vrn.ini"), QStringLiteral("DIRECTORIES"),
                             QStringLiteral("APPDIR"), QString());
    CkRSlash(folder);
    // An empty or relative folder would be looked for under whatever folder
    // the program happens to run in; that is never where the appraisal
    // program was installed.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        CurrentDialogs().message(QStringLiteral(
            "The Appraisal Program is not set up: APPDIR in [DIRECTORIES] of %1 must name "
            "the folder it is installed in.").arg(QDir::toNativeSeparators(winDir + QStringLiteral("vrn.ini"))));
        return {};
    }
    for (const QString& name : {QStringLiteral("vrn32/vrn.exe"), QStringLiteral("vrn.exe")}) {
        const QString file = FindPathNoCase(folder + name);
        if (!Fileexists(file))
            continue;
        // Started by its absolute path, with no arguments; a failure has
        // shown its message.
        return GShell(file, kShowDefault, QString(), QString(), QStringLiteral("OPEN")) ? file : QString();
    }
    return {};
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
