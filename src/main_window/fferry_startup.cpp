#include "main_window/fferry_startup.h"

#include "common/program_instance.h"
#include "common/system_folders.h"
#include "main_window/frm_main.h"
#include "mining/rule_neighbour_search.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace ff {

std::unique_ptr<frmMain> StartFferry()
{
    // The version decides where settings bindings resolve: before any form.
    WindowsVersionName();
    // The sibling and cousin rules find neighbours through mining's search.
    InstallRuleNeighbourSearch();
    auto form = std::make_unique<frmMain>();
    if (!form->Form_Load())
        return nullptr;
    frmMain* window = form.get();
    if (ProgramInstance* running = CurrentProgramInstance()) {
        QObject::connect(running, &ProgramInstance::wakeRequested, window, [window] {
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
    // The session manager's request to save the session saves what the
    // shut-down saves; an end of the application's loop that closed no
    // window (the session manager's) runs the shut-down.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, window,
                     [window](QSessionManager&) { window->saveSession(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { window->Form_Unload(); });
    form->show();
    // What the first painted window does not need follows that paint.
    form->FinishStartupAfterFirstPaint();
    return form;
}

} // namespace ff
