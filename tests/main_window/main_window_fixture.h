#pragma once
// The one fixture of the main-window tests: the real frmMain, started as the
// program starts it (StartFferry) over a temporary drive root with scripted
// message boxes, and every global the start-up touches reset before and
// after. A test writes the settings it needs, then calls start(); or derives
// from StartedMainWindow, which starts in SetUp with the default settings.

#include "main_window/frm_main.h"

#include "support/scripted_dialogs.h"
#include "support/wait_for.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

namespace ff::test {

// The appraisal program's launch question.
inline const QString kLaunchQuestion = QStringLiteral("The Appraisal Program is not running at this time.  Launch it?");

// Lets events run until the window's start-up has finished (the steps that
// follow its first paint: report, field map, grids), at most `ms`; true
// when it has.
bool WaitForStartUp(frmMain& form, int ms = 30000);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every global of the start-up as before any start.
    static void ResetAll();

    // The settings file a first start finds: program and user folders under
    // the drive root. A test replaces it with its own text before start().
    void writeSettings(const QString& text);
    QString defaultSettings() const;

    // Starts the window (StartFferry), waits for its start-up to finish and
    // gives it the size the user's screen gives it; the test fails at once
    // when no window opens.
    frmMain& start();
    // Starts counting what the page road of `form` does (below); start()
    // does it for the window it starts.
    void watchTheRoad();
    // Closes the window as the user does (its shut-down runs) and drops it.
    void closeWindow();

    template <class T>
    T* find(const QString& name) const
    {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QString labelText(const QString& name) const;

    TempDriveRoot root;
    ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> form;
    // What the window's page road has done since it was watched, as it tells it:
    // the hand-overs it took, and the address of every completed page it
    // handled, in order. Road tests wait on these, never on its ticks.
    int handOversTaken = 0;
    QStringList handledPages;
};

class StartedMainWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
    }
};

} // namespace ff::test
