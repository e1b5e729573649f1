// The page road end to end in the offscreen browser: the page catcher's
// hand-over is picked up, split into record pages, and each record page is
// mined when it has loaded. The first suite replaces the started window's
// services with recorders; the second keeps them as the user has them
// (settings file, folders, link database, layout file, mining).
#include "main_window/frm_main.h"
#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "cells/web_cell_neighbours.h"
#include "cells/web_cells.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "databook/db_connection.h"
#include "layouts/import_globals.h"
#include "layouts/layout_save.h"
#include "layouts/site_key.h"
#include "main_window/fferry_startup.h"
#include "main_window/preference_globals.h"
#include "mining/direction_codes.h"
#include "mining/page_clicks.h"
#include "mining/page_walk.h"
#include "mining/target_binding.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_picker.h"
#include "layouts/page_road_globals.h"
#include "platform/browser/current_page.h"
#include "platform/page_network/capture_moment.h"
#include "support/mounted_folder.h"
#include "support/scripted_dialogs.h"
#include "support/shown_text.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QFileDialog>
#include <QFrame>
#include <QMessageBox>
#include <QProcess>
#include <QLabel>
#include <QToolButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace ff;
using ff::test::WaitFor;

namespace {

// Links a site to one layout file with its page-break text, as the settings
// form would (the link table itself has no setter for the page break).
void LinkSite(const QString& linkDb, const QString& site, const QString& layoutFile, const QString& pageBreak)
{
    {
        LayoutLinkTable table(linkDb);
        table.add(site, layoutFile + QStringLiteral("\r\n"));
    }
    auto edit = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
    edit.setDatabaseName(linkDb);
    edit.open();
    {
        QSqlQuery q(edit);
        q.prepare(QStringLiteral("UPDATE LayoutLink SET PageBreak = ? WHERE WebSite = ?"));
        q.addBindValue(pageBreak);
        q.addBindValue(site);
        q.exec();
    }
    edit.close();
    edit = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Mined {
    QString page;
};

class FrmMainTest : public test::StartedMainWindow {
protected:
    void SetUp() override
    {
        StartedMainWindow::SetUp();
        ResetImportGlobals();
        ResetPageRoadGlobals();
        linkDb = QDir(gAppDir).filePath(QStringLiteral("LayoutLink.mdb"));
        layout = QDir(gAppDir).filePath(QStringLiteral("listings.mdb"));
        WriteFile(layout, "layout");

        form->services.readHandover = [this](const QString& key) { return ini.value(key); };
        form->services.writeHandover = [this](const QString& key, const QString& v) { ini[key] = v; };
        form->services.updateHandover = nullptr; // through the two above
        form->services.loadLayout = [this](const QString& file) { loaded << file; };
        form->services.promptCellCount = [this] { return static_cast<int>(loaded.size()); };
        form->services.webCellCount = [this] { return static_cast<int>(mined.size()); };
        form->services.reCapture = [this] { mined.push_back({form->browserAddress()}); };
    }

    QWebEngineView* web() { return form->findChild<QWebEngineView*>(QStringLiteral("web")); }
    QString label(const char* name)
    {
        return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // The text of the page shown (the page the last mining pass read).
    QString pageText()
    {
        if (form->browserAddress().isEmpty())
            return {};
        // Shared with the callback, which may come after a time-out.
        auto text = std::make_shared<std::optional<QString>>();
        form->findChild<QWebEngineView*>(QStringLiteral("web"))->page()->runJavaScript(
            QStringLiteral("document.body ? document.body.innerText : ''"),
            [text](const QVariant& v) { *text = v.toString(); });
        WaitFor([text] { return text->has_value(); }, 10000);
        return text->value_or(QString()).trimmed();
    }

    void link(const QString& site, const QString& layoutFile, const QString& pageBreak)
    {
        LinkSite(linkDb, site, layoutFile, pageBreak);
    }

    void handOver(const QByteArray& page, const QString& url)
    {
        WriteFile(QDir(gUserDir).filePath(QStringLiteral("ViewSource.Htm")), page);
        ini[QStringLiteral("ViewSource")] = QDir(gUserDir).filePath(QStringLiteral("ViewSource.Htm"));
        ini[QStringLiteral("Original Url")] = url;
    }

    QString linkDb, layout;
    QHash<QString, QString> ini;
    QStringList loaded;
    QList<Mined> mined;
};

const QByteArray kThreeRecords =
    "<html><body><div>Price 100</div><hr class=rec><div>Price 200</div><hr class=rec>"
    "<div>Price 300</div></body></html>";

TEST_F(FrmMainTest, AHandedOverPageOfThreeRecordsIsSplitAndEachRecordMined)
{
    link(QStringLiteral("WWW.LISTINGS.COM"), layout, QStringLiteral("<hr class=rec>"));
    handOver(kThreeRecords, QStringLiteral("http://www.listings.com/search?id=7"));

    form->timFieldferry_Timer();

    ASSERT_TRUE(WaitFor([&] { return !mined.isEmpty() && mined.back().page.endsWith(QStringLiteral("/PAGE1.htm")); }));
    EXPECT_TRUE(ini.value(QStringLiteral("ViewSource")).isEmpty());
    EXPECT_EQ(gCurrentLayoutFile, layout);
    EXPECT_EQ(loaded.value(0), layout);
    EXPECT_EQ(label("lblRecordCount"), QStringLiteral("3"));
    EXPECT_EQ(label("lblRecordNumber"), QStringLiteral("1"));
    EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("fraRecordCount"))->isVisibleTo(form.get()));
    EXPECT_EQ(pageText(), QStringLiteral("Price 100"));

    form->findChild<QToolButton*>(QStringLiteral("imaPageDown"))->click();
    ASSERT_TRUE(WaitFor([&] { return mined.back().page.endsWith(QStringLiteral("/PAGE2.htm")); }));
    EXPECT_EQ(pageText(), QStringLiteral("Price 200"));
    EXPECT_EQ(label("lblRecordNumber"), QStringLiteral("2"));
}

// With the form's own mining: each record page's text becomes the web cells.
TEST_F(FrmMainTest, EachRecordPageIsWalkedIntoTheWebCells)
{
    form->services.reCapture = [this] {
        Capture();
        QStringList texts;
        for (const auto& cell : *gWebCells)
            texts << cell->Data.trimmed();
        mined.push_back({form->browserAddress() + QStringLiteral("|") + texts.join(QLatin1Char('|'))});
    };
    form->services.webCellCount = [] { return gWebCells->Count(); };
    link(QStringLiteral("WWW.LISTINGS.COM"), layout, QStringLiteral("<hr class=rec>"));
    handOver(kThreeRecords, QStringLiteral("http://www.listings.com/search?id=7"));

    form->timFieldferry_Timer();
    ASSERT_TRUE(WaitFor([&] { return !mined.isEmpty() && mined.back().page.contains(QStringLiteral("/PAGE1.htm|")); }));
    EXPECT_TRUE(mined.back().page.endsWith(QStringLiteral("|Price 100"))) << mined.back().page.toStdString();

    form->findChild<QToolButton*>(QStringLiteral("imaPageDown"))->click();
    ASSERT_TRUE(WaitFor([&] { return mined.back().page.contains(QStringLiteral("/PAGE2.htm|")); }));
    EXPECT_TRUE(mined.back().page.endsWith(QStringLiteral("|Price 200"))) << mined.back().page.toStdString();
}

TEST_F(FrmMainTest, AMissingLayoutFileShowsThePageWalkedButNeitherSplitsNorLoads)
{
    link(QStringLiteral("WWW.LISTINGS.COM"), QDir(gAppDir).filePath(QStringLiteral("gone.mdb")),
         QStringLiteral("<hr class=rec>"));
    handOver(kThreeRecords, QStringLiteral("http://www.listings.com/"));
    // The one listed layout is missing: the user is shown it and picks nothing.
    struct NoPick final : LayoutPicker {
        LayoutPick pick(const QStringList& entries) override
        {
            ++shown;
            return {entries, QString()};
        }
        int shown = 0;
    } picker;
    form->setLayoutPicker(&picker);

    form->timFieldferry_Timer();

    ASSERT_TRUE(WaitFor([&] { return !handledPages.isEmpty(); }));
    EXPECT_TRUE(handledPages.front().endsWith(QStringLiteral("/ViewSource.Htm")))
        << handledPages.front().toStdString();
    EXPECT_TRUE(form->browserAddress().endsWith(QStringLiteral("/ViewSource.Htm")));
    EXPECT_GE(picker.shown, 1);
    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
    EXPECT_TRUE(loaded.isEmpty());
    // Walked into its web cells all the same, for a layout to be taught on.
    ASSERT_EQ(mined.size(), 1);
    EXPECT_TRUE(mined.front().page.endsWith(QStringLiteral("/ViewSource.Htm"))) << mined.front().page.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(gUserDir).filePath(QStringLiteral("PAGE1.htm"))));
    EXPECT_TRUE(ini.value(QStringLiteral("ViewSource")).isEmpty());
    // The expert row names the site's page-break text as written, not as
    // the rule it draws in a page.
    auto* pageBreak = form->findChild<QLabel*>(QStringLiteral("lblPageBreak"));
    EXPECT_EQ(pageBreak->text().toLower(), QStringLiteral("<hr class=rec>"));
    EXPECT_EQ(test::ShownText(pageBreak), pageBreak->text());
}

