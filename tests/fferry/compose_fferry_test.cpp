// The composition root: the window a person starts has every hook and host
// of the modules above the main window filled, and the prompt editors read
// the window's own state through theirs.
#include "fferry/compose_fferry.h"

#include "main_window_fixture.h"

#include "databook/databook_target.h"
#include "editors/prompt_choosers.h"
#include "editors/prompt_editor_host.h"
#include "main_window/main_window_forms.h"
#include "main_window/preference_globals.h"
#include "main_window/setup_form_hook.h"
#include "mining/prompt_dialog.h"
#include "settings/frm_setup.h"
#include "databook/databook_files.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "ui_frm_setup.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <QDir>
#include <QTabWidget>

namespace ff::test {
namespace {

class Composition : public MainWindowTest {
protected:
    // The window as main() starts it, its start-up finished.
    void compose()
    {
        form = ComposeFferry();
        ASSERT_TRUE(form);
        ASSERT_TRUE(WaitForStartUp(*form));
    }
};

// The hooks and hosts a composition fills, each with whether it is filled.
// Each test runs in a process of its own, so before the composition every
// one of them is still the plain default.
QList<std::pair<const char*, bool>> Hooks(const frmMain* window)
{
    const MainWindowForms& f = gMainWindowForms;
    return {
        {"gShowSetupForm", bool(gShowSetupForm)},
        {"showHelpMenu", bool(f.showHelpMenu)},
        {"showAboutBox", bool(f.showAboutBox)},
        {"showTempForm", bool(f.showTempForm)},
        {"showPromptNames", bool(f.showPromptNames)},
        {"showPromptEditor", bool(f.showPromptEditor)},
        {"showTreeDetail", bool(f.showTreeDetail)},
        {"askOverwrite", bool(f.askOverwrite)},
        {"gPickPrompt", bool(gPickPrompt)},
        {"gPickTwoPrompts", bool(gPickTwoPrompts)},
        {"prompt definition dialog", PromptDialogInstalled()},
        {"translationTable", window && bool(window->services.translationTable)},
    };
}

TEST_F(Composition, EveryHookAndHostIsFilledAndTheEditorsReadTheWindow)
{
    for (const auto& [name, filled] : Hooks(nullptr))
        ASSERT_FALSE(filled) << name << " was filled before the composition";
    EXPECT_TRUE(CurrentPromptEditorHost().databookFieldNames().isEmpty());

    compose();
    for (const auto& [name, filled] : Hooks(form.get()))
        EXPECT_TRUE(filled) << name << " is still the plain default";

    // The prompt editors' host answers from the window as it is now.
    form->report.txtFormType = QStringLiteral("DT3");
    form->state.lstDatFields = {QStringLiteral("ADDRESS"), QStringLiteral("SALEPRICE")};
    form->state.lstFieldTypes = {QStringLiteral("202"), QStringLiteral("6")};
    const PromptEditorHost& host = CurrentPromptEditorHost();
    EXPECT_EQ(host.formType(), QStringLiteral("DT3"));
    EXPECT_EQ(host.databookFieldNames(), form->state.lstDatFields);
    EXPECT_EQ(host.databookFieldTypes(), form->state.lstFieldTypes);
    EXPECT_EQ(host.appDir(), gAppDir);
    EXPECT_TRUE(host.appDir().endsWith(QLatin1Char('/')));

    // A closed window leaves nothing for the host to read.
    closeWindow();
    EXPECT_EQ(CurrentPromptEditorHost().formType(), QString());
    EXPECT_TRUE(CurrentPromptEditorHost().databookFieldNames().isEmpty());
}

// A new user's first start: the comparables program's shipped settings name
// a Databook in the data folder, which the start makes from the template;
// the Databook tab works, the caption names it and the prompt editors list
// its fields.
TEST_F(Composition, AFreshDriveRootGetsAWorkingDatabook)
{
    for (const char* folder : {"Appraise", "Windows", "Fieldferry"})
        QDir(root.file(QLatin1String(folder))).removeRecursively();

    compose();

    const QString databook = root.file(QStringLiteral("Fieldferry/Data/Databook.mdb"));
    EXPECT_TRUE(QFileInfo(databook).size() > 0);
    EXPECT_TRUE(QFileInfo(root.file(QStringLiteral("Fieldferry/newdata.mdb"))).size() > 0);
    EXPECT_EQ(gTargetVendor, 0);
    EXPECT_EQ(gTargetTable, QStringLiteral("COMPS"));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("[Data Source: %1]").arg(databook)))
        << form->windowTitle().toStdString();
    auto* tabs = find<QTabWidget>(QStringLiteral("TabFieldferry"));
    EXPECT_TRUE(tabs->isTabEnabled(2));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Fieldferry To Databook (F4)"));
    const QStringList fields = CurrentPromptEditorHost().databookFieldNames();
    EXPECT_TRUE(fields.contains(QStringLiteral("ADDRESS"))) << fields.join(',').toStdString();
    EXPECT_EQ(fields.size(), CurrentPromptEditorHost().databookFieldTypes().size());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The next start finds the same Databook and makes nothing.
    const QDateTime made = QFileInfo(databook).lastModified();
    closeWindow();
    ResetAll();
    compose();
    EXPECT_EQ(QFileInfo(databook).lastModified(), made);
    EXPECT_TRUE(find<QTabWidget>(QStringLiteral("TabFieldferry"))->isTabEnabled(2));
}

