// The page road end to end in the offscreen browser: the page catcher's
// hand-over is picked up, split into record pages, and each record page is
// mined when it has loaded.
#include "main_window/frm_main.h"

#include "cells/cell_globals.h"
#include "cells/web_cells.h"
#include "layouts/import_globals.h"
#include "mining/page_walk.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_picker.h"
#include "layouts/page_road_globals.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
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

using namespace ff;

namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 30000)
{
    QEventLoop loop;
    QTimer poll;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(20);
    limit.start(ms);
    if (!done())
        loop.exec();
    return done();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

struct Mined {
    QString page;
};

class FrmMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetImportGlobals();
        ResetPageRoadGlobals();
        form = std::make_unique<frmMain>();
        form->resize(1024, 768);
        form->gUserDir = root.filePath(QStringLiteral("user"));
        form->gAppDir = root.filePath(QStringLiteral("Fieldferry"));
        QDir().mkpath(form->gUserDir);
        QDir().mkpath(form->gAppDir);
        linkDb = QDir(form->gAppDir).filePath(QStringLiteral("LayoutLink.mdb"));
        form->OpenLayoutLink(linkDb);
        layout = QDir(form->gAppDir).filePath(QStringLiteral("listings.mdb"));
        WriteFile(layout, "layout");

        form->services.readHandover = [this](const QString& key) { return ini.value(key); };
        form->services.writeHandover = [this](const QString& key, const QString& v) { ini[key] = v; };
        form->services.loadLayout = [this](const QString& file) { loaded << file; };
        form->services.promptCellCount = [this] { return static_cast<int>(loaded.size()); };
        form->services.webCellCount = [this] { return static_cast<int>(mined.size()); };
        form->services.reCapture = [this] { mined.push_back({form->browserAddress()}); };
    }
    void TearDown() override
    {
        form.reset();
        ResetImportGlobals();
        ResetPageRoadGlobals();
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
        LayoutLinkTable table(linkDb);
        table.add(site, layoutFile + QStringLiteral("\r\n"));
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(linkDb);
        db.open();
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE LayoutLink SET PageBreak = ? WHERE WebSite = ?"));
            q.addBindValue(pageBreak);
            q.addBindValue(site);
            q.exec();
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    }

    void handOver(const QByteArray& page, const QString& url)
    {
        WriteFile(QDir(form->gUserDir).filePath(QStringLiteral("ViewSource.Htm")), page);
        ini[QStringLiteral("ViewSource")] = QDir(form->gUserDir).filePath(QStringLiteral("ViewSource.Htm"));
        ini[QStringLiteral("Original Url")] = url;
    }

    QTemporaryDir root;
    std::unique_ptr<frmMain> form;
    QString linkDb, layout;
    QHash<QString, QString> ini;
    QStringList loaded;
    QList<Mined> mined;
    test::ScriptedDialogs dialogs;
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
    // Bounded generously: a snapshot of a page still loading waits out its
    // own time limit before the road goes on.
    ASSERT_TRUE(WaitFor([&] { return !mined.isEmpty() && mined.back().page.contains(QStringLiteral("/PAGE1.htm|")); },
                        90000));
    EXPECT_TRUE(mined.back().page.endsWith(QStringLiteral("|Price 100"))) << mined.back().page.toStdString();

    form->findChild<QToolButton*>(QStringLiteral("imaPageDown"))->click();
    ASSERT_TRUE(WaitFor([&] { return mined.back().page.contains(QStringLiteral("/PAGE2.htm|")); }, 90000));
    EXPECT_TRUE(mined.back().page.endsWith(QStringLiteral("|Price 200"))) << mined.back().page.toStdString();
}

TEST_F(FrmMainTest, AMissingLayoutFileShowsThePageButNeitherSplitsNorLoads)
{
    link(QStringLiteral("WWW.LISTINGS.COM"), QDir(form->gAppDir).filePath(QStringLiteral("gone.mdb")),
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
    bool loadedPage = false;
    QObject::connect(web(), &QWebEngineView::loadFinished, [&](bool) { loadedPage = true; });

    form->timFieldferry_Timer();

    ASSERT_TRUE(WaitFor([&] { return loadedPage; }));
    // Let the completed page's step run.
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(form->browserAddress().endsWith(QStringLiteral("/ViewSource.Htm")));
    EXPECT_GE(picker.shown, 1);
    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(mined.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(form->gUserDir).filePath(QStringLiteral("PAGE1.htm"))));
    EXPECT_TRUE(ini.value(QStringLiteral("ViewSource")).isEmpty());
}

} // namespace
