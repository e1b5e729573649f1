/*
 * Implements the main-window fixture. SetUp resets the start-up globals, scripts No for the launch
 * question, creates the program and user folders, and writes the default settings. start() creates
 * the window, hooks the road counters, waits for start-up and resizes the window. TearDown
 * destroys the window and then resets the globals again.
 */
#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "common/color_scheme.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "databook/working_connections.h"
#include "layouts/import_globals.h"
#include "layouts/page_road_globals.h"
#include "main_window/fferry_startup.h"
#include "main_window/preference_globals.h"
#include "mining/page_clicks.h"
#include "mining/target_binding.h"
#include "platform/browser/current_page.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>

namespace ff::test {

void MainWindowTest::ResetAll()
{
    // Run before and after each test, so no global state carries from one test into the next.
    ResetCellGlobals();
    ResetRulePreferences();
    ResetRulesEngineGlobals();
    ResetBindingGlobals();
    ResetClickGlobals();
    ResetBrowserGlobals();
    ResetImportGlobals();
    ResetPageRoadGlobals();
    ResetSettingsFileGlobals();
    ResetPreferenceGlobals();
    ResetColorSchemes();
    ResetDatabookGlobals();
    ResetWorkingConnections();
}

void MainWindowTest::SetUp()
{
    ResetAll();
    // No appraisal program runs: the start asks to launch it, the user says
    // No (tests of the report start the report peer first).
    dialogs.alwaysAnswer(kLaunchQuestion, Answer::No);
    QDir().mkpath(root.file(QStringLiteral("Fieldferry")));
    QDir().mkpath(root.file(QStringLiteral("user")));
    writeSettings(defaultSettings());
}

void MainWindowTest::TearDown()
{
    // The window is destroyed before the globals are reset.
    form.reset();
    ResetAll();
}

QString MainWindowTest::defaultSettings() const
{
    // Gives, for example, APPDIR=<root>/Fieldferry and UserDir=<root>/user.
    return QStringLiteral("[DIRECTORIES]\nAPPDIR=%1\nUserDir=%2\n")
        .arg(root.file(QStringLiteral("Fieldferry")), root.file(QStringLiteral("user")));
}

void MainWindowTest::writeSettings(const QString& text)
{
    root.write(QStringLiteral("Appraise/fferry.ini"), text.toUtf8());
}

// Returns at once if the window has already started. Otherwise it runs a local event loop until
// started or the single-shot limit fires, so a timeout returns false.
bool WaitForStartUp(frmMain& form, int ms)
{
    if (form.isStarted())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&form, &frmMain::started, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(ms);
    loop.exec();
    return form.isStarted();
}

frmMain& MainWindowTest::start()
{
    form = StartFferry();
    if (!form) {
        ADD_FAILURE() << "no main window: " << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // ADD_FAILURE does not stop the test and the function must return a reference, so the
        // throw ends the test.
        throw std::runtime_error("no main window");
    }
    // Connected before waiting, so the counters also see what the road does during start-up.
    watchTheRoad();
    EXPECT_TRUE(WaitForStartUp(*form)) << "the start-up did not finish";
    form->resize(1280, 800);
    return *form;
}

void MainWindowTest::watchTheRoad()
{
    handOversTaken = 0;
    handledPages.clear();
    // With form as the context, these connections go away when the window is destroyed.
    QObject::connect(form.get(), &frmMain::handOverTaken, form.get(), [this] { ++handOversTaken; });
    QObject::connect(form.get(), &frmMain::completedPageHandled, form.get(),
                     [this] { handledPages << form->browserAddress(); });
}

void MainWindowTest::closeWindow()
{
    form->close();
    form.reset();
}

QString MainWindowTest::labelText(const QString& name) const
{
    const QLabel* label = find<QLabel>(name);
    // find has already recorded a failure for a missing label; the text is then empty.
    return label ? label->text() : QString();
}

} // namespace ff::test