// The window gone just as the page it shows ends its load: the page, its
// capture told already, was being asked which document its load ended on
// when it went with the window. Its answer, empty, must neither tell the
// page again nor reach the window that is going. (It did both: the window's
// handler ran in the middle of its destruction, and the program crashed or
// hung at quit.) The page's own script keeps it from answering in time.
TEST_F(FrmMainTest, TheWindowGoneAsItsPageEndsItsLoadTellsThePageNoMore)
{
    const QString page = root.write(QStringLiteral("user/busy.htm"),
                                    "<!DOCTYPE html>\n"
                                    "<html>\n"
                                    "  <head>\n"
                                    "    <title>12 Birch Lane</title>\n"
                                    "    <script>\n"
                                    "      addEventListener('load', function () {\n"
                                    "        setTimeout(function () {\n"
                                    "          var end = Date.now() + 3000;\n"
                                    "          while (Date.now() < end) {}\n"
                                    "        }, 0);\n"
                                    "      });\n"
                                    "    </script>\n"
                                    "  </head>\n"
                                    "  <body>\n"
                                    "    <table class=\"facts\">\n"
                                    "      <tr><td>Price:</td><td>$412,000</td></tr>\n"
                                    "    </table>\n"
                                    "  </body>\n"
                                    "</html>\n");
    QWebEnginePage* shown = web()->page();
    auto told = std::make_shared<int>(0);
    QObject::connect(CaptureMoment::of(shown), &CaptureMoment::ready, [told] { ++*told; });
    const auto show = [&](const QString& file) {
        auto* box = form->findChild<QComboBox*>(QStringLiteral("cboURL"));
        box->setCurrentText(QUrl::fromLocalFile(file).toString());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box->lineEdit(), &enter);
    };
    // Another listing first: the busy one is then a page shown in place of
    // another, whose load's end is checked against the page it replaced.
    show(root.write(QStringLiteral("user/other.htm"),
                    "<!DOCTYPE html>\n<html>\n  <body>\n    <p>Price: $389,500</p>\n  </body>\n</html>\n"));
    ASSERT_TRUE(WaitFor([&] { return *told == 1 && !shown->isLoading(); }, 30000));
    *told = 0;
    // The window goes as the busy page's load ends, as it does when the
    // user quits then: with the program's event loop, not in the middle of
    // the engine's word.
    bool gone = false;
    QObject::connect(shown, &QWebEnginePage::loadFinished, [&] {
        QTimer::singleShot(0, [&] {
            form.reset();
            gone = true;
        });
    });
    show(page);
    ASSERT_TRUE(WaitFor([&] { return gone; }, 30000));

    // Told once, as it ended or as it went; never twice.
    EXPECT_LE(*told, 1);
}

