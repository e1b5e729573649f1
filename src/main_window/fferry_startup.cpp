#include "main_window/fferry_startup.h"

#include "cells/highlight_colors.h"
#include "common/drive_root.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "common/system_folders.h"
#include "main_window/frm_main.h"
#include "main_window/setup_preferences.h"
#include "mining/rule_neighbour_search.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>

namespace ff {

namespace {

QString ReadFolder(const QString& key)
{
    QString folder = IniRead(gSettingsIniPath, QStringLiteral("DIRECTORIES"), key, QString());
    CkRSlash(folder);
    return folder.trimmed();
}

} // namespace

void ReadFolderSettings(frmMain& form)
{
    form.gAppDir = ReadFolder(QStringLiteral("APPDIR"));
    // Without a program folder the link database would land in whatever
    // folder the program was started from.
    if (form.gAppDir.isEmpty()) {
        form.gAppDir = DriveRoot() + QStringLiteral("/Fieldferry/");
        QDir().mkpath(form.gAppDir);
    }
    form.gUserDir = ReadFolder(QStringLiteral("UserDir"));
    form.gImportDir = ReadFolder(QStringLiteral("ImportDir"));
}

std::unique_ptr<frmMain> StartFferry()
{
    // The version decides where settings bindings resolve: before any form.
    WindowsVersionName();
    if (!LocateSettingsFiles()) {
        CurrentDialogs().message(
            QStringLiteral("The \\appraise\\fferry.ini file does not exist.  Please reload the software"));
        return nullptr;
    }
    // The sibling and cousin rules find neighbours through mining's search.
    InstallRuleNeighbourSearch();
    ReadHighlightColors(gSettingsIniPath);
    // The rule steps every captured value runs through (trim, non-breaking
    // spaces, case) are on unless the user switched them off.
    ReadSetupPreferences();

    auto form = std::make_unique<frmMain>();
    ReadFolderSettings(*form);
    InstallPendingUpdater(form->gAppDir);
    // The link database: created from its schema on the first run. One that
    // cannot be opened (not a database) is reported and the program goes on
    // without site links.
    RunEvent("OpenWorkingDatabases", [&] {
        form->OpenLayoutLink(form->gAppDir + QStringLiteral("LayoutLink.mdb"));
    });
    if (ProgramInstance* running = CurrentProgramInstance()) {
        frmMain* window = form.get();
        QObject::connect(running, &ProgramInstance::wakeRequested, window, [window] {
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
    form->show();
    return form;
}

} // namespace ff
