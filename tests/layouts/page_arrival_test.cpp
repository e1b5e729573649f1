#include "layouts/page_arrival.h"

#include "layouts/import_globals.h"
#include "layouts/page_road_globals.h"
#include "layouts/page_road_host.h"
#include "layouts/record_page_files.h"
#include "fake_road_host.h"
#include "recording_page_view.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include "common/app_error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ff;
using ff::test::ReadAll;
using ff::test::WriteFile;

namespace {

class PageArrivalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetImportGlobals();
        ResetPageRoadGlobals();
        host.user = userDir.path();
        viewSource = userDir.filePath(QStringLiteral("ViewSource.Htm"));
        layout = userDir.filePath(QStringLiteral("listings.mdb"));
        WriteFile(layout, "layout");
        arrival.enableTimer = [this](bool on) { timer << on; };
    }
    void TearDown() override
    {
        ResetImportGlobals();
        ResetPageRoadGlobals();
    }
    void handOver(const QString& url)
    {
        host.ini[QStringLiteral("ViewSource")] = viewSource;
        host.ini[QStringLiteral("Original Url")] = url;
    }

    QTemporaryDir userDir;
    QString viewSource, layout;
    test::FakeRoadHost host;
    PageArrival arrival{host};
    QList<bool> timer;
    test::ScriptedDialogs dialogs;
};

TEST_F(PageArrivalTest, AHandOverIsTakenOnceAndItsPageMinedWithTheSiteLayout)
{
    WriteFile(viewSource, "<html>listing</html>");
    handOver(QStringLiteral("http://www.listings.com/homes/12.htm"));
    host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);

    arrival.timFieldferry_Timer();

    EXPECT_EQ(gCurrentLayoutFile, layout);
    EXPECT_EQ(host.layoutLabel, layout);
    // The page is shown from the copy taken with the keys.
    const QString taken = TakenPagePath(userDir.path());
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(taken)});
    EXPECT_EQ(ReadAll(taken), "<html>listing</html>");
    EXPECT_EQ(host.urlLabel, QStringLiteral("HTTP://WWW.LISTINGS.COM/HOMES/12.HTM"));
    EXPECT_TRUE(host.ini.value(QStringLiteral("ViewSource")).isEmpty());
    EXPECT_EQ(timer, (QList<bool>{false, true}));

    // The browser completes the page: the layout is loaded and the page mined.
    host.browser = QUrl::fromLocalFile(taken).toString();
    arrival.web_DocumentComplete();
    EXPECT_EQ(host.log, (QStringList{"lookup WWW.LISTINGS.COM", "navigate " + taken,
                                     "lookup WWW.LISTINGS.COM", "load " + layout,
                                     "mine " + host.browser}));

    // The next tick finds nothing waiting.
    host.log.clear();
    arrival.timFieldferry_Timer();
    EXPECT_TRUE(host.log.isEmpty());
}

// A handed-over page is shown from a local copy, but its address is the one
// the page catcher recorded: the address box shows it and Save
// Association(s) links that site, also from a record page split from it; a
// page browsed to afterwards has its own address again.
TEST_F(PageArrivalTest, AHandedOverPageKeepsItsRecordedAddressForTheCommands)
{
    WriteFile(viewSource, "<html>listing</html>");
    const QString address = QStringLiteral("https://www.listings.com/homes/12.htm");
    host.address = QStringLiteral("https://www.listings.com/homes/11.htm"); // the page shown before
    handOver(address);
    arrival.timFieldferry_Timer();
    // The box names the page while it loads, before the browser tells it
    // has completed.
    EXPECT_EQ(host.address, address);
    host.browser = QUrl::fromLocalFile(TakenPagePath(userDir.path())).toString();
    arrival.web_DocumentComplete();

    EXPECT_EQ(host.address, address);
    EXPECT_EQ(arrival.PageAddress(), address);
    gCurrentLayoutFile = layout;
    host.log.clear();
    arrival.SaveAssociations();
    EXPECT_EQ(host.log, QStringList{"link WWW.LISTINGS.COM " + layout});

    host.browser = QUrl::fromLocalFile(QDir(userDir.path()).filePath(QStringLiteral("PAGE2.htm"))).toString();
    arrival.web_DocumentComplete();
    EXPECT_EQ(arrival.PageAddress(), address);

    host.browser = QStringLiteral("http://homes.example.net/1");
    arrival.web_DocumentComplete();
    EXPECT_EQ(arrival.PageAddress(), host.browser);
}