// Setup > Configuration's "Target &Path" picks the Databook file itself: its
// folder, file and table show, and after Ok it is the target the window
// connects, names in its caption and keeps for the next start.
TEST_F(Composition, TheSettingsFormsTargetPathMakesAWorkingTarget)
{
    compose();
    ASSERT_FALSE(find<QTabWidget>(QStringLiteral("TabFieldferry"))->isTabEnabled(2));
    const QString office = root.file(QStringLiteral("Books/Office.mdb"));
    QDir().mkpath(root.file(QStringLiteral("Books")));
    ASSERT_TRUE(CreateDatabookFile(office));
    const QString notADatabook = root.write(QStringLiteral("Books/notes.mdb"), "just some text");

    QStringList shown;
    bool done = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* setup = qobject_cast<frmSetup*>(QApplication::activeModalWidget());
        if (!setup || done)
            return;
        done = true;
        Ui::frmSetup& ui = setup->ui();
        const auto labels = [&] {
            return QStringList{ui.lblTargetDir->text(), ui.lblTargetDataFile->text(), ui.lblTargetTable->text()}.join(
                QLatin1Char('|'));
        };
        ui.cmdDatabook->click(); // a file that is no Databook: named, nothing taken
        shown << labels();
        ui.cmdDatabook->click();
        shown << labels();
        ui.cmdOk->click();
    });
    dialogs.pickFile(notADatabook);
    dialogs.pickFile(office);
    watch.start(20);
    find<QAction>(QStringLiteral("SetupMenuItem_1"))->trigger();
    watch.stop();

    ASSERT_TRUE(done);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("||"));
    EXPECT_EQ(shown[1], root.file(QStringLiteral("Books/")) + QStringLiteral("|Office.mdb|COMPS"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("notes.mdb"))) << dialogs.messages().front().toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("[Data Source: %1]").arg(office)))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(find<QTabWidget>(QStringLiteral("TabFieldferry"))->isTabEnabled(2));
    EXPECT_EQ(gTargetTable, QStringLiteral("COMPS"));
    EXPECT_EQ(IniRead(gZolt700IniPath, QStringLiteral("DIRECTORIES"), QStringLiteral("DATAFILE"), QString()),
              QStringLiteral("Office.mdb"));
}

} // namespace
} // namespace ff::test
