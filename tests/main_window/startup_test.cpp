// Start-up and shut-down of the main window over a temporary drive root:
// which settings file is used, what a start without one leaves behind, the
// caption and tabs after a start, what the shut-down writes and the next
// start reads back.
#include "main_window_fixture.h"
#include "../layouts/recording_page_view.h"

#include "cells/cell_globals.h"
#include "cells/web_cell_neighbours.h"
#include "common/color_scheme.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "layouts/record_page_switch.h"
#include "main_window/fferry_startup.h"
#include "main_window/main_shell.h"
#include "main_window/preference_globals.h"
#include "mining/rule_neighbour_search.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace ff;
using ff::test::WaitFor;

namespace {

// Every file under a folder with its size and time: what a start that must
// write nothing may not change.
QStringList Listing(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.filePath())
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

class StartUp : public test::MainWindowTest {};

TEST_F(StartUp, TheAppraiseFoldersSettingsFileElseTheWindowsFolders)
{
    const struct {
        const char* name;
        const char* appraise; // content, nullptr: no file
        const char* windows;
        const char* used;     // the file read; "" when the program must end
    } cases[] = {
        {"only the Windows folder's", nullptr, "[Preferences]\nPromptColor=Light Red\n", "Windows/fferry.ini"},
        {"an empty Appraise copy counts as none", "", "[Preferences]\nPromptColor=Light Red\n", "Windows/fferry.ini"},
        {"both: the Appraise copy", "[Preferences]\nPromptColor=Light Red\n", "[x]\n", "Appraise/fferry.ini"},
        {"two empty copies", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        dialogs.clear();
        // What an earlier start wrote goes too.
        for (const char* folder : {"Appraise", "Windows"}) {
            QDir dir(root.file(QLatin1String(folder)));
            for (const QString& name : dir.entryList(QDir::Files))
                dir.remove(name);
        }
        if (c.appraise)
            root.write(QStringLiteral("Appraise/fferry.ini"), c.appraise);
        if (c.windows)
            root.write(QStringLiteral("Windows/fferry.ini"), c.windows);
        const QStringList before = Listing(root.path());

        form = StartFferry();

        if (QLatin1String(c.used).isEmpty()) {
            EXPECT_EQ(form, nullptr);
            // The message names the copy that is there, as empty.
            EXPECT_EQ(dialogs.messages(),
                      QStringList{QStringLiteral("The %1 file is empty.  Please reload the software")
                                      .arg(QDir::toNativeSeparators(root.file(QStringLiteral("Appraise/fferry.ini"))))});
            EXPECT_EQ(Listing(root.path()), before);
            continue;
        }
        ASSERT_NE(form, nullptr) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(gSettingsIniPath, root.file(QLatin1String(c.used)));
        EXPECT_EQ(gColors.PromptColor, QStringLiteral("Red"));
        EXPECT_TRUE(form->isVisible());
        form.reset();
    }
}

// A new user's first start: the folders and the settings file are made and
// the window shows; the next start reads the same file and changes nothing
// the first did not already store.
TEST_F(StartUp, AFreshDriveRootStartsWithTheShippedSettings)
{
    for (const char* folder : {"Appraise", "Windows"})
        QDir(root.file(QLatin1String(folder))).removeRecursively();

    start();

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gSettingsIniPath, root.file(QStringLiteral("Appraise/fferry.ini")));
    EXPECT_EQ(gUserDir, root.file(QStringLiteral("Fieldferry/User/")));
    EXPECT_EQ(gImportDir, root.file(QStringLiteral("Fieldferry/Import/")));
    EXPECT_EQ(gDataDir, root.file(QStringLiteral("Fieldferry/Data/")));
    EXPECT_TRUE(QFileInfo(gUserDir).isDir());
    EXPECT_TRUE(QFile::exists(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb"))));
    closeWindow();
    const QByteArray settings = root.read(QStringLiteral("Appraise/fferry.ini"));

    ResetAll();
    start();
    closeWindow();
    EXPECT_EQ(root.read(QStringLiteral("Appraise/fferry.ini")), settings);
    EXPECT_EQ(gUserDir, root.file(QStringLiteral("Fieldferry/User/")));
}

// A split or an import killed part way leaves its new pages as .part files,
// and, once it has passed the moment of its switch, the note that names
// them. The next start makes the user folder one whole set again: the old
// one when the killed run had not reached its note, the new one when it had.
TEST_F(StartUp, AStartAfterAKilledRecordPageWriteFindsOneWholeSet)
{
    const QString user = root.file(QStringLiteral("user"));
    const QMap<QString, QByteArray> old{{"PAGE1.htm", "old 1"}, {"PAGE2.htm", "old 2"}, {"PAGE3.htm", "old 3"}};
    const QMap<QString, QByteArray> parts{{"PAGE1.htm.part", "new 1"}, {"PAGE2.htm.part", "new 2"}};
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "killed after its note" : "killed before its note");
        QDir(user).removeRecursively();
        QDir().mkpath(user);
        for (const auto* files : {&old, &parts})
            for (auto it = files->begin(); it != files->end(); ++it)
                test::WriteFile(user + QLatin1Char('/') + it.key(), it.value());
        if (switched)
            test::WriteFile(RecordPageSwitchNotePath(user), "2\n");

        start();
        closeWindow();

        const QMap<QString, QByteArray> expected =
            switched ? QMap<QString, QByteArray>{{"PAGE1.htm", "new 1"}, {"PAGE2.htm", "new 2"}} : old;
        EXPECT_EQ(test::FolderContents(user), expected);
        ResetAll();
    }
}

TEST_F(StartUp, FoldersHighlightColoursAndNeighbourSearchAreSetUp)
{
    RuleNeighbourSearch() = WebCellNeighbourSearch{};
    writeSettings(QStringLiteral("[Preferences]\nPromptColor=Light Green\n"
                                 "[Directories]\nUserDir=%1\nImportDir=  %2/  \n")
                      .arg(root.file(QStringLiteral("u")), root.file(QStringLiteral("imp"))));
    start();
    // The folders absolute, with "/", whatever was typed around them.
    EXPECT_EQ(gUserDir, root.file(QStringLiteral("u/")));
    EXPECT_EQ(gImportDir, root.file(QStringLiteral("imp/")));
    EXPECT_EQ(form->userDir(), root.file(QStringLiteral("u/")));
    EXPECT_EQ(form->importDir(), root.file(QStringLiteral("imp/")));
    // No program folder set: the drive root's, where the link database is made.
    EXPECT_EQ(gAppDir, root.file(QStringLiteral("Fieldferry/")));
    EXPECT_TRUE(QFile::exists(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb"))));
    EXPECT_EQ(gColors.PromptColor, QStringLiteral("Green"));
    EXPECT_EQ(gColors.DataColor, QStringLiteral("Blue")); // the default
    // The sibling rules reach mining's neighbour search.
    EXPECT_TRUE(RuleNeighbourSearch().byDirection);
    EXPECT_TRUE(RuleNeighbourSearch().sameStyle);
}

TEST_F(StartUp, CaptionTabsAndToolbarAfterAStartWithoutReportOrDatabook)
{
    start();
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Fieldferry - Version ")))
        << form->windowTitle().toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("  [Data Source: ]")));
    auto* tabs = find<QTabWidget>(QStringLiteral("TabFieldferry"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("N/A Fieldferry To Appraisal (F3)"));
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("N/A Fieldferry To Databook (F4)"));
    EXPECT_FALSE(tabs->isTabEnabled(2));
    // Plain mode: no capture switch, no Save Layout, no page-break labels.
    for (const char* hidden : {"imaFieldferry_0", "imaFieldferry_1", "imaFieldferry_3", "lblFieldferry_0",
                               "lblFieldferry_2", "lblPageBreakPrompt", "lblHitMisses"})
        EXPECT_FALSE(find<QWidget>(QLatin1String(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(find<QWidget>(QStringLiteral("imaFieldferry_2"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("fraRecordCount"))->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The window is painted before the report is looked for: the appraisal
// program's launch question comes over the painted window, then the grids
// and the tab captions follow the report, and started() says it is done.
TEST_F(StartUp, TheWindowIsPaintedBeforeTheLaunchQuestion)
{
    // Whether any part of a main window has been painted.
    class PaintSeen final : public QObject {
    public:
        bool painted = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && qobject_cast<frmMain*>(static_cast<QWidget*>(watched)->window()))
                painted = true;
            return false;
        }
    } paint;
    // Notes, at the question, whether the window was painted; the scripted
    // boxes answer.
    class AtQuestion final : public Dialogs {
    public:
        AtQuestion(Dialogs& answers, const PaintSeen& paint) : answers_(answers), paint_(paint) {}
        QStringList paintedAt;
        void message(const QString& text, const QString& title) override { answers_.message(text, title); }
        Answer ask(const QString& text, const QString& title, Buttons buttons,
                   std::optional<Answer> defaultButton = std::nullopt) override
        {
            paintedAt << (paint_.painted ? QStringLiteral("painted: ") : QStringLiteral("unpainted: ")) + text;
            return answers_.ask(text, title, buttons, defaultButton);
        }
        std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) override
        {
            return answers_.input(prompt, title, text);
        }
        std::optional<QString> chooseFile(const FileDialogRequest& request) override
        {
            return answers_.chooseFile(request);
        }

    private:
        Dialogs& answers_;
        const PaintSeen& paint_;
    } boxes(dialogs, paint);
    qApp->installEventFilter(&paint);
    Dialogs* const scripted = InstallDialogs(&boxes);

    form = StartFferry();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isStarted());
    EXPECT_TRUE(boxes.paintedAt.isEmpty());
    bool startedOnce = false;
    QObject::connect(form.get(), &frmMain::started, form.get(), [&] { startedOnce = !startedOnce; });
    EXPECT_TRUE(test::WaitForStartUp(*form));

    InstallDialogs(scripted);
    qApp->removeEventFilter(&paint);
    EXPECT_EQ(boxes.paintedAt, QStringList{QStringLiteral("painted: ") + test::kLaunchQuestion});
    EXPECT_TRUE(startedOnce);
    EXPECT_EQ(find<QTabWidget>(QStringLiteral("TabFieldferry"))->tabText(1),
              QStringLiteral("N/A Fieldferry To Appraisal (F3)"));

    // A window closed before it was painted has shut down: it asks nothing.
    ResetAll();
    form = StartFferry();
    ASSERT_NE(form, nullptr);
    form->close();
    EXPECT_TRUE(test::WaitForStartUp(*form));
    EXPECT_EQ(dialogs.timesAsked(test::kLaunchQuestion), 1);
}

// The hidden frame browser gets its page, with the main browser's guard on
// local files, when it is first shown rather than at start-up.
TEST_F(StartUp, TheFrameBrowserGetsItsGuardedPageWhenFirstShown)
{
    start();
    auto* frame = find<QWebEngineView>(QStringLiteral("webFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    frame->show();
    QWebEnginePage* page = frame->page();
    EXPECT_TRUE(page->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    EXPECT_FALSE(page->settings()->testAttribute(QWebEngineSettings::AllowRunningInsecureContent));
    frame->hide();
    frame->show();
    EXPECT_EQ(frame->page(), page);
}

// The settings form's unload at the end of the preferences read stores every
// key but the labels' with its default, so the next start and the settings
// form find them; the colour words stay unwritten until chosen.
TEST_F(StartUp, AFirstStartStoresThePreferencesWithTheirDefaults)
{
    start();
    const QString ini = root.file(QStringLiteral("Appraise/fferry.ini"));
    const auto stored = [&](const char* section, const char* key) {
        return IniRead(ini, QLatin1String(section), QLatin1String(key), QStringLiteral("<absent>"));
    };
    EXPECT_EQ(stored("PREFERENCES", "AllowPopups"), QStringLiteral("1"));
    EXPECT_EQ(stored("PREFERENCES", "AppraisaAutoFieldferryIfEmpty"), QStringLiteral("1"));
    EXPECT_EQ(stored("PREFERENCES", "fontcomparison"), QStringLiteral("0"));
    EXPECT_EQ(stored("PREFERENCES", "AutoProperDataCase"), QStringLiteral("0"));
    EXPECT_EQ(stored("VENDOR", "KMB"), QStringLiteral("1"));
    EXPECT_EQ(stored("COLORSCHEME", "COLORSCHEME"), QStringLiteral("bluegreen.cs"));
    EXPECT_EQ(stored("PREFERENCES", "OrvAppraisaBgColorl"), QStringLiteral("<absent>"));
    EXPECT_EQ(stored("DIRECTORIES", "UserDir"), root.file(QStringLiteral("user")));
    // "Use Layout Links" lives in the Windows folder's copy.
    EXPECT_EQ(IniRead(root.file(QStringLiteral("Windows/FFERRY.INI")), QStringLiteral("LayoutLinks"),
                      QStringLiteral("Use"), QString()),
              QStringLiteral("1"));
    EXPECT_TRUE(gCopyCells);
    EXPECT_EQ(gOrvAppraisalScheme.BGColor, QStringLiteral("Green"));
    EXPECT_EQ(gDatabookScheme.FGColor, QStringLiteral("Blue"));
}

// A drive root whose settings file is in place but whose Windows folder is
// gone (or was never made): the start makes it, says nothing, and the
// settings written there at shut-down land in it.
TEST_F(StartUp, ADriveRootWithoutItsWindowsFolderStartsAndGetsIt)
{
    QDir(root.file(QStringLiteral("Windows"))).removeRecursively();

    start();

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo(root.file(QStringLiteral("Windows/System32"))).isDir());
    find<QComboBox>(QStringLiteral("cboURL"))->addItem(QStringLiteral("http://www.listings.com/"));
    closeWindow();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(IniRead(root.file(QStringLiteral("Windows/FIELDFERRY.INI")), QStringLiteral("URL"),
                      QStringLiteral("SETTINGS001"), QString()),
              QStringLiteral("http://www.listings.com/"));
}

TEST_F(StartUp, ShutDownWritesWhatTheNextStartReadsBack)
{
    start();
    gColors.PromptColor = QStringLiteral("Purple");
    gColors.DataStyle = QStringLiteral("Solid");
    form->state.txtViewAppraisal = QStringLiteral("1");
    form->state.lstWebSite = {QStringLiteral("WWW.ONE.COM"), QStringLiteral("WWW.TWO.COM")};
    find<QRadioButton>(QStringLiteral("optCompType_2"))->setChecked(true);
    closeWindow();

    const QString ini = root.file(QStringLiteral("Appraise/fferry.ini"));
    EXPECT_EQ(IniRead(ini, QStringLiteral("Preferences"), QStringLiteral("PromptColor"), QString()),
              QStringLiteral("Purple"));
    EXPECT_EQ(IniRead(ini, QStringLiteral("Preferences"), QStringLiteral("DataStyle"), QString()),
              QStringLiteral("Solid"));
    EXPECT_EQ(IniRead(ini, QStringLiteral("COMPTYPE"), QStringLiteral("LISTINGS"), QString()), QStringLiteral("1"));
    EXPECT_EQ(IniRead(ini, QStringLiteral("COMPTYPE"), QStringLiteral("SALES"), QString()), QStringLiteral("0"));

    ResetAll();
    start();
    EXPECT_EQ(gColors.PromptColor, QStringLiteral("Purple"));
    EXPECT_EQ(gColors.DataStyle, QStringLiteral("Solid"));
    EXPECT_TRUE(find<QAction>(QStringLiteral("ViewMenuItem_1"))->isChecked());
    EXPECT_FALSE(find<QAction>(QStringLiteral("ViewMenuItem_2"))->isChecked());
    EXPECT_EQ(form->state.lstWebSite, (QStringList{QStringLiteral("WWW.ONE.COM"), QStringLiteral("WWW.TWO.COM")}));
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("optCompType_2"))->isChecked());
}

// The main window's layout list and the settings form's "Use Layout Links"
// share [LayoutLinks] of the Windows folder's settings file: saving the list
// at shut-down keeps the user's choice, run after run.
TEST_F(StartUp, ShutDownKeepsTheLayoutLinksChoiceBesideTheLayoutList)
{
    const QString windowsIni = root.write(QStringLiteral("Windows/FFERRY.INI"), "[LayoutLinks]\nUse=0\n");
    const auto stored = [&](const char* key) {
        return IniRead(windowsIni, QStringLiteral("LayoutLinks"), QLatin1String(key), QStringLiteral("<absent>"));
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        start();
        EXPECT_EQ(stored("Use"), QStringLiteral("0")) << "the settings form's read keeps it";
        form->state.lstLayoutLink = {QStringLiteral("/layouts/one.mdb"), QStringLiteral("/layouts/two.mdb")};
        closeWindow();
        EXPECT_EQ(stored("Use"), QStringLiteral("0"));
        EXPECT_EQ(stored("LayoutLink001"), QStringLiteral("/layouts/one.mdb"));
        EXPECT_EQ(stored("LayoutLink002"), QStringLiteral("/layouts/two.mdb"));
        ResetAll();
    }
}

// A later start (or the page catcher) wakes the running copy: its window
// comes forward.
TEST_F(StartUp, AWakeRequestBringsTheWindowForward)
{
    ASSERT_FALSE(PreviousInstance()); // this test is the running copy of its drive root
    start();
    form->hide();

    ASSERT_TRUE(WakeRunningInstance());

    EXPECT_TRUE(WaitFor([&] { return form->isVisible(); }, 10000));
}

TEST(MainShell, CaptionAndTabRules)
{
    EXPECT_EQ(DatabookDataSource(QStringLiteral(
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Books/Comps.mdb;Persist Security Info=False;")),
              QStringLiteral("/data/Books/Comps.mdb"));
    EXPECT_EQ(DatabookDataSource(QString()), QString());
    EXPECT_EQ(DatabookDataSource(QStringLiteral("no source;at all")), QStringLiteral("no source"));
    EXPECT_EQ(MainTitleText(QStringLiteral("2.1.35"), QStringLiteral("/d/x.mdb")),
              QStringLiteral("Fieldferry - Version 2.1.35  [Data Source: /d/x.mdb]"));

    EXPECT_EQ(AppraisalTabCaption(QStringLiteral("  ")).caption, QStringLiteral("Fieldferry To Appraisal (F3)"));
    const struct {
        int vendor;
        bool present;
        const char* caption;
        bool enabled;
    } tabs[] = {
        {0, true, "Fieldferry To Databook (F4)", true},
        {0, false, "N/A Fieldferry To Databook (F4)", false},
        {1, true, "Fieldferry To Comparables", true},
        {1, false, "N/A Fieldferry To Comparables", false},
        {2, true, "", false},
    };
    for (const auto& t : tabs) {
        const TabCaption c = DatabookTabCaption(t.vendor, t.present);
        EXPECT_EQ(c.caption, QLatin1String(t.caption)) << t.vendor << t.present;
        EXPECT_EQ(c.enabled, t.enabled) << t.vendor << t.present;
    }
}


// Closing by name closes only the windows of that name (trimmed, any case).
TEST(MainShell, UnloadFormByNameClosesTheNamedWindowsOnly)
{
    QWidget setup;
    setup.setObjectName(QStringLiteral("frmSetup"));
    QWidget other;
    other.setObjectName(QStringLiteral("frmSelectLayout"));
    setup.show();
    other.show();

    UnloadFormByName(QStringLiteral("nothing"));
    EXPECT_TRUE(setup.isVisible());

    UnloadFormByName(QStringLiteral("frmsetup "));
    EXPECT_FALSE(setup.isVisible());
    EXPECT_TRUE(other.isVisible());
}

class FramePlace : public test::StartedMainWindow {};

// A click on a tool frame beside its buttons tells where the frame stands.
TEST_F(FramePlace, AClickOnAToolFrameShowsItsPlaceInTwips)
{
    form->findChild<QTabWidget*>(QStringLiteral("TabFieldferry"))->setTabEnabled(2, true);
    form->findChild<QTabWidget*>(QStringLiteral("TabFieldferry"))->setCurrentIndex(2);
    auto* frame = find<QWidget>(QStringLiteral("fraDatabase_1"));
    const QPoint corner(1, frame->height() - 2); // the frame's own border, no button
    ASSERT_EQ(frame->childAt(corner), nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, corner, frame->mapToGlobal(corner), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, corner, frame->mapToGlobal(corner), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &press);
    QCoreApplication::sendEvent(frame, &release);

    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("fradatabase(index).left=%1").arg(frame->x() * 15),
                           QStringLiteral("fradatabase(index).top=%1").arg(frame->y() * 15),
                           QStringLiteral("fradatabase(index).height=%1").arg(frame->height() * 15)}));
}

} // namespace
