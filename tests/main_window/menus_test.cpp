// The main window's menus reached as the user reaches them (each item's
// action triggered on the real window): a table of item -> what the user
// sees happen. The forms of the modules above the main window are recorded
// through gMainWindowForms; message boxes and file dialogs are scripted.
#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/databook_files.h"
#include "databook/databook_target.h"
#include "main_window/main_window_forms.h"
#include "main_window/qdzline_launch.h"
#include "main_window/setup_form_hook.h"
#include "platform/controls/flex_grid.h"
#include "support/recording_launcher.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

using namespace ff;

namespace {

class Menus;

struct MenuCase {
    const char* item;                            // the action's object name
    std::function<void(Menus&)> arrange;         // before the item is chosen
    std::function<void(Menus&)> check;           // what the user sees after
};

class Menus : public test::StartedMainWindow, public ::testing::WithParamInterface<MenuCase> {
public:
    // The table's checks read the window as the tests do.
    using test::MainWindowTest::dialogs;
    using test::MainWindowTest::find;
    using test::MainWindowTest::form;
    using test::MainWindowTest::labelText;
    using test::MainWindowTest::root;

    // The base setup runs first: form is dereferenced at the end of this method, so it must
    // already exist. The assignments below then replace hooks that the base may have left in
    // place.
    void SetUp() override
    {
        StartedMainWindow::SetUp();
        // A reference to the global, so each assignment replaces the hook the window calls rather
        // than a copy.
        MainWindowForms& f = gMainWindowForms;
        // Each recorder appends one string per call to opened, in call order, so a check compares
        // opened with a one-element list: the help prefix "MAIN" gives "help MAIN".
        f.showHelpMenu = [this](QWidget*, const QString& prefix, const QPoint&) { opened << "help " + prefix; };
        f.showAboutBox = [this](QWidget*) { opened << QStringLiteral("about"); };
        f.showTempForm = [this](QWidget*) { opened << QStringLiteral("temp"); };
        f.showPromptNames = [this](QWidget*, const QString& hint) { opened << "prompt names: " + hint; };
        f.showPromptEditor = [this](QWidget*, bool modal) {
            opened << (modal ? QStringLiteral("prompt editor, modal") : QStringLiteral("prompt editor"));
        };
        f.showTreeDetail = [this](QWidget*, const QString& view) { opened << "tree " + view; };
        // Besides recording, the setup recorder sets gTargetVendor to kClickForms. The
        // SetupMenuItem_1 case relies on that to find SetupMenuItem_4 ticked and SetupMenuItem_3
        // not.
        gShowSetupForm = [this](QWidget*) {
            opened << QStringLiteral("setup");
            gTargetVendor = kClickForms; // as the form's OK leaves it
        };
        // Records "open " or "save " followed by the filters joined by spaces, so {"*.mdb"} on an
        // open gives "open *.mdb". It always returns an empty path.
        form->services.fileDialog = [this](bool save, const QString&, const QStringList& filters, const QString&) {
            opened << (save ? "save " : "open ") + filters.join(QLatin1Char(' '));
            return QString();
        };
    }
    // The hooks capture this, so they are cleared before the base teardown; otherwise a later call
    // through the globals would reach a destroyed fixture.
    void TearDown() override
    {
        gMainWindowForms = {};
        gShowSetupForm = nullptr;
        StartedMainWindow::TearDown();
    }

    // Triggers the QAction whose object name is item, the same path a menu click takes.
    void choose(const char* item) { find<QAction>(QString::fromLatin1(item))->trigger(); }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    // All dialog texts so far joined by '|', so one comparison checks both the messages and their
    // order.
    QString said() const { return dialogs.texts().join(QLatin1Char('|')); }