// The program as the user starts it, over a temporary drive root: the
// hand-over goes through the real settings file, the layout is a saved
// layout file, and the values reach the layout's data cells through the
// page walk and the matching pass.
class FferryRoad : public test::StartedMainWindow {
protected:
    void SetUp() override
    {
        StartedMainWindow::SetUp();
        layout = root.file(QStringLiteral("Fieldferry/listings.mdb"));
        saveLayout(layout);
    }

    // One prompt "Price:" whose value lies east of it, with a rule that
    // keeps only the digits.
    static void saveLayout(const QString& path)
    {
        LayoutContent content;
        content.prompts = std::make_shared<PromptCells>();
        auto price = content.prompts->Add(QStringLiteral("PRICE"));
        price->Data = QStringLiteral("Price:");
        auto value = price->datacells()->Add(QStringLiteral("PRICE"));
        value->Direction = direction::EAST;
        value->RelationShip = relation::DIFFERENTSTYLE;
        value->TargetField = QStringLiteral("PRICE");
        auto rule = value->rules()->Add(QStringLiteral("R1"));
        rule->Description = QStringLiteral("REMOVE ANY OF THE ITEMS WITHIN THIS LIST");
        rule->ParameterMemo = QStringLiteral("$\r\n,");
        SaveLayoutFile(path, content);
    }

