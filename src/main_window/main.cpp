// Fferry: the main program.
#include "common/program_instance.h"
#include "editors/editors_install.h"
#include "main_window/fferry_startup.h"
#include "main_window/frm_main.h"
#include "main_window/setup_form_hook.h"
#include "platform/browser/browser_environment.h"
#include "settings/frm_setup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fferry"));
    // A second copy brings the first forward and ends before any settings
    // file is located, read or written.
    if (ff::PreviousInstance())
        return 0;
    ff::InstallPromptEditors();
    ff::gShowSetupForm = ff::ShowSetupForm;
    const std::unique_ptr<ff::frmMain> window = ff::StartFferry();
    if (!window)
        return 1;
    return app.exec();
}
