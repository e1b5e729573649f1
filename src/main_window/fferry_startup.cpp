#include "main_window/fferry_startup.h"

#include "common/program_instance.h"
#include "common/system_folders.h"
#include "main_window/frm_main.h"
#include "mining/rule_neighbour_search.h"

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
    if (ProgramInstance* running = CurrentProgramInstance()) {
        frmMain* window = form.get();
        QObject::connect(running, &ProgramInstance::wakeRequested, window, [window] {
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }
    form->show();
    // What the first painted window does not need follows that paint.
    form->FinishStartupAfterFirstPaint();
    return form;
}

} // namespace ff
