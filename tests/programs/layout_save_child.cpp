// Saves a layout of N prompts to a path, for the tests that interrupt a save
// or refuse it its folder.
//   layout_save_child <file> <prompts> [--pause-after K] [--as-user UID]
// --pause-after K: after K prompts are written, prints "MIDWAY" and waits on
//   standard input (the test kills the process there).
// --as-user UID: drops to that user first (a root test run can then meet a
//   folder it may not write).
// Prints "SAVED" or "ERROR <number> <description>".

#include "cells/prompt_cells.h"
#include "layouts/layout_save.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace ff;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::puts("usage: layout_save_child <file> <prompts> [--pause-after K] [--as-user UID]");
        return 2;
    }
    const QString file = args[1];
    const int count = args[2].toInt();
    int pauseAfter = -1;
    for (int i = 3; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--pause-after")
            pauseAfter = args[i + 1].toInt();
        else if (args[i] == u"--as-user") {
            const uid_t uid = static_cast<uid_t>(args[i + 1].toUInt());
            if (setgid(uid) != 0 || setuid(uid) != 0) {
                std::puts("ERROR 0 cannot change user");
                return 1;
            }
        }
    }

    auto prompts = std::make_shared<PromptCells>();
    for (int i = 1; i <= count; ++i) {
        auto p = prompts->Add(QStringLiteral("NEWPROMPT%1").arg(i));
        p->Data = QStringLiteral("New label %1").arg(i);
        for (int k = 1; k <= 3; ++k) {
            auto d = p->datacells()->Add(QStringLiteral("FIELD%1").arg(k));
            d->TargetField = QStringLiteral("FIELD%1").arg(k);
            d->rules()->Add(QStringLiteral("TRIM"));
        }
    }
    LayoutContent content{prompts, std::make_shared<ProfileCells>(), std::make_shared<ProfileCells>(), false};
    try {
        SaveLayoutFile(file, content, [&](int written) {
            if (written == pauseAfter) {
                std::puts("MIDWAY");
                std::fflush(stdout);
                std::string line;
                std::getline(std::cin, line); // killed here
            }
        });
    } catch (const AppError& e) {
        std::printf("ERROR %d %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    std::puts("SAVED");
    return 0;
}
