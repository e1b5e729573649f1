// Rewrites one settings file in a loop, for the tests that watch the file
// from another process.
//   ini_rewriter <file> <section> <key prefix> <count> <value size> [keys]
// Round i writes <prefix><n> (n = i, or cycling through 1..keys) with a value
// of <value size> copies of one letter that changes every round, so each
// round rewrites the file.
#include "common/app_error.h"
#include "common/ini_file.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 && args.size() != 7) {
        std::fprintf(stderr, "usage: ini_rewriter file section prefix count size [keys]\n");
        return 2;
    }
    const int count = args[4].toInt();
    const int size = args[5].toInt();
    const int keys = args.size() == 7 ? args[6].toInt() : count;
    try {
        for (int i = 1; i <= count; ++i) {
            const QChar letter(QLatin1Char(char('a' + i % 26)));
            ff::IniWrite(args[1], args[2], args[3] + QString::number((i - 1) % keys + 1), QString(size, letter));
        }
    } catch (const ff::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
