// The main window's mass transfer in a program of its own, ended by the
// system in the middle of the walk as a logout ends it:
//   mass_transfer_window TERM|HUP <moment>
// The drive root (FFERRY_ROOT) is the test's: a Databook the settings name,
// a site's layout that splits a listing page into record pages, and that
// page handed over. The window is started as the program starts it (the
// system's end requests reach frmMain::EndSession, as in main()), takes the
// hand-over, shows and mines record page 1, then runs the mass transfer.
// The overwrite questions are answered Yes, each printed as "ASKED <text>".
// The program sends itself the signal at <moment>:
//   load <n>        when the browser goes to record page n (the walk waits
//                   for it to load in a loop of its own)
//   question        when the second question is asked, then waits in a
//                   loop of its own as the modal question does
//   after question  when the first question is answered: it reaches the
//                   walk at its next step that lets events run
// The walk runs from the program's event loop, as the menu's command does.
// Prints "READY" before the walk, "MESSAGE <text>" for every message, and
// "ENDED" should the walk return. Anything that goes wrong before the walk
// prints "FAILED <why>" and ends with status 2.
#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "common/session_end_signals.h"
#include "main_window/fferry_startup.h"
#include "main_window/frm_main.h"
#include "main_window/main_window_forms.h"
#include "platform/browser/browser_environment.h"
#include "../support/printed_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWebEngineView>
#include <csignal>
#include <cstdio>

using namespace ff;

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Lets events run until `done` holds, at most `ms`.
bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// The key the page shown gave.
QString ShownKey()
{
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->datacells())
            if (cell->TargetField == u"CENTRALKEY" && cell->found)
                return cell->DataRulesApplied;
    return {};
}

int Fail(const QString& why)
{
    Say(QStringLiteral("FAILED ") + why);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const int signal = args.value(0) == u"HUP" ? SIGHUP : SIGTERM;
    const QString moment = args.mid(1).join(QLatin1Char(' '));
    const bool asked = moment == u"question" || moment == u"after question";
    if (args.size() < 2 || (!asked && !moment.startsWith(QLatin1String("load "))))
        return Fail(QStringLiteral("usage: mass_transfer_window TERM|HUP load <n>|question|after question"));

    test::PrintedDialogs dialogs(Answer::No); // the appraisal program's launch: No
    InstallDialogs(&dialogs);
    std::unique_ptr<frmMain> form = StartFferry();
    if (!form)
        return Fail(QStringLiteral("no main window"));
    SessionEndSignals endSignals;
    QObject::connect(&endSignals, &SessionEndSignals::endRequested, form.get(), &frmMain::EndSession);
    if (!WaitUntil([&] { return form->isStarted(); }, 30000))
        return Fail(QStringLiteral("the start-up did not finish"));
    form->resize(1280, 800);
    form->timFieldferry_Timer(); // takes the hand-over
    if (!WaitUntil([] { return ShownKey() == u"1 ASH ST"; }, 30000))
        return Fail(QStringLiteral("record page 1 was not mined"));

    int questions = 0;
    gMainWindowForms.askOverwrite = [&](QWidget*, const QString& question) -> std::int16_t {
        Say(QStringLiteral("ASKED ") + question);
        ++questions;
        if (questions == 1 && moment == u"after question")
            ::raise(signal);
        if (questions == 2 && moment == u"question") {
            ::raise(signal);
            QEventLoop modal; // as the question's own loop
            QTimer::singleShot(30000, &modal, &QEventLoop::quit);
            modal.exec();
        }
        return kYesNoYes;
    };
    auto* web = form->findChild<QWebEngineView*>(QStringLiteral("web"));
    if (moment.startsWith(QLatin1String("load "))) {
        const QString page = QStringLiteral("/PAGE%1.htm").arg(moment.mid(5).toInt());
        QObject::connect(web, &QWebEngineView::urlChanged, form.get(), [page, signal](const QUrl& url) {
            if (url.path().endsWith(page, Qt::CaseInsensitive))
                ::raise(signal);
        });
    }
    Say(QStringLiteral("READY"));
    QTimer::singleShot(0, form.get(), [&form] {
        form->findChild<QAction*>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
        Say(QStringLiteral("ENDED"));
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