    void link(const QString& site, const QString& layoutFile, const QString& pageBreak)
    {
        LinkSite(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb")), site, layoutFile, pageBreak);
    }

    QString viewSourcePath() const { return root.file(QStringLiteral("user/ViewSource.Htm")); }

    // As the page catcher leaves it: the page, then the address, and last
    // the key that says a page is waiting.
    void handOver(const QByteArray& page, const QString& url)
    {
        WriteFile(viewSourcePath(), page);
        IniWrite(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("Original Url"), url);
        IniWrite(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("Original Source"),
                 QStringLiteral("view-source:") + url);
        IniWrite(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), viewSourcePath());
    }
    QString handoverKey(const char* key) const
    {
        return IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QString::fromLatin1(key),
                       QStringLiteral("<absent>"));
    }

    // The PRICE data cell of the loaded layout; null when none is loaded.
    std::shared_ptr<datacell> priceCell() const
    {
        for (const auto& prompt : *gPromptCells) {
            if (QString(prompt->Name).trimmed().compare(QStringLiteral("PRICE"), Qt::CaseInsensitive) == 0) {
                for (const auto& cell : *prompt->datacells())
                    return cell;
            }
        }
        return nullptr;
    }
    bool priceIs(const QString& value) const
    {
        const auto cell = priceCell();
        return cell && cell->found && cell->Data == value;
    }
    QString shownPage() const { return form->browserAddress(); }
    // Where among the pages the road handled the last one whose address
    // ends so is; -1 when none.
    qsizetype handled(const QString& ending) const
    {
        for (qsizetype i = handledPages.size() - 1; i >= 0; --i)
            if (handledPages[i].endsWith(ending))
                return i;
        return -1;
    }
    QString label(const char* name) const
    {
        return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    QString layout;
};

// A passing run takes about a second; the bound leaves room for a busy
// machine.
constexpr int kRoadWaitMs = 30000;

const QByteArray kThreeListings =
    "<html><body>"
    "<table><tr><td>Price:</td><td><b>$100,000</b></td></tr></table><hr class=rec>"
    "<table><tr><td>Price:</td><td><b>$200,000</b></td></tr></table><hr class=rec>"
    "<table><tr><td>Price:</td><td><b>$300,000</b></td></tr></table>"
    "</body></html>";

TEST_F(FferryRoad, HandedOverListingFillsTheDataCellsRecordByRecord)
{
    link(QStringLiteral("WWW.LISTINGS.COM"), layout, QStringLiteral("<hr class=rec>"));
    handOver(kThreeListings, QStringLiteral("http://www.listings.com/search?id=7"));

    // The form's own 3000 ms timer takes the hand-over (its activation may
    // show and mine the page before, without taking it).
    ASSERT_TRUE(WaitFor([&] { return handOversTaken == 1; }, kRoadWaitMs));
    EXPECT_TRUE(handoverKey("ViewSource").isEmpty());
    // The taken page, then its first record page.
    ASSERT_TRUE(WaitFor(
        [&] {
            const qsizetype source = handled(QStringLiteral("/Taken/ViewSource.Htm"));
            return source >= 0 && handled(QStringLiteral("/PAGE1.htm")) > source && priceIs(QStringLiteral("$100,000"));
        },
        kRoadWaitMs))
        << handledPages.join(QLatin1Char('|')).toStdString() << " "
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(priceCell()->DataRulesApplied, QStringLiteral("100000"));
    EXPECT_EQ(handoverKey("Original Url"), QStringLiteral("http://www.listings.com/search?id=7"));
    EXPECT_EQ(gCurrentLayoutFile, layout);
    EXPECT_EQ(label("lblRecordCount"), QStringLiteral("3"));
    EXPECT_EQ(label("lblLayoutFile"), layout);
    EXPECT_GT(gWebCells->Count(), 0);

    form->findChild<QToolButton*>(QStringLiteral("imaPageDown"))->click();
    ASSERT_TRUE(WaitFor([&] { return priceIs(QStringLiteral("$200,000")); }, kRoadWaitMs))
        << shownPage().toStdString();
    EXPECT_EQ(priceCell()->DataRulesApplied, QStringLiteral("200000"));
    EXPECT_TRUE(shownPage().endsWith(QStringLiteral("/PAGE2.htm"))) << shownPage().toStdString();
    EXPECT_EQ(label("lblRecordNumber"), QStringLiteral("2"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FferryRoad, HandOverWithoutItsFileOrAddressIsLeftWaiting)
{
    link(QStringLiteral("WWW.LISTINGS.COM"), layout, QString());
    struct Case {
        const char* name;
        bool file;
        const char* url;
    };
    for (const Case& c : {Case{"file missing", false, "http://www.listings.com/a"},
                          Case{"address blank", true, "   "}}) {
        SCOPED_TRACE(c.name);
        handOver(kThreeListings, QString::fromLatin1(c.url));
        if (!c.file)
            QFile::remove(viewSourcePath());
        form->timFieldferry_Timer();
        EXPECT_EQ(handoverKey("ViewSource"), viewSourcePath());
        EXPECT_TRUE(shownPage().isEmpty()) << shownPage().toStdString();
        EXPECT_EQ(gPromptCells->Count(), 0);
        EXPECT_TRUE(form->timFieldferry().isActive()); // tested again at the next tick
    }
}

TEST_F(FferryRoad, SiteWhoseLayoutFileIsMissingShowsThePageWithItsCellsButNoLayout)
{
    const QString gone = root.file(QStringLiteral("Fieldferry/gone.mdb"));
    link(QStringLiteral("WWW.LISTINGS.COM"), gone, QStringLiteral("<hr class=rec>"));
    // Another site's layout is current: the link's missing file replaces it.
    gCurrentLayoutFile = layout;
    handOver(kThreeListings, QStringLiteral("http://www.listings.com/"));

    form->timFieldferry_Timer();

    EXPECT_EQ(label("lblLayoutFile"), gone + QStringLiteral(" was not found."));
    EXPECT_EQ(gCurrentLayoutFile, gone);
    EXPECT_EQ(handoverKey("ViewSource"), QString());
    EXPECT_EQ(handOversTaken, 1);
    ASSERT_TRUE(WaitFor([&] {
        return !handledPages.isEmpty() && handledPages.back().endsWith(QStringLiteral("/Taken/ViewSource.Htm"));
    })) << handledPages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownPage().endsWith(QStringLiteral("/ViewSource.Htm"))) << shownPage().toStdString();
    EXPECT_EQ(gPromptCells->Count(), 0);
    // The page's cells are there to be taught on, without Alt+C.
    EXPECT_GT(gWebCells->Count(), 0);
    EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("user/PAGE1.htm"))));
}

