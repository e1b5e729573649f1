// Starts as Fferry's start does (PreviousInstance) and then runs until it is
// killed, for the tests that start copies under different environments.
//   instance_guard_child
// Prints "RUNNING" once it is the running copy, "ENDED" when its start ended
// because another copy runs, "MESSAGE <text>" for what the user would be
// told, and "WOKEN" each time a later copy or pagelift wakes it.

#include "common/program_instance.h"
#include "../support/printed_dialogs.h"

#include <QCoreApplication>
#include <cstdio>

using namespace ff;

namespace {

void Report(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    test::PrintedDialogs dialogs(Answer::Cancel);
    InstallDialogs(&dialogs);
    if (PreviousInstance()) {
        Report(QStringLiteral("ENDED"));
        return 0;
    }
    QObject::connect(CurrentProgramInstance(), &ProgramInstance::wakeRequested,
                     [] { Report(QStringLiteral("WOKEN")); });
    Report(QStringLiteral("RUNNING"));
    return app.exec();
}
