// Help menus built from the help folder: the three styles, the marker
// sweep, and the Help command's pop-up that runs the chosen entry.
#include "settings/frm_help.h"
#include "settings/help_menu.h"

#include "common/app_error.h"
#include "common/shell_launch.h"

#include "support/recording_launcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <vector>

using namespace ff;

namespace {

// A program folder whose help folder holds what an installation ships.
class HelpFolder {
public:
    // The help folder's name is a parameter so tests can check it is found whatever its case.
    // help_ keeps a trailing slash so a file name can be appended directly.
    explicit HelpFolder(const QString& helpName = QStringLiteral("help"))
    {
        QDir(dir_.path()).mkpath(helpName);
        help_ = dir_.filePath(helpName) + QLatin1Char('/');
    }
    QString appDir() const { return dir_.path() + QLatin1Char('/'); }
    QString help() const { return help_; }
    // Files are non-executable with a non-empty body by default; the returned full path is what an
    // item's Tag is compared with.
    QString add(const QString& name, bool executable = false, const QByteArray& body = "program")
    {
        QFile f(help_ + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return help_ + name;
    }
    // Lets marker tests see which files the build deleted.
    bool has(const QString& name) const { return QFile::exists(help_ + name); }

private:
    QTemporaryDir dir_;
    QString help_;
};

// The form name decides which programs the form style offers; the pattern filters the folder's
// files.
FileListBox MainFormList(const QString& pattern = QStringLiteral("*.*"))
{
    FileListBox list;
    list.formName = QStringLiteral("frmMain");
    list.Pattern = pattern;
    return list;
}

// Captions come in the order items() yields them, so comparing lists also checks the order.
QStringList Captions(const MenuItemArray& items)
{
    QStringList out;
    for (const auto& [index, item] : items.items())
        out << item.Caption;
    return out;
}

} // namespace

TEST(HelpMenuBuild, FormStyleOffersOnlyProgramsNamedForTheForm)
{
    HelpFolder folder;
    // Form style keeps only programs named for the form, followed by a hyphen. "Getting Started"
    // is the part after the hyphen, with ".exe" removed.
    folder.add(QStringLiteral("frmMain-Getting Started.exe"));
    folder.add(QStringLiteral("Main-Intro.exe"));    // prefix does not hold FRMMAIN
    folder.add(QStringLiteral("frmMain-Intro.txt")); // not a program
    folder.add(QStringLiteral("frmSetup-Colours.exe"));
    // An executable without ".exe" qualifies. Its caption only gets a capital first letter,
    // "Tour_guide", while all-files style turns the same kind of name into "Price Guide".
    folder.add(QStringLiteral("frmMain-tour_guide"), true); // a program without ".exe"
    FileListBox list = MainFormList();
    MenuItemArray items;
    BuildFileMenu(list, items, 1, 2, {}, folder.appDir());

    EXPECT_EQ(Captions(items), (QStringList{QStringLiteral("Getting Started"), QStringLiteral("Tour_guide")}));
    // Numbering starts at 1 here, the index passed to the build; Tag holds the file's full path.
    EXPECT_EQ(items.item(1).Tag, folder.help() + QStringLiteral("frmMain-Getting Started.exe"));
    // The build also leaves the help folder's path in gHelpFolder.
    EXPECT_EQ(gHelpFolder, folder.help());
}

TEST(HelpMenuBuild, AllFilesStyleCaptionsEachProgramByItsName)
{
    HelpFolder folder(QStringLiteral("HELP")); // found whatever its case
    folder.add(QStringLiteral("QUICK_TOUR.exe"));
    folder.add(QStringLiteral("readme.txt"));
    folder.add(QStringLiteral("price_guide"), true);
    FileListBox list = MainFormList();
    MenuItemArray items;
    BuildMenuFromAllFiles(list, items, 1, folder.appDir());

    // Captions change underscores to blanks, capitalise each word and drop ".exe". readme.txt is
    // left out, and "Price Guide" comes first.
    EXPECT_EQ(Captions(items), (QStringList{QStringLiteral("Price Guide"), QStringLiteral("Quick Tour")}));
    EXPECT_EQ(items.item(2).Tag, folder.help() + QStringLiteral("QUICK_TOUR.exe"));
}

TEST(HelpMenuBuild, MarkerRemovesItsProgramBeforeTheBuild)
{
    HelpFolder folder;
    folder.add(QStringLiteral("TOUR.exe"));
    // A ".del" marker named like a program, in any case and with or without the program's suffix,
    // removes the program and itself before the folder is read; INTRO has no marker and stays.
    folder.add(QStringLiteral("TOUR.DEL"), false, "");
    folder.add(QStringLiteral("old_guide"), true);
    folder.add(QStringLiteral("OLD_GUIDE.del"), false, "");
    folder.add(QStringLiteral("INTRO.exe"));
    FileListBox list = MainFormList();
    MenuItemArray items;
    BuildMenuFromAllFiles(list, items, 1, folder.appDir());

    EXPECT_FALSE(folder.has(QStringLiteral("TOUR.exe")));
    EXPECT_FALSE(folder.has(QStringLiteral("TOUR.DEL")));
    EXPECT_FALSE(folder.has(QStringLiteral("old_guide")));
    EXPECT_FALSE(folder.has(QStringLiteral("OLD_GUIDE.del")));
    EXPECT_EQ(Captions(items), QStringList{QStringLiteral("Intro")});
}

TEST(HelpMenuBuild, ManifestSectionEndsAtTheFirstEmptyLine)
{
    HelpFolder folder;
    folder.add(QStringLiteral("Getting_Started.exe"));
    folder.add(QStringLiteral("Quick_Tour.exe"));
    // Only the bracketed header at the line's start opens the section, so the line before it and
    // the blank-padded header are skipped. "-" is kept as a separator caption, and "Missing" is
    // dropped because no such file exists. The empty line ends the section, so entry 4 and the
    // later section are never read.
    folder.add(QStringLiteral("menus.txt"), false,
               "; the help menus of each form\n"
               "1=Quick_Tour.exe\n"
               " [FRMMAIN]\n"           // blanks around the header: not the header
               "[frmMain]\n"
               "1=Getting_Started.exe\n"
               "2=-\n"
               "3=Missing\n"
               "\n"
               "4=Quick_Tour.exe\n"
               "[FRMMAIN]\n"
               "1=Quick_Tour.exe\n");
    FileListBox list = MainFormList(QStringLiteral("*.exe"));
    MenuItemArray items;
    BuildFileMenu(list, items, 1, 3, QStringLiteral("menus.txt"), folder.appDir());

    EXPECT_EQ(Captions(items), (QStringList{QStringLiteral("Getting Started"), QStringLiteral("-")}));
    EXPECT_EQ(items.item(1).Tag, folder.help() + QStringLiteral("Getting_Started.exe"));
}

TEST(HelpMenuBuild, EmptyFolderOrMissingManifestLeavesTheArrayAndABuildTwiceRaises)
{
    HelpFolder folder;
    MenuItemArray items;
    // Index 0 is filled first to show that a build which finds nothing leaves existing items
    // alone.
    items.create(0).Caption = QStringLiteral("Help");
    FileListBox list = MainFormList();
    // Style 7 is also tried; like the others, it adds nothing with an empty folder.
    for (int style : {1, 2, 3, 7}) {
        BuildFileMenu(list, items, 1, style, QStringLiteral("menus.txt"), folder.appDir());
        EXPECT_EQ(Captions(items), QStringList{QStringLiteral("Help")}) << style;
    }

    folder.add(QStringLiteral("INTRO.exe"));
    BuildMenuFromAllFiles(list, items, 1, folder.appDir());
    // The second build on an array that already holds index 1 must throw AppError carrying this
    // number.
    try {
        BuildMenuFromAllFiles(list, items, 1, folder.appDir());
        FAIL() << "a second build on the same array must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 360);
    }
}

TEST(HelpPopup, ItemsShowTheMainEntriesAndAClickRunsItsEntry)
{
    HelpFolder folder(QStringLiteral("HELP"));
    const QString guide = folder.add(QStringLiteral("MAIN-Getting Started.exe"), true);
    const QString manual = folder.add(QStringLiteral("MAINMANUAL.pdf"));
    folder.add(QStringLiteral("other.exe"), true);
    test::RecordingLauncher launcher;

    QPointer<frmhelp> form = new frmhelp;
    // Entries are files whose names start with "MAIN". "MAIN-Getting Started.exe" is captioned by
    // the part after the hyphen, and "MAINMANUAL.pdf" by its name without suffix. other.exe does
    // not match, so item 3 is hidden and disabled.
    form->setHelpMenu(folder.appDir(), QStringLiteral("MAIN"), QStringLiteral("*"));
    EXPECT_EQ(form->HelpMenuItem(1)->text(), QStringLiteral("Getting Started"));
    EXPECT_EQ(form->HelpMenuItem(2)->text(), QStringLiteral("MAINMANUAL"));
    EXPECT_TRUE(form->HelpMenuItem(2)->isVisible());
    EXPECT_FALSE(form->HelpMenuItem(3)->isVisible());
    EXPECT_FALSE(form->HelpMenuItem(3)->isEnabled());

    // The non-executable pdf is still listed and is opened as a document, shown normally, after
    // which the form deletes itself.
    form->HelpMenuItem(2)->trigger();
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].target, manual);
    EXPECT_EQ(launcher.requests[0].kind, ShellRequest::Kind::Document);
    EXPECT_EQ(launcher.requests[0].showMode, kShowNormal) << "help opens normally, not hidden";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the pop-up form unloads after a click";

    form = new frmhelp;
    form->setHelpMenu(folder.appDir(), QStringLiteral("MAIN"), QStringLiteral("*"));
    // The program is removed after the menu is built. Clicking its item then launches nothing, yet
    // the form still unloads.
    QFile::remove(guide);
    form->HelpMenuItem_Click(1);
    EXPECT_EQ(launcher.requests.size(), 1u) << "a vanished program starts nothing";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(HelpPopup, WithoutHelpProgramsTheFirstItemSaysSo)
{
    HelpFolder folder(QStringLiteral("HELP"));
    test::RecordingLauncher launcher;
    frmhelp* form = new frmhelp;
    form->setHelpMenu(folder.appDir(), QStringLiteral("MAIN"), QStringLiteral("*"));
    EXPECT_EQ(form->HelpMenuItem(1)->text(),
              QStringLiteral("Help topic(s) not available - Press F1 in Main Screen for documentation."));
    EXPECT_TRUE(form->HelpMenuItem(1)->isVisible());
    // The notice item runs nothing. The posted deletion below is run so the form does not outlive
    // the test.
    form->HelpMenuItem(1)->trigger();
    EXPECT_TRUE(launcher.requests.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