// The appraiser opens a layout by hand for the page shown: it is loaded,
// linked to the page's site and used to mine the page; saving it under
// another name makes that file the current layout.
TEST_F(FferryRoad, LayoutOpenedFromTheMenuMinesTheShownPageAndLinksItsSite)
{
    const QString page = root.write(QStringLiteral("user/listing.htm"),
                                    "<html><body><table><tr><td>Price:</td><td><b>$450,000</b></td></tr>"
                                    "</table></body></html>");
    bool loaded = false;
    QObject::connect(form->findChild<QWebEngineView*>(QStringLiteral("web")), &QWebEngineView::loadFinished,
                     form.get(), [&](bool) { loaded = true; });
    form->navigate(QUrl::fromLocalFile(page));
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    QStringList asked;
    form->services.fileDialog = [&](bool save, const QString& dir, const QStringList& filters, const QString& name) {
        asked << QStringLiteral("%1 %2 %3 %4").arg(save ? "save" : "open", dir, filters.join(QLatin1Char(',')), name);
        return save ? root.file(QStringLiteral("Fieldferry/copy.mdb")) : layout;
    };
    dialogs.answer(Answer::Yes); // add the page's site to the link table

    form->findChild<QAction*>(QStringLiteral("FileMenuItem_4"))->trigger();

    EXPECT_EQ(asked, QStringList{QStringLiteral("open %1/ *.mdb ").arg(root.file(QStringLiteral("user")))});
    EXPECT_TRUE(priceIs(QStringLiteral("$450,000")));
    EXPECT_EQ(gCurrentLayoutFile, layout);
    EXPECT_EQ(label("lblLayoutFile"), layout);
    EXPECT_EQ(label("lblPromptCount"), QStringLiteral("P:1 r:0\r\nA:0 r:0\r\nD:1 r:1"));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().front().endsWith(QStringLiteral(" was not found.  Add it now?")))
        << dialogs.texts().front().toStdString();
    {
        LayoutLinkTable table(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb")));
        const auto record = table.first(WebSiteFromUrl(form->browserAddress()));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->layoutLinks.trimmed().compare(layout, Qt::CaseInsensitive), 0)
            << record->layoutLinks.toStdString();
    }

    form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_3"))->click();

    const QString copy = root.file(QStringLiteral("Fieldferry/copy.mdb"));
    // The dialog offers the layout in use, in its own folder.
    EXPECT_EQ(asked.value(1), QStringLiteral("save %1/ *.mdb listings.mdb").arg(root.file(QStringLiteral("Fieldferry"))));
    EXPECT_GT(QFileInfo(copy).size(), 0);
    EXPECT_EQ(gCurrentLayoutFile, copy);
    EXPECT_EQ(label("lblLayoutFile"), copy);
}

