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
#include "databook/databook_wait.h"
#include "databook/db_connection.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sqlite3.h>
#include <string>
#include <utility>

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

// Waits as the program's own connections wait for another writer
// (DbConnection's busy handler): within the step under way a moment at a
// time (databook_wait.h), outside any for the connection's whole wait,
// trying every few milliseconds. Says so the first time it waits.
int AnnouncedBusyWait(void*, int tries)
{
    static bool announced = false;
    static QElapsedTimer since;
    static qint64 limitMs = 0;
    if (!std::exchange(announced, true))
        Say(QStringLiteral("WAITING"));
    if (tries == 0) {
        since.start();
        const DatabookWait* step = DatabookWait::current();
        limitMs = step ? step->engineWaitMs() : DbConnection::kFileBusySeconds * 1000;
    }
    const qint64 left = limitMs - since.elapsed();
    if (left <= 0)
        return 0;
    sqlite3_sleep(static_cast<int>(std::min<qint64>(tries < 3 ? 1 << tries : 5, left)));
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
