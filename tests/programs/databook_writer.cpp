// Saves one listing into a Databook as the Databook grid's save button does,
// for the tests in which two programs store one key at the same moment.
//   databook_writer <data source> <key> <selling price> <yes|no>
// Prints "READY" once the Databook is open, then waits for a line on
// standard input before it saves. On a file Databook it prints "WAITING" the
// first time it waits for another program's write lock (a server's waits
// are seen in the server's own lock table). Every question is printed as
// "ASKED <text>" and answered yes or no as told, every message as
// "MESSAGE <text>"; the last line is "SAVED" or "NOT SAVED".

#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/databook_host.h"
#include "databook/databook_save.h"
#include "databook/db_connection.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <string>

using namespace ff;

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class PrintedDialogs final : public Dialogs {
public:
    explicit PrintedDialogs(bool yes) : yes_(yes) {}
    void message(const QString& text, const QString&) override { Say(QStringLiteral("MESSAGE ") + text); }
    Answer ask(const QString& text, const QString&, Buttons, std::optional<Answer>) override
    {
        Say(QStringLiteral("ASKED ") + text);
        return yes_ ? Answer::Yes : Answer::No;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileDialogRequest&) override { return std::nullopt; }

private:
    bool yes_;
};

// Waits as the program's own connections wait for another writer: the
// engine's busy time-out that Qt's driver sets (DbConnection::kFileBusySeconds),
// whose sleeps between tries grow to 100 ms and are never cut short, so a
// writer that lets go of the lock only for a moment keeps it out. Says so
// the first time.
int AnnouncedBusyWait(void*, int tries)
{
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int kTotals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int kSteps = sizeof(kDelays) / sizeof(kDelays[0]);
    if (tries == 0)
        Say(QStringLiteral("WAITING"));
    int delay = 0;
    int waited = 0;
    if (tries < kSteps) {
        delay = kDelays[tries];
        waited = kTotals[tries];
    } else {
        delay = kDelays[kSteps - 1];
        waited = kTotals[kSteps - 1] + delay * (tries - (kSteps - 1));
    }
    const int timeout = DbConnection::kFileBusySeconds * 1000;
    if (waited + delay > timeout) {
        delay = timeout - waited;
        if (delay <= 0)
            return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::puts("usage: databook_writer <data source> <key> <selling price> <yes|no>");
        return 2;
    }
    PrintedDialogs dialogs(args[4] == u"yes");
    InstallDialogs(&dialogs);
    DataControl dc;
    try {
        Adoconnect(dc, QString(), args[1], QStringLiteral("COMPS"));
        dc.Refresh();
        if (dc.connection().dialect() == SqlDialect::Sqlite) {
            const QVariant handle = dc.connection().database().driver()->handle();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
                if (sqlite3* h = *static_cast<sqlite3* const*>(handle.data()))
                    sqlite3_busy_handler(h, AnnouncedBusyWait, nullptr);
            }
        }
    } catch (const AppError& e) {
        Say(QStringLiteral("MESSAGE ") + e.description());
        Say(QStringLiteral("NOT SAVED"));
        return 1;
    }
    Say(QStringLiteral("READY"));
    std::string go;
    std::getline(std::cin, go);

    const FieldValueRows rows({{QStringLiteral("FRONT"), QString()},
                               {QStringLiteral("CENTRALKEY"), args[2]},
                               {QStringLiteral("ADDRESS"), args[2]},
                               {QStringLiteral("SELLINGPR"), args[3]}});
    const bool saved = SaveDatabookGrid(dc, rows);
    Say(saved ? QStringLiteral("SAVED") : QStringLiteral("NOT SAVED"));
    InstallDialogs(nullptr);
    return saved ? 0 : 1;
}
