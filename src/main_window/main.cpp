// Fferry: the main program.
#include "common/program_instance.h"
#include "common/system_folders.h"
#include "platform/browser/browser_environment.h"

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
    // The version flag decides where settings bindings resolve; set it before
    // any form loads.
    ff::WindowsVersionName();
    QObject::connect(ff::CurrentProgramInstance(), &ff::ProgramInstance::wakeRequested, &app,
                     [] { qInfo("Fferry: another copy asked this one to come forward"); });
    // The main window arrives with its own module (it raises itself on
    // wakeRequested); until then the running copy only answers later copies.
    return app.exec();
}