    // The maker's Databook that the comparables program's settings name.
    QString makeDatabook()
    {
        const QString books = root.file(QStringLiteral("Books"));
        QDir().mkpath(books);
        const QString path = books + QStringLiteral("/Comps.mdb");
        // EXPECT rather than ASSERT: gtest's fatal assertions need a void function, and this
        // helper returns the path.
        EXPECT_TRUE(CreateDatabookFile(path));
        // The comparables program's settings as the started window found them.
        const QString section = QStringLiteral("DIRECTORIES");
        // DATADIR is the folder, DATAFILE the file name in it, and TABLE the table, all in the
        // comparables program's settings, which the target switch reads.
        IniWrite(gZolt700IniPath, section, QStringLiteral("DATADIR"), books);
        IniWrite(gZolt700IniPath, section, QStringLiteral("DATAFILE"), QStringLiteral("Comps.mdb"));
        IniWrite(gZolt700IniPath, section, QStringLiteral("TABLE"), QStringLiteral("COMPS"));
        return path;
    }
    void addWebCells(int n)
    {
        // Names run "Cell 1" to "Cell n"; n is the count the clear question later shows, as "( 3)"
        // for 3.
        for (int i = 1; i <= n; ++i)
            gWebCells->Add(QStringLiteral("Cell %1").arg(i));
    }

    // closed is set only by a CloseWatch installed on the form.
    QStringList opened;
    bool closed = false;
};

// Marks a Close event on the watched object. It returns false so the event still reaches the
// window and the close goes ahead.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(bool& closed) : closed_(closed) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            closed_ = true;
        return false;
    }
    bool& closed_;
};

// The arrange step for cases that need nothing in place before the item is chosen.
const auto nothing = [](Menus&) {};

// Lets gtest print a failing case by its item name instead of its raw bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.item; }

