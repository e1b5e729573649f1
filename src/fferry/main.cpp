// Fferry: the main program.
#include "common/program_instance.h"
#include "common/session_end_signals.h"
#include "fferry/compose_fferry.h"
#include "main_window/frm_main.h"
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
    const std::unique_ptr<ff::frmMain> window = ff::ComposeFferry();
    if (!window)
        return 1;
    // Ended by the system (a logout, a shut-down), it shuts down as File >
    // Exit does. Caught from now on: until the window stands, there is no
    // session to save, and the signals end the start at once.
    ff::SessionEndSignals endSignals;
    QObject::connect(&endSignals, &ff::SessionEndSignals::endRequested, window.get(), &ff::frmMain::EndSession);
    return app.exec();
}
