// Runs the mass transfer over played record pages into a Databook, for the
// tests in which two programs walk over the same keys at once.
//   mass_transfer_walker <data source> <city> <key>...
// Each key is one record page, its city the one given. Prints "READY" once
// the Databook is open and waits for a line on standard input before the
// walk; before each record page after the first it prints "PAGE <n>" and
// waits for a line again, so the test decides how the walks interleave. The
// page shows at once (no event loop runs), as a walk over pages that need no
// loading. Overwrite questions are printed as "ASKED <text>" and answered
// Yes, messages as "MESSAGE <text>". The last line is "ENDED added <a>
// overwritten <o> failed <0|1>", or "THROWN <description>" when an error
// left the walk.

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/app_error.h"
#include "common/dialog_results.h"
#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "main_window/mass_transfer.h"
#include "../support/printed_dialogs.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

using namespace ff;

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void AwaitLine()
{
    std::string line;
    std::getline(std::cin, line);
}

class PlayedKeys final : public MassTransferHost {
public:
    PlayedKeys(QStringList keys, QString city) : keys_(std::move(keys)), city_(std::move(city)) {}
    int recordCount() override { return static_cast<int>(keys_.size()); }
    bool progress(int, int) override { return true; }
    bool showRecord(int n) override
    {
        if (n > 1) {
            Say(QStringLiteral("PAGE %1").arg(n));
            AwaitLine();
        }
        auto prompts = std::make_shared<PromptCells>();
        auto key = prompts->Add(QStringLiteral("ADDRESS"))->datacells()->Add(QStringLiteral("KEY"));
        key->TargetField = QStringLiteral("CENTRALKEY");
        key->Data = key->DataRulesApplied = keys_[n - 1];
        auto city = prompts->Add(QStringLiteral("CITY"))->datacells()->Add(QStringLiteral("CITY"));
        city->TargetField = QStringLiteral("CITY");
        city->DataRulesApplied = city_;
        gPromptCells = prompts;
        return true;
    }
    std::int16_t askOverwrite(const QString& question) override
    {
        Say(QStringLiteral("ASKED ") + question);
        return kYesNoYes;
    }

private:
    QStringList keys_;
    QString city_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::puts("usage: mass_transfer_walker <data source> <city> <key>...");
        return 2;
    }
    test::PrintedDialogs dialogs(Answer::Yes);
    InstallDialogs(&dialogs);
    DataControl dc;
    PlayedKeys pages(args.mid(3), args[2]);
    try {
        Adoconnect(dc, QString(), args[1], QStringLiteral("COMPS"));
        Say(QStringLiteral("READY"));
        AwaitLine();
        const MassTransferResult result = MassFieldferry(pages, dc);
        Say(QStringLiteral("ENDED added %1 overwritten %2 failed %3")
                .arg(result.added)
                .arg(result.overwritten)
                .arg(result.failed ? 1 : 0));
    } catch (const AppError& e) {
        Say(QStringLiteral("THROWN ") + e.description());
    }
    InstallDialogs(nullptr);
    return 0;
}