// The prompts in memory belong to the site they were loaded for or taught
// on: another listing of that site keeps them, a site with a layout brings
// its own, and a site without one starts with none, so that nothing taught
// on one site is saved as the next one's layout.
TEST_F(PageArrivalTest, APageOfAnotherSiteWithoutALayoutDropsThePromptsOnlyWhenTheyAreSafeOrLetGo)
{
    const auto arrive = [&](const char* url) {
        WriteFile(viewSource, "<html>listing</html>");
        handOver(QString::fromLatin1(url));
        arrival.timFieldferry_Timer();
        host.browser = QUrl::fromLocalFile(TakenPagePath(userDir.path())).toString();
        host.log.clear();
        arrival.web_DocumentComplete();
    };
    host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);
    arrive("http://www.listings.com/homes/12.htm");
    ASSERT_EQ(host.prompts, 3);
    arrive("http://www.case.example/annunci/7"); // no layout
    EXPECT_TRUE(host.log.contains(QStringLiteral("clear prompts"))) << host.log.join(u'|').toStdString();
    EXPECT_EQ(host.prompts, 0);

    host.prompts = 2; // taught on that site, not saved yet
    arrive("http://www.case.example/annunci/8");
    EXPECT_FALSE(host.log.contains(QStringLiteral("clear prompts")));
    EXPECT_EQ(host.prompts, 2);

    // Prompts taught on a site without a layout and saved nowhere are the
    // user's work: they go only when the user lets them.
    arrive("http://www.maisons.example/vente/3");
    EXPECT_TRUE(host.log.contains(QStringLiteral("ask clear prompts")));
    EXPECT_EQ(host.prompts, 2);
    host.clearAnswer = true;
    arrive("http://www.case.example/annunci/9");
    EXPECT_TRUE(host.log.contains(QStringLiteral("clear prompts")));
    EXPECT_EQ(host.prompts, 0);

    arrive("http://www.listings.com/homes/13.htm");
    EXPECT_TRUE(host.log.contains("load " + layout));
    EXPECT_EQ(host.prompts, 3);
}

TEST_F(PageArrivalTest, APageHandedOverWhileTheLastIsTakenWaitsForTheNextTick)
{
    WriteFile(viewSource, "<html>first</html>");
    handOver(QStringLiteral("http://www.listings.com/homes/1.htm"));
    host.ini[QStringLiteral("Original Source")] = QStringLiteral("/saved/first.htm");
    host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);
    host.links.insert(QStringLiteral("HOMES.EXAMPLE.NET"), layout);
    // The page catcher hands the next page over while the first is taken
    // (the user picks the first one's layout).
    host.onLookup = [&] {
        host.onLookup = nullptr;
        WriteFile(viewSource, "<html>second</html>");
        host.ini[QStringLiteral("Original Source")] = QStringLiteral("/saved/second.htm");
        host.ini[QStringLiteral("Original Url")] = QStringLiteral("https://homes.example.net/2");
        host.ini[QStringLiteral("ViewSource")] = viewSource;
    };
    const QString taken = TakenPagePath(userDir.path());

    arrival.timFieldferry_Timer();
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(taken)});
    EXPECT_EQ(ReadAll(taken), "<html>first</html>");
    EXPECT_EQ(host.ini.value(QStringLiteral("ViewSource")), viewSource) << "the second page stays waiting";

    // Ticks before the first page has completed leave the second waiting:
    // taking it now would replace the first page unmined.
    host.log.clear();
    arrival.timFieldferry_Timer();
    arrival.timFieldferry_Timer();
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join('|').toStdString();
    EXPECT_EQ(ReadAll(taken), "<html>first</html>");
    EXPECT_EQ(host.ini.value(QStringLiteral("ViewSource")), viewSource);

    // The first page completes with its own address, not the waiting one's.
    host.browser = QUrl::fromLocalFile(taken).toString();
    arrival.web_DocumentComplete();
    EXPECT_EQ(host.log.mid(0, 2), (QStringList{"lookup WWW.LISTINGS.COM", "load " + layout}));

    host.log.clear();
    arrival.timFieldferry_Timer();
    EXPECT_EQ(host.log, (QStringList{"lookup HOMES.EXAMPLE.NET", "navigate " + taken}));
    EXPECT_EQ(ReadAll(taken), "<html>second</html>");
    EXPECT_TRUE(host.ini.value(QStringLiteral("ViewSource")).isEmpty());
}

