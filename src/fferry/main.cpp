// Fferry: the main program.
#include "common/program_instance.h"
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
    return app.exec();
}