// An item may appear more than once with different arrange steps, as MaintenaceMenuItem_1 does
// three times; the name generator below keeps such cases apart.
const MenuCase kCases[] = {
    {"FileMenuItem_1", [](Menus& t) { t.dialogs.pickFile(t.root.file(QStringLiteral("New.mdb"))); },
     [](Menus& t) {
         EXPECT_TRUE(QFile::exists(t.root.file(QStringLiteral("New.mdb"))));
         // The title must name the new Databook; the closing "]" shows the name ends the caption's
         // bracket.
         EXPECT_TRUE(t.form->windowTitle().contains(QStringLiteral("New.mdb]"))) << t.form->windowTitle().toStdString();
     }},
    {"FileMenuItem_2", [](Menus& t) { t.dialogs.pickFile(std::nullopt); },
     [](Menus& t) {
         // pickFile(std::nullopt) scripts a cancelled pick; exactly one file request must have
         // been made.
         ASSERT_EQ(t.dialogs.fileRequests().size(), 1);
         EXPECT_EQ(t.dialogs.fileRequests()[0].title, QStringLiteral("Open A Database"));
     }},
    {"FileMenuItem_4", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("open *.mdb")}); }},
    {"FileMenuItem_5", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("save *.mdb")}); }},
    {"FileMenuItem_6", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("open *.mdb")}); }},
    {"FileMenuItem_8",
     [](Menus& t) { t.form->installEventFilter(new CloseWatch(t.closed)); },
     [](Menus& t) { EXPECT_TRUE(t.closed); }},
    {"SetupMenuItem_1", nothing,
     [](Menus& t) {
         EXPECT_EQ(t.opened, QStringList{QStringLiteral("setup")});
         // The ticks follow the vendor the form left.
         EXPECT_TRUE(t.find<QAction>(QStringLiteral("SetupMenuItem_4"))->isChecked());
         EXPECT_FALSE(t.find<QAction>(QStringLiteral("SetupMenuItem_3"))->isChecked());
     }},
    {"FieldferryMenuItem_0", [](Menus& t) { t.tabs()->setCurrentIndex(2); },
     [](Menus& t) { EXPECT_EQ(t.tabs()->currentIndex(), 0); }},
    {"FieldferryMenuItem_3", nothing,
     [](Menus& t) {
         // The first choice shows a single message. The case then chooses the item again and
         // expects the count to stay at 1.
         ASSERT_EQ(t.dialogs.shown().size(), 1);
         EXPECT_TRUE(t.said().contains(QStringLiteral("no Internet Explorer"))) << t.said().toStdString();
         // Said once; the key does nothing after.
         t.choose("FieldferryMenuItem_3");
         EXPECT_EQ(t.dialogs.shown().size(), 1);
     }},
    {"MaintenaceMenuItem_1", nothing,
     [](Menus& t) { EXPECT_EQ(t.said(), QStringLiteral("No definitions are present")); }},
    {"MaintenaceMenuItem_1",
     [](Menus& t) {
         t.addWebCells(3);
         t.dialogs.answer(Answer::Yes);
     },
     [](Menus& t) {
         // The count in the question is the number of web cells added, 3 here, printed as "( 3)".
         EXPECT_EQ(t.said(), QStringLiteral("Clear the web page definitions ( 3)?  Are you sure?"));
         EXPECT_EQ(gWebCells->Count(), 0);
     }},
    {"MaintenaceMenuItem_1",
     [](Menus& t) {
         // Twelve cells and a Cancel answer: none are removed.
         t.addWebCells(12);
         t.dialogs.answer(Answer::Cancel);
     },
     [](Menus&) { EXPECT_EQ(gWebCells->Count(), 12); }},
    {"MaintenaceMenuItem_2",
     [](Menus& t) {
         // Two prompt cells and one prompt rule. The question counts only the cells, "( 2)", and
         // Yes empties the cells but leaves the rule.
         gPromptCells->Add(QStringLiteral("PRICE"));
         gPromptCells->Add(QStringLiteral("BEDS"));
         gPromptRules->Add(QStringLiteral("R1"));
         t.dialogs.answer(Answer::Yes);
     },
     [](Menus& t) {
         EXPECT_EQ(t.said(), QStringLiteral("Clear the prompt definitions( 2)?  Are you sure?"));
         EXPECT_EQ(gPromptCells->Count(), 0);
         EXPECT_EQ(gPromptRules->Count(), 1); // the prompt rules stay
     }},
    {"MaintenaceMenuItem_2",
     [](Menus& t) {
         gPromptCells->Add(QStringLiteral("PRICE"));
         // Answering No keeps the single prompt cell.
         t.dialogs.answer(Answer::No);
     },
     [](Menus&) { EXPECT_EQ(gPromptCells->Count(), 1); }},
    {"MaintenaceMenuItem_4", nothing,
     [](Menus& t) {
         EXPECT_EQ(t.opened, QStringList{QStringLiteral("prompt names: Select The Source Prompt and select OK")});
     }},
    {"MaintenaceMenuItem_5", nothing,
     [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("prompt editor")}); }},
    {"MaintenaceMenuItem_6", nothing,
     [](Menus& t) {
         // The layout picker is looked up as a child of the form. It must be shown modeless, with
         // an empty lstLayout list.
         auto* picker = t.form->findChild<QDialog*>(QStringLiteral("frmSelectLayout"));
         ASSERT_NE(picker, nullptr);
         EXPECT_TRUE(picker->isVisible());
         EXPECT_FALSE(picker->isModal());
         EXPECT_EQ(picker->findChild<QListWidget*>(QStringLiteral("lstLayout"))->count(), 0);
     }},
    {"MaintenaceMenuItem_9",
     [](Menus& t) { t.find<QComboBox>(QStringLiteral("cboURL"))->setCurrentText(QStringLiteral("http://www.listings.com/a?b=1")); },
     [](Menus& t) { EXPECT_EQ(t.labelText(QStringLiteral("lblUrl")), QStringLiteral("WWW.LISTINGS.COM")); }},
    {"TreeMenuItem_1", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("tree DETAIL")}); }},
    {"TreeMenuItem_2", nothing,
     [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("prompt editor, modal")}); }},
    {"TreeMenuItem_3", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("temp")}); }},
    {"HelpMenuItem_1", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("help MAIN")}); }},
    {"HelpMenuItem_4", nothing, [](Menus& t) { EXPECT_EQ(t.opened, QStringList{QStringLiteral("about")}); }},
    {"HelpMenuItemT_0", nothing,
     [](Menus& t) {
         // HelpMenuItemT_0 neither opens a recorded form nor shows any message.
         EXPECT_TRUE(t.opened.isEmpty());
         EXPECT_TRUE(t.dialogs.shown().isEmpty());
     }},
};