// The own files a page saved "complete" brought to the hand-over go beside
// the taken page, in place of the last page's, and a page without them
// keeps none of the last page's beside it. Something else standing where
// they go is named once, and the hand-over waits until it is moved away.
TEST_F(PageArrivalTest, AHandOversOwnFilesGoBesideTheTakenPage)
{
    const QString handed = userDir.filePath(QStringLiteral("ViewSource_files"));
    const QString taken = TakenPagePath(userDir.path());
    const QString takenParts = userDir.filePath(QStringLiteral("Taken/ViewSource_files"));
    host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);
    const auto handOverAndComplete = [&](const QByteArray& page, const QByteArray& sheet) {
        WriteFile(viewSource, page);
        if (!sheet.isEmpty()) {
            QDir().mkpath(handed + QStringLiteral("/fonts"));
            WriteFile(handed + QStringLiteral("/site.css"), sheet);
            WriteFile(handed + QStringLiteral("/fonts/display.ttf"), "font");
        }
        handOver(QStringLiteral("http://www.listings.com/homes/12.htm"));
        arrival.timFieldferry_Timer();
        host.browser = QUrl::fromLocalFile(taken).toString();
        arrival.web_DocumentComplete();
    };

    handOverAndComplete("<link rel=stylesheet href=\"ViewSource_files/site.css\">", ".first {}");
    EXPECT_EQ(ReadAll(takenParts + QStringLiteral("/site.css")), ".first {}");
    EXPECT_EQ(ReadAll(takenParts + QStringLiteral("/fonts/display.ttf")), "font");
    EXPECT_FALSE(QFileInfo::exists(handed)) << "moved, not copied";

    handOverAndComplete("<link rel=stylesheet href=\"ViewSource_files/site.css\">", ".second {}");
    EXPECT_EQ(ReadAll(takenParts + QStringLiteral("/site.css")), ".second {}");
    EXPECT_EQ(QDir(userDir.filePath(QStringLiteral("Taken"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"ViewSource.Htm", "ViewSource_files"}));
    // The last page's files wait aside for the next hand-over to remove
    // them: unlinking them could hold the window.
    const QStringList aside = QDir(userDir.path()).entryList({QStringLiteral("ViewSource_files.gone-t*")}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadAll(userDir.filePath(aside.front() + QStringLiteral("/site.css"))), ".first {}");

    handOverAndComplete("<p>saved as HTML only</p>", {});
    EXPECT_EQ(ReadAll(taken), "<p>saved as HTML only</p>");
    EXPECT_FALSE(QFileInfo::exists(takenParts));
    EXPECT_EQ(host.navigations.size(), 3);

    ASSERT_EQ(::mkfifo(QFile::encodeName(takenParts).constData(), 0600), 0);
    WriteFile(viewSource, "<p>the next listing</p>");
    handOver(QStringLiteral("http://www.listings.com/homes/13.htm"));
    arrival.timFieldferry_Timer();
    arrival.timFieldferry_Timer();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages().front().contains(takenParts + QStringLiteral(" is a FIFO")))
        << dialogs.messages().front().toStdString();
    EXPECT_EQ(host.navigations.size(), 3);
    EXPECT_EQ(ReadAll(taken), "<p>saved as HTML only</p>");

    ASSERT_TRUE(QFile::remove(takenParts));
    arrival.timFieldferry_Timer();
    EXPECT_EQ(host.navigations.size(), 4);
    EXPECT_EQ(ReadAll(taken), "<p>the next listing</p>");
}