// The toolbar's capture image leaves capture mode; its Refresh reads the
// report link again (no appraisal program here: the report stays unknown
// and the tabs keep their captions).
TEST_F(FferryRoad, ToolbarLeavesCaptureModeAndRefreshesTheReportLink)
{
    SetCaptureMode(true);
    form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_0"))->click();
    EXPECT_FALSE(gCaptureMode);
    EXPECT_EQ(label("lblFieldferry_0"), QStringLiteral("Idle"));

    const QString caption = form->findChild<QTabWidget*>(QStringLiteral("TabFieldferry"))->tabText(1);
    dialogs.alwaysAnswer(test::kLaunchQuestion, Answer::No); // do not launch the appraisal program
    const int asked = dialogs.timesAsked(test::kLaunchQuestion);
    form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_5"))->click();
    EXPECT_EQ(dialogs.timesAsked(test::kLaunchQuestion), asked + 1);
    EXPECT_EQ(form->findChild<QTabWidget*>(QStringLiteral("TabFieldferry"))->tabText(1), caption);
    EXPECT_EQ(form->findChild<QTabWidget*>(QStringLiteral("TabFieldferry"))->currentIndex(), 0);
}

// The toolbar's idle image turns capture mode on; with prompts defined it
// first asks whether they are cleared: Cancel stops before the page is
// mined, No keeps them, Yes clears them. Return answers No: a layout just
// opened again is not lost to a key pressed out of habit.
TEST_F(FferryRoad, ToolbarCaptureAsksBeforeItClearsThePrompts)
{
    const struct {
        Answer answer;
        int promptsLeft;
    } cases[] = {{Answer::Cancel, 2}, {Answer::No, 2}, {Answer::Yes, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        SetCaptureMode(false);
        gPromptCells.reset();
        gPromptCells->Add(QStringLiteral("PRICE"));
        gPromptCells->Add(QStringLiteral("BEDS"));
        const qsizetype shown = dialogs.texts().size();
        dialogs.answer(c.answer);
        form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_1"))->click();
        EXPECT_TRUE(gCaptureMode);
        EXPECT_EQ(label("lblFieldferry_0"), QStringLiteral("Capture"));
        ASSERT_EQ(dialogs.texts().size(), shown + 1);
        EXPECT_EQ(dialogs.texts().back(),
                  QStringLiteral("Clear the prompt definitions layout (2 definitions)!  Are you sure?"));
        EXPECT_EQ(dialogs.shown().back().defaultButton, Answer::No);
        EXPECT_EQ(gPromptCells->Count(), c.promptsLeft);
    }
    SetCaptureMode(false);
}

// What the toolbar's Open and Save meet on a user's disk: each gives its
// message, the program goes on, and the user's files stay as they were.
TEST_F(FferryRoad, ToolbarOpenOfADamagedLayoutOrADatabookShowsWhyAndLeavesNoLayout)
{
    const QString damaged = root.file(QStringLiteral("Fieldferry/damaged.mdb"));
    const QByteArray whole = ReadBytes(layout);
    WriteFile(damaged, whole.left(whole.size() / 2)); // cut short
    const QString databook = root.file(QStringLiteral("Fieldferry/LayoutLink.mdb"));
    const QString page = root.write(QStringLiteral("user/listing.htm"),
                                    "<html><body><table><tr><td>Price:</td><td><b>$450,000</b></td></tr>"
                                    "</table></body></html>");
    bool loaded = false;
    QObject::connect(form->findChild<QWebEngineView*>(QStringLiteral("web")), &QWebEngineView::loadFinished,
                     form.get(), [&](bool) { loaded = true; });
    form->navigate(QUrl::fromLocalFile(page));
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    QString chosen;
    form->services.fileDialog = [&](bool, const QString&, const QStringList&, const QString&) { return chosen; };
    auto* open = form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_4"));

    struct Case {
        const char* name;
        QString file;
        const char* said;
    };
    bool linked = false;
    for (const Case& c : {Case{"cut short", damaged, " is damaged and could not be read"},
                          Case{"another program's database", databook, " is not a layout file"}}) {
        SCOPED_TRACE(c.name);
        chosen = layout; // a layout is loaded first, linked to the page's site
        if (!std::exchange(linked, true))
            dialogs.answer(Answer::Yes); // "... was not found.  Add it now?"
        open->click();
        ASSERT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(gPromptCells->Count(), 1);
        dialogs.clear();
        const QByteArray before = ReadBytes(c.file);

        chosen = c.file;
        open->click();

        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(c.file + QString::fromLatin1(c.said)))
            << dialogs.messages()[0].toStdString();
        EXPECT_EQ(dialogs.shown().size(), 1); // no question to link it to the page's site
        EXPECT_EQ(gPromptCells->Count(), 0);  // not the previous layout's prompts
        EXPECT_EQ(label("lblLayoutFile"), c.file);
        EXPECT_EQ(ReadBytes(c.file), before);
        EXPECT_TRUE(form->isVisible());
        dialogs.clear();
    }
}