TEST_P(Menus, EachItemRunsItsCommand)
{
    const MenuCase& c = GetParam();
    c.arrange(*this);
    choose(c.item);
    c.check(*this);
    // Checked after every case: each answer a case scripted must have been used. A scripted Yes
    // with no question fails here.
    EXPECT_TRUE(dialogs.allAnswered());
}

INSTANTIATE_TEST_SUITE_P(Table, Menus, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                             // The index is appended so repeated items stay distinct, e.g.
                             // "MaintenaceMenuItem_1_9" and "MaintenaceMenuItem_1_10".
                             return std::string(info.param.item) + "_" + std::to_string(info.index);
                         });

using MenuCommands = Menus;

TEST_F(MenuCommands, TheToolbarsHelpImageListsTheMainWindowsOwnHelp)
{
    find<QToolButton>(QStringLiteral("imahelp"))->click();
    // The toolbar's help opens with the prefix "FRMMAIN", not the "MAIN" the Help menu item
    // passes.
    EXPECT_EQ(opened, QStringList{QStringLiteral("help FRMMAIN")});
}

// Every "-" of the menus is drawn as a separator line: Help > Tutorials
// shows its one line and offers nothing to click; no menu shows a "-"
// entry.
TEST_F(MenuCommands, ADashIsASeparatorLineNotAnEntry)
{
    auto* tutorials = find<QMenu>(QStringLiteral("HelpMenuItem_2"));
    ASSERT_NE(tutorials, nullptr);
    EXPECT_EQ(tutorials->title(), QStringLiteral("Tutorials"));
    ASSERT_EQ(tutorials->actions().size(), 1);
    EXPECT_TRUE(tutorials->actions().first()->isSeparator());
    EXPECT_TRUE(tutorials->actions().first()->text().isEmpty()) << "no \"-\" printed on the line";

    QStringList dashEntries;
    // Every menu under the menu bar is walked; the object name of any menu holding an action whose
    // trimmed text is "-" is collected for the failure message.
    for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) {
        for (QAction* item : menu->actions()) {
            if (item->text().trimmed() == u"-")
                dashEntries << menu->objectName();
        }
    }
    EXPECT_TRUE(dashEntries.isEmpty()) << dashEntries.join(QLatin1Char(' ')).toStdString();

    // Shown, the submenu gives the line no place to click: the mouse on it
    // finds no entry.
    form->show();
    // The submenu is popped up at the form's origin; the wait allows up to 5000 ms for it to show.
    tutorials->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(test::WaitFor([&] { return tutorials->isVisible(); }, 5000));
    const QRect line = tutorials->actionGeometry(tutorials->actions().first());
    EXPECT_GT(line.height(), 0) << "the line is drawn";
    // A separator is drawn thinner than one line of the menu's font; a "-" entry would take a full
    // text row.
    EXPECT_LT(line.height(), tutorials->fontMetrics().height()) << "a line, not a row of text";
    tutorials->hide();
}