// A page the browser never completes holds the next hand-over back for half
// a minute of ticks, not for the rest of the run.
TEST_F(PageArrivalTest, APageThatNeverCompletesHoldsTheNextHandOverBackForTenTicks)
{
    WriteFile(viewSource, "<html>first</html>");
    handOver(QStringLiteral("http://www.listings.com/homes/1.htm"));
    host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);
    arrival.timFieldferry_Timer();
    const QString taken = TakenPagePath(userDir.path());
    ASSERT_EQ(host.navigations.size(), 1);

    WriteFile(viewSource, "<html>second</html>");
    handOver(QStringLiteral("http://www.listings.com/homes/2.htm"));
    for (int tick = 1; tick <= 10; ++tick)
        arrival.timFieldferry_Timer();
    EXPECT_EQ(host.navigations.size(), 1);
    EXPECT_EQ(ReadAll(taken), "<html>first</html>");

    arrival.timFieldferry_Timer();
    EXPECT_EQ(host.navigations.size(), 2);
    EXPECT_EQ(ReadAll(taken), "<html>second</html>");
    EXPECT_TRUE(host.ini.value(QStringLiteral("ViewSource")).isEmpty());
}

TEST_F(PageArrivalTest, AnIncompleteHandOverIsLeftWaiting)
{
    const struct {
        const char* name;
        bool file;
        const char* url;
    } cases[] = {
        {"no file", false, "http://www.listings.com/"},
        {"blank address", true, "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(viewSource);
        if (c.file)
            WriteFile(viewSource, ""); // an empty page still counts
        handOver(QString::fromUtf8(c.url));
        arrival.timFieldferry_Timer();
        EXPECT_EQ(host.ini.value(QStringLiteral("ViewSource")), viewSource);
        EXPECT_TRUE(host.navigations.isEmpty());
    }
}

TEST_F(PageArrivalTest, AHandOverWithoutASiteIsConsumedAndDropsTheLayout)
{
    WriteFile(viewSource, "<html></html>");
    handOver(QStringLiteral("C:\\Data\\Page.htm"));
    gCurrentLayoutFile = layout;

    arrival.timFieldferry_Timer();

    EXPECT_TRUE(host.ini.value(QStringLiteral("ViewSource")).isEmpty());
    EXPECT_TRUE(host.navigations.isEmpty());
    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
    EXPECT_EQ(host.urlLabel, QStringLiteral("C:\\DATA\\PAGE.HTM"));
}

TEST_F(PageArrivalTest, APageOfThreeRecordsBecomesThreeRecordPagesMinedOneByOne)
{
    WriteFile(viewSource, "<p>Price 100</p><hr class=rec><p>Price 200</p><HR CLASS=REC><p>Price 300</p>");
    handOver(QStringLiteral("https://mls.example.org/list"));
    host.links.insert(QStringLiteral("MLS.EXAMPLE.ORG"), layout);
    host.breaks.insert(QStringLiteral("MLS.EXAMPLE.ORG"), QStringLiteral("<HR CLASS=REC>"));
    gCurrentLayoutFile = layout;
    host.browser = QUrl::fromLocalFile(viewSource).toString();

    arrival.web_DocumentComplete();

    EXPECT_EQ(host.count, QStringLiteral("3"));
    EXPECT_EQ(host.number, QStringLiteral("1"));
    EXPECT_TRUE(host.counterShown);
    EXPECT_EQ(host.pageBreakLabel, QStringLiteral("<HR CLASS=REC>"));
    EXPECT_EQ(ReadAll(RecordPagePath(userDir.path(), 2)), "<p>Price 200</p>\r\n");
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(RecordPagePath(userDir.path(), 1))});
    EXPECT_FALSE(host.log.join('\n').contains("mine")); // the first record page is mined on arrival

    // Record 2 arrives as a file page: it is not split again, and it is mined.
    host.log.clear();
    host.browser = QUrl::fromLocalFile(RecordPagePath(userDir.path(), 2)).toString();
    arrival.web_DocumentComplete();
    EXPECT_EQ(host.log, QStringList{"mine " + host.browser});
    EXPECT_EQ(host.count, QStringLiteral("3"));
}

