#include "main_window/fferry_startup.h"

#include "cells/highlight_colors.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/folder_settings.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "common/system_folders.h"
#include "main_window/frm_main.h"
#include "main_window/setup_preferences.h"
#include "mining/rule_neighbour_search.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

void ReadFolderSettings(frmMain& form)
{
    form.gAppDir = ReadFolderSetting(gSettingsIniPath, QStringLiteral("APPDIR"));
    form.gUserDir = ReadFolderSetting(gSettingsIniPath, QStringLiteral("UserDir"));
    form.gImportDir = ReadFolderSetting(gSettingsIniPath, QStringLiteral("ImportDir"));
}

std::unique_ptr<frmMain> StartFferry()
{
    // The version decides where settings bindings resolve: before any form.
    WindowsVersionName();
    // A first start writes the shipped settings; a settings file that is
    // there but cannot be read is named to the user.
    if (const QString problem = PrepareSettingsFiles(); !problem.isEmpty()) {
        CurrentDialogs().message(problem);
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