// The target switch: the vendor's item ticked and stored, the Databook
// connected and its fields listed, the captions following; a vendor whose
// Databook is missing leaves the window without one and says so.
TEST_F(MenuCommands, ATargetSwitchRelistsTheDatabookFieldsAndTheCaptions)
{
    // The Databook is made first, so the switch to SetupMenuItem_3 finds a file to connect and no
    // message is shown.
    const QString databook = makeDatabook();

    choose("SetupMenuItem_3");

    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    EXPECT_TRUE(find<QAction>(QStringLiteral("SetupMenuItem_3"))->isChecked());
    EXPECT_FALSE(find<QAction>(QStringLiteral("SetupMenuItem_4"))->isChecked());
    EXPECT_EQ(gTargetVendor, kMakersDatabook);
    // The choice is stored under VENDOR/KMB as "1".
    EXPECT_EQ(IniRead(gSettingsIniPath, QStringLiteral("VENDOR"), QStringLiteral("KMB"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(form->state.lstDatFields.contains(QStringLiteral("CENTRALKEY"), Qt::CaseInsensitive));
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("Fieldferry To Databook (F4)"));
    EXPECT_TRUE(tabs()->isTabEnabled(2));
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("[Data Source: %1]").arg(databook)));
    // More than ten rows means the Databook's fields were listed in its grid.
    EXPECT_GT(form->msfDatabook().rowCount(), 10);

    choose("SetupMenuItem_4"); // ClickForms, which is not installed here

    EXPECT_TRUE(find<QAction>(QStringLiteral("SetupMenuItem_4"))->isChecked());
    EXPECT_FALSE(find<QAction>(QStringLiteral("SetupMenuItem_3"))->isChecked());
    EXPECT_EQ(gTargetVendor, kClickForms);
    EXPECT_EQ(tabs()->tabText(2), QStringLiteral("N/A Fieldferry To Comparables"));
    EXPECT_FALSE(tabs()->isTabEnabled(2));
    // With no Databook, the title keeps an empty data source bracket.
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("[Data Source: ]"))) << form->windowTitle().toStdString();
}

// Launch Qdzline hands the shown Databook to the sibling program: its
// settings learn the Databook, and the program gets "/F" and the path as
// two arguments; without a program folder the user is told so.
TEST_F(MenuCommands, LaunchQdzlineHandsTheDatabookToTheSiblingProgram)
{
    const QString databook = makeDatabook();
    choose("SetupMenuItem_3");
    const QString qdzIni = root.file(QStringLiteral("Appraise/qdz.ini"));
    const QString section = QStringLiteral("DIRECTORIES");
    // Collects, in requests, each launch asked for while it lives.
    test::RecordingLauncher launcher;

    choose("FieldferryMenuItem_6");

    // The folder is written with a trailing "/" and the file name on its own.
    EXPECT_EQ(IniRead(qdzIni, section, QStringLiteral("CURRDATADIR"), QString()), root.file(QStringLiteral("Books/")));
    EXPECT_EQ(IniRead(qdzIni, section, QStringLiteral("CURRDATABOOK"), QString()), QStringLiteral("Comps.mdb"));
    // With no program folder set, nothing is launched and the user is told.
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_TRUE(said().contains(QStringLiteral("Qdzline is not set up"))) << said().toStdString();

    const QString programDir = root.file(QStringLiteral("Qdz"));
    QDir().mkpath(programDir);
    QFile program(programDir + QStringLiteral("/QDZ.EXE"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    IniWrite(qdzIni, section, QStringLiteral("appdir"), programDir);
    // Cleared so the check after the second choice sees only messages from that choice.
    dialogs.clear();

    choose("FieldferryMenuItem_6");

    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_TRUE(launcher.requests[0].target.endsWith(QStringLiteral("QDZ.EXE"))) << launcher.requests[0].target.toStdString();
    // "/F" and the Databook path are passed as two separate arguments.
    EXPECT_EQ(launcher.requests[0].arguments, (QStringList{QStringLiteral("/F"), databook}));
}

// Runs without the window: both titles, one with an empty data source and one naming a file that
// does not exist, give no launch and must not create qdz.ini.
TEST(QdzlineLaunch, NothingIsWrittenWithoutADatabookInTheCaption)
{
    test::TempDriveRoot root;
    QDir().mkpath(root.file(QStringLiteral("Appraise")));
    for (const QString& title : {QStringLiteral("Fieldferry - Version 1  [Data Source: ]"),
                                 QStringLiteral("Fieldferry - Version 1  [Data Source: /no/such/Comps.mdb]")}) {
        EXPECT_FALSE(PrepareQdzlineLaunch(title, root.file(QStringLiteral("Appraise"))).has_value());
        EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("Appraise/qdz.ini"))));
    }
    // The spaces around the path inside the bracket are trimmed, but the space within "/a b" is
    // kept.
    EXPECT_EQ(DatabookPathFromTitle(QStringLiteral("F - V  [Data Source:  /a b/C.mdb ]")), QStringLiteral("/a b/C.mdb"));
}

} // namespace