TEST_F(FferryRoad, ToolbarSaveOnAFullDiskAsksRetryAndOverAReadOnlyLayoutAsksAnotherName)
{
    const QString full = root.file(QStringLiteral("full"));
    test::MountedFolder disk(full, "96k");
    QStringList choices;
    form->services.fileDialog = [&](bool, const QString&, const QStringList&, const QString&) {
        return choices.isEmpty() ? QString() : choices.takeFirst();
    };
    auto* save = form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_3"));
    gCurrentLayoutFile = layout;

    // A read-only layout is not replaced.
    const QString readOnly = root.file(QStringLiteral("Fieldferry/kept.mdb"));
    saveLayout(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QByteArray kept = ReadBytes(readOnly);
    choices = QStringList{readOnly};
    dialogs.answer(Answer::Yes); // "... already exists.  Overwrite?"
    save->click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The destination file is in use.. please select another name.")});
    EXPECT_EQ(ReadBytes(readOnly), kept);
    EXPECT_EQ(gCurrentLayoutFile, layout);
    dialogs.clear();

    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here for the full disk";
    disk.fill();
    const QString target = full + QStringLiteral("/site.mdb");
    choices = QStringList{target};
    dialogs.answer(Answer::Abort);
    save->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("\r\nError # 61 in module FileSave.")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ballast")});
    EXPECT_EQ(gCurrentLayoutFile, layout);
    EXPECT_TRUE(form->isVisible());
}

// Save Layout in the program's own dialogs, as the user meets them: with a
// layout loaded the file dialog offers that layout, and replacing it is
// asked once, in the program's words.
TEST_F(FferryRoad, ToolbarSaveOffersTheLoadedLayoutAndAsksOnceBeforeReplacingIt)
{
    gCurrentLayoutFile = layout;
    struct QtDialogsScope {
        Dialogs* scripted = InstallDialogs(nullptr);
        ~QtDialogsScope() { InstallDialogs(scripted); }
    } shown;
    QStringList offered, questions;
    const QObject* pressed = nullptr; // the file dialog whose Save was pressed
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal); files && files != pressed) {
            pressed = files;
            offered << files->selectedFiles();
            // The user presses Save; the dialog closes after this tick.
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->reject();
        }
    });
    user.start(20);
    gPromptCells->Add(QStringLiteral("SQFT")); // taught since
    form->findChild<QToolButton*>(QStringLiteral("imaFieldferry_3"))->click();
    user.stop();

    EXPECT_EQ(offered, QStringList{layout});
    EXPECT_EQ(questions, QStringList{layout + QStringLiteral(" already exists.  Overwrite?")});
    DbConnection saved;
    saved.openFile(layout);
    EXPECT_EQ(saved.scalar(QStringLiteral("SELECT group_concat(PromptName) FROM PromptCells")).toString(),
              QStringLiteral("SQFT"));
    EXPECT_EQ(gCurrentLayoutFile, layout);
}

TEST_F(FferryRoad, AddressEnteredInTheAddressBoxIsShown)
{
    const QString page = root.write(QStringLiteral("user/other.htm"), "<html><body>Other</body></html>");
    auto* box = form->findChild<QComboBox*>(QStringLiteral("cboURL"));
    box->setCurrentText(QUrl::fromLocalFile(page).toString());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box->lineEdit(), &enter);
    EXPECT_TRUE(WaitFor([&] { return shownPage().endsWith(QStringLiteral("/other.htm")); }))
        << shownPage().toStdString();
}

// The page catcher itself (the real pagelift program) hands saved pages over
// to the form running here, which stands as the running Fferry it wakes.
// Starts pagelift on a saved copy of the fixture; false when it could not.
bool StartPagelift(const test::TempDriveRoot& root, const char* fixture, QProcess& pagelift)
{
    QFile saved(QStringLiteral(FF_FIXTURES_DIR "/pagelift/") + QString::fromLatin1(fixture));
    if (!saved.open(QIODevice::ReadOnly))
        return false;
    const QString page = root.write(QStringLiteral("Downloads/") + QString::fromLatin1(fixture), saved.readAll());
    pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
    pagelift.start(QStringLiteral(FF_BINARY_DIR "/pagelift"), {page});
    return pagelift.waitForStarted(kRoadWaitMs);
}

// pagelift's exit code once it has ended; -1 when it did not end in time.
int ExitCodeOf(QProcess& pagelift)
{
    if (pagelift.state() != QProcess::NotRunning && !pagelift.waitForFinished(kRoadWaitMs)) {
        pagelift.kill();
        pagelift.waitForFinished(5000);
        return -1;
    }
    return pagelift.exitStatus() == QProcess::NormalExit ? pagelift.exitCode() : -1;
}