TEST_F(PageArrivalTest, StepsArrivingDuringAStepRunAfterIt)
{
    WriteFile(viewSource, "<html></html>");
    gCurrentLayoutFile = layout;
    host.browser = QStringLiteral("http://www.listings.com/");
    int nested = 0;
    host.onMine = [&] {
        // Events that the mining lets run: a page completes, the timer fires.
        if (nested++ == 0) {
            arrival.web_DocumentComplete();
            arrival.timFieldferry_Timer();
            host.log << "mining ends";
            EXPECT_TRUE(arrival.busy());
        }
    };

    arrival.ReCaptureWithLayout();

    EXPECT_FALSE(arrival.busy());
    EXPECT_EQ(host.log, (QStringList{"load " + layout, "mine http://www.listings.com/", "mining ends",
                                     "mine http://www.listings.com/"}));
    EXPECT_EQ(timer, (QList<bool>{false, true}));
}

TEST_F(PageArrivalTest, TheTimerRunsAgainAfterAnAbort)
{
    host.failHandover = true;
    dialogs.answer(Answer::Abort);

    arrival.timFieldferry_Timer();

    EXPECT_EQ(timer, (QList<bool>{false, true}));
    EXPECT_TRUE(dialogs.allAnswered());
}

// A page too large or too deeply nested for the browser to give leaves the
// mining without a document (error 91): the road ends quietly instead of a
// box at every tick. A file that is no layout gives its message once, and
// again only once it has changed.
TEST_F(PageArrivalTest, NoPageToMineEndsQuietlyAndABadLayoutSpeaksOnce)
{
    gCurrentLayoutFile = layout;
    host.cells = 0;
    host.notALayout = true;
    host.onMine = [this] {
        host.cells = 0; // the browser gave no page: no cells
        throw AppError(err::ObjectNotSet, QStringLiteral("Object variable not set"));
    };

    for (int tick = 0; tick < 3; ++tick)
        arrival.timFieldferry_Timer();
    host.browser = QStringLiteral("http://www.listings.com/");
    arrival.web_DocumentComplete();

    EXPECT_EQ(dialogs.messages(), QStringList{"The file " + layout + " is not a layout file."});
    EXPECT_EQ(host.log.count("load " + layout), 1);
    EXPECT_EQ(host.log.count("mine "), 3); // each tick tried the page again
    EXPECT_EQ(host.log.count("mine http://www.listings.com/"), 1);
    EXPECT_EQ(timer.count(true), 3); // every tick turned the timer on again

    WriteFile(layout, "a changed layout file");
    arrival.timFieldferry_Timer();
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(host.log.count("load " + layout), 2);

    // Other errors are still reported.
    host.notALayout = false;
    host.onMine = [this] {
        host.cells = 0;
        throw AppError(5, QStringLiteral("Invalid procedure call"));
    };
    dialogs.clear();
    arrival.timFieldferry_Timer();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String("Invalid procedure call")));
}

