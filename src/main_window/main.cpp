// Fferry: the main program.
#include "platform/browser/browser_environment.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fferry"));
    // The main window arrives with its own module; until then the program
    // starts and ends cleanly.
    return 0;
}