int HandOverWithPagelift(const test::TempDriveRoot& root, const char* fixture)
{
    QProcess pagelift;
    return StartPagelift(root, fixture, pagelift) ? ExitCodeOf(pagelift) : -1;
}

TEST_F(FferryRoad, PageliftWakesTheRunningCopyAndThePageIsCaptured)
{
    ProgramInstance running;
    ASSERT_FALSE(running.anotherIsRunning());
    int woken = 0;
    QObject::connect(&running, &ProgramInstance::wakeRequested, [&] { ++woken; });
    link(QStringLiteral("WWW.LISTINGS.COM"), layout, QString());

    ASSERT_EQ(HandOverWithPagelift(root, "listing_12_elm.htm"), 0);
    EXPECT_EQ(handoverKey("Original Url"), QStringLiteral("http://www.listings.com/homes/view?id=12"));
    ASSERT_TRUE(WaitFor([&] { return handoverKey("ViewSource").isEmpty(); }, kRoadWaitMs));
    ASSERT_TRUE(WaitFor([&] { return priceIs(QStringLiteral("$100,000")); }, kRoadWaitMs))
        << shownPage().toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(priceCell()->DataRulesApplied, QStringLiteral("100000"));
    EXPECT_TRUE(WaitFor([&] { return woken == 1; }, kRoadWaitMs));
}

TEST_F(FferryRoad, APageHandedOverWhileTheFirstIsTakenIsShownAfterIt)
{
    ProgramInstance running;
    ASSERT_FALSE(running.anotherIsRunning());
    // Two layouts for the site: taking a page asks which one.
    const QString second = root.file(QStringLiteral("Fieldferry/listings2.mdb"));
    saveLayout(second);
    LayoutLinkTable(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb")))
        .add(QStringLiteral("WWW.LISTINGS.COM"), layout + QStringLiteral("\r\n") + second + QStringLiteral("\r\n"));
    // While the user picks the first page's layout, the next page is
    // handed over: pagelift waits until Fferry has taken the first.
    struct HandOverWhilePicking final : LayoutPicker {
        std::function<void()> meanwhile;
        QString choice;
        LayoutPick pick(const QStringList& entries) override
        {
            if (auto once = std::exchange(meanwhile, nullptr))
                once();
            return {entries, choice};
        }
    } picker;
    picker.choice = layout;
    QProcess secondRun;
    picker.meanwhile = [&] { EXPECT_TRUE(StartPagelift(root, "listing_34_oak.htm", secondRun)); };
    form->setLayoutPicker(&picker);
    // The price each mining pass captured, in order.
    QStringList mined;
    const auto mine = form->services.reCapture;
    form->services.reCapture = [&] {
        mine();
        if (const auto cell = priceCell(); cell && cell->found)
            mined << cell->Data;
    };

    // Each step of the road is waited for as the road tells it, each with
    // its own bound: the form's timer takes the first page; the page is
    // mined once it has completed; only then does a tick take the second,
    // which pagelift handed over meanwhile.
    const auto trace = [&] {
        return (mined.join(QLatin1Char('|')) + QStringLiteral(" taken %1, handled ").arg(handOversTaken) +
                handledPages.join(QLatin1Char('|')) + QLatin1Char(' ') + dialogs.texts().join(QLatin1Char('|')))
            .toStdString();
    };
    ASSERT_EQ(HandOverWithPagelift(root, "listing_12_elm.htm"), 0);
    ASSERT_TRUE(WaitFor([&] { return handOversTaken >= 1; }, kRoadWaitMs)) << trace();
    ASSERT_TRUE(WaitFor([&] { return !handledPages.isEmpty(); }, kRoadWaitMs)) << trace();
    EXPECT_EQ(mined.value(0), QStringLiteral("$100,000")) << "the first page was mined first: " << trace();
    EXPECT_EQ(ExitCodeOf(secondRun), 0) << "the second page was handed over once the first was taken";
    ASSERT_TRUE(WaitFor([&] { return handOversTaken == 2; }, kRoadWaitMs)) << trace();
    ASSERT_TRUE(WaitFor([&] { return mined.contains(QStringLiteral("$250,000")); }, kRoadWaitMs)) << trace();
    EXPECT_LT(mined.indexOf(QStringLiteral("$100,000")), mined.indexOf(QStringLiteral("$250,000"))) << trace();
    EXPECT_EQ(mined.last(), QStringLiteral("$250,000")) << trace();
    EXPECT_TRUE(handoverKey("ViewSource").isEmpty());
}

} // namespace