TEST_F(PageArrivalTest, ActivationShowsAWaitingPageWithoutTakingIt)
{
    handOver(QStringLiteral("http://www.listings.com/"));
    arrival.Form_Activate(); // no file yet
    EXPECT_TRUE(host.navigations.isEmpty());

    WriteFile(viewSource, "");
    arrival.Form_Activate();
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(viewSource)});
    EXPECT_EQ(host.ini.value(QStringLiteral("ViewSource")), viewSource);
    EXPECT_FALSE(host.log.join('\n').contains("lookup"));
}

TEST_F(PageArrivalTest, SaveAssociationsLinksTheAddressBoxSiteToTheLayout)
{
    host.address = QStringLiteral("http://www.listings.com/homes");
    gCurrentLayoutFile = layout;
    arrival.SaveAssociations();
    // A layout that is gone: the layout label's text is linked instead.
    gCurrentLayoutFile = userDir.filePath(QStringLiteral("gone.mdb"));
    host.layoutLabel = QStringLiteral("/layouts/Shown.mdb was not found.");
    arrival.SaveAssociations();
    // No site: only the site label changes.
    host.address = QStringLiteral("C:\\Data\\Page.htm");
    arrival.SaveAssociations();
    EXPECT_EQ(host.log, (QStringList{"link WWW.LISTINGS.COM " + layout,
                                     "link WWW.LISTINGS.COM /layouts/Shown.mdb"}));
    EXPECT_EQ(host.urlLabel, QString());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();

    // No page shown at all: nothing is linked, and the user hears why.
    host.address.clear();
    host.log.clear();
    arrival.SaveAssociations();
    EXPECT_TRUE(host.log.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith(QLatin1String("No page is shown")));
}

TEST_F(PageArrivalTest, BlankPagesAreRefusedOnceAPageIsShown)
{
    EXPECT_FALSE(arrival.web_BeforeNavigate2(QStringLiteral("about:blank")));
    host.browser = QStringLiteral("http://www.listings.com/");
    EXPECT_TRUE(arrival.web_BeforeNavigate2(QStringLiteral(" about:blank")));
    EXPECT_FALSE(arrival.web_BeforeNavigate2(QStringLiteral("http://www.listings.com/2")));
}

// The hand-over's copy goes only into a Taken folder of the program's own:
// a Taken or a user folder that is a link to a folder elsewhere is named,
// and nothing is written there nor shown from there.
TEST_F(PageArrivalTest, AHandOverIsNotCopiedThroughAFolderThatLinksElsewhere)
{
    for (const char* linked : {"Fieldferry/User/Taken", "Fieldferry/User"}) {
        SCOPED_TRACE(linked);
        test::TempDriveRoot root;
        QTemporaryDir elsewhere;
        const QString user = root.file(QStringLiteral("Fieldferry/User"));
        const QString link = root.file(QString::fromLatin1(linked));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
        ASSERT_TRUE(QFile::link(elsewhere.path(), link));
        host.user = user;
        viewSource = user + QStringLiteral("/ViewSource.Htm");
        WriteFile(viewSource, "<html>listing</html>");
        const QStringList before = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        handOver(QStringLiteral("http://www.listings.com/homes/12.htm"));
        host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);
        dialogs.clear();
        host.navigations.clear();

        arrival.timFieldferry_Timer();

        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().front().contains(link + QStringLiteral(" is a symbolic link")))
            << dialogs.messages().front().toStdString();
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(host.navigations.isEmpty());
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is left as it was";
    }
}

