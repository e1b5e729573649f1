// Writes a set of record pages into a user folder as the program does, for
// the tests that kill the write part way.
//   record_page_writer split <page file> <page-break text> <user folder> [--pause-at K]
//   record_page_writer import <comma file> <user folder> [--pause-at K]
// --pause-at K: at the K-th step of the set's write and switch (each page
//   written, each put in place, the syncs, the note), prints "PAUSED" and
//   waits on standard input (the test kills the process there).
// Prints "PAGES <count> STEPS <steps>" at the end; a message or a question
// the program would show is printed as "MESSAGE <text>" (questions are
// answered Abort), so nothing waits for a user.

#include "layouts/delimited_text_import.h"
#include "layouts/record_page_switch.h"
#include "layouts/record_pages.h"
#include "../layouts/recording_page_view.h"
#include "../support/printed_dialogs.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

using namespace ff;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    qint64 pauseAt = -1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--pause-at")); at > 0 && at + 1 < args.size()) {
        pauseAt = args[at + 1].toLongLong();
        args.remove(at, 2);
    }
    const bool split = args.size() == 5 && args[1] == u"split";
    const bool import = args.size() == 4 && args[1] == u"import";
    if (!split && !import) {
        std::puts("usage: record_page_writer split <page> <break> <user folder> | import <file> <user folder> "
                  "[--pause-at K]");
        return 2;
    }
    test::PrintedDialogs dialogs(Answer::Abort);
    InstallDialogs(&dialogs);
    qint64 steps = 0;
    RecordPageWriteStepHook() = [&] {
        if (++steps == pauseAt) {
            std::puts("PAUSED");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line); // killed here
        }
    };
    test::RecordingPageView view;
    const qint64 pages = split ? SplitPages3(args[2], args[3], args[4]) : ParseCSV2Html(args[2], 1, args[3], view);
    std::printf("PAGES %lld STEPS %lld\n", static_cast<long long>(pages), static_cast<long long>(steps));
    return 0;
}