// The drive root may be reached through a link while the settings name the
// user folder by the drive root's real path, or the other way round. A
// Taken folder that links elsewhere is named however the two spell the
// drive root, and nothing is written through it; a real Taken folder then
// takes the hand-over either way.
TEST_F(PageArrivalTest, ALinkedTakenIsNamedHoweverTheDriveRootIsSpelled)
{
    const struct {
        const char* how;
        bool rootThroughLink; // else the user folder is named through the link
    } cases[] = {
        {"the drive root through a link, the user folder by its real path", true},
        {"the drive root by its real path, the user folder through a link", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        test::TempDriveRoot root;
        QTemporaryDir place;
        QTemporaryDir elsewhere;
        const QString link = place.filePath(QStringLiteral("drive"));
        ASSERT_TRUE(QFile::link(root.path(), link));
        if (c.rootThroughLink)
            qputenv("FFERRY_ROOT", QFile::encodeName(link));
        const QString user = (c.rootThroughLink ? root.path() : link) + QStringLiteral("/Fieldferry/User");
        ASSERT_TRUE(QDir().mkpath(user));
        const QString taken = user + QStringLiteral("/Taken");
        ASSERT_TRUE(QFile::link(elsewhere.path(), taken));
        host.user = user;
        viewSource = user + QStringLiteral("/ViewSource.Htm");
        WriteFile(viewSource, "<html>listing</html>");
        handOver(QStringLiteral("http://www.listings.com/homes/12.htm"));
        host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);
        dialogs.clear();
        host.navigations.clear();
        PageArrival road{host};

        road.timFieldferry_Timer();

        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().front().contains(taken + QStringLiteral(" is a symbolic link")))
            << dialogs.messages().front().toStdString();
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing is written through the link";
        EXPECT_TRUE(host.navigations.isEmpty());
        EXPECT_TRUE(QFileInfo(taken).isSymLink()) << "the link is left as it was";

        ASSERT_TRUE(QFile::remove(taken));
        road.timFieldferry_Timer();
        EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(TakenPagePath(user))});
        EXPECT_EQ(ReadAll(root.file(QStringLiteral("Fieldferry/User/Taken/ViewSource.Htm"))), "<html>listing</html>");
        EXPECT_EQ(dialogs.messages().size(), 1);
    }
}

// Something standing where the Taken folder belongs is named for what it
// is, once while it stays, not again at every tick; another thing in its
// place is named again, and once it is moved away the next tick takes the
// hand-over.
TEST_F(PageArrivalTest, WhatStandsWhereTakenBelongsIsSaidOnceForWhatItIs)
{
    test::TempDriveRoot root;
    const QString user = root.file(QStringLiteral("Fieldferry/User"));
    const QString taken = user + QStringLiteral("/Taken");
    ASSERT_TRUE(QDir().mkpath(user));
    host.user = user;
    viewSource = user + QStringLiteral("/ViewSource.Htm");
    WriteFile(viewSource, "<html>listing</html>");
    WriteFile(taken, "notes of the user's own\n");
    handOver(QStringLiteral("http://www.listings.com/homes/12.htm"));
    host.links.insert(QStringLiteral("WWW.LISTINGS.COM"), layout);

    for (int tick = 0; tick < 3; ++tick)
        arrival.timFieldferry_Timer();

    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages().front().contains(taken + QStringLiteral(" is a file that Fieldferry did not make")))
        << dialogs.messages().front().toStdString();
    EXPECT_TRUE(host.navigations.isEmpty());
    EXPECT_EQ(ReadAll(taken), "notes of the user's own\n");

    ASSERT_TRUE(QFile::remove(taken));
    ASSERT_EQ(::mkfifo(QFile::encodeName(taken).constData(), 0600), 0);
    arrival.timFieldferry_Timer();
    arrival.timFieldferry_Timer();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages().back().contains(taken + QStringLiteral(" is a FIFO")))
        << dialogs.messages().back().toStdString();

    ASSERT_TRUE(QFile::remove(taken));
    arrival.timFieldferry_Timer();
    EXPECT_EQ(host.navigations, QList<QUrl>{QUrl::fromLocalFile(TakenPagePath(user))});
    EXPECT_EQ(dialogs.messages().size(), 2);
}

} // namespace
