#include "listing_pages_fixture.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/data_control.h"
#include "databook/databook_files.h"
#include "databook/databook_save.h"
#include "databook/db_connection.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_save.h"
#include "mining/direction_codes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace ff::test {

// Lists every COMPS row as KEY=CITY joined by '|', sorted by key then city; IFNULL turns a missing
// key or city into empty text, so a row without a city gives "KEY=". After SetUp alone it gives "1
// ASH ST=Old A|3 CEDAR ST=Old C".
QString Records(const QString& databook)
{
    DbConnection db;
    db.openFile(databook);
    return db
        .scalar(QStringLiteral("SELECT group_concat(k, '|') FROM (SELECT IFNULL(CENTRALKEY,'') || '=' || "
                               "IFNULL(CITY,'') AS k FROM COMPS ORDER BY CENTRALKEY, CITY)"))
        .toString();
}

void Store(DataControl& dc, const QString& key, const QString& city)
{
    // On failure ASSERT_TRUE returns only from Store; a caller keeps running unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), city}}), key, false));
}

void ListingPagesWindow::SetUp()
{
    MainWindowTest::SetUp();
    const QString books = root.file(QStringLiteral("Books"));
    QDir().mkpath(books);
    databook = books + QStringLiteral("/Comps.mdb");
    // The Databook file must exist before records can be stored in it.
    ASSERT_TRUE(CreateDatabookFile(databook));
    {
        // The block destroys the DataControl before the window starts.
        DataControl dc;
        ConnectDestination(dc, databook);
        Store(dc, QStringLiteral("1 ASH ST"), QStringLiteral("Old A"));
        Store(dc, QStringLiteral("3 CEDAR ST"), QStringLiteral("Old C"));
    }
    // The appraisal settings name the folder, file and table the two records were stored in.
    root.write(QStringLiteral("Appraise/zolt700.ini"),
               QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=Comps.mdb\nTABLE=COMPS\n").arg(books).toUtf8());
    start();
    // The start must show no message box; the failure message lists any that appeared.
    ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    saveLayout();
    showListing();
}

bool ListingPagesWindow::waitForKey(const QString& key)
{
    // Polls for up to 30 seconds and returns false if the key never appears.
    return WaitFor([&] { return shownKey() == key; }, 30000);
}

// "Address:" gives the key and the address, "City:" the city: each the
// text east of its label.
void ListingPagesWindow::saveLayout()
{
    layout = root.file(QStringLiteral("Fieldferry/listings.mdb"));
    LayoutContent content;
    content.prompts = std::make_shared<PromptCells>();
    // Adds a data cell that reads the text east of the prompt, in any style, into the field of the
    // same name.
    const auto target = [](const std::shared_ptr<PromptCell>& prompt, const char* name) {
        auto cell = prompt->datacells()->Add(QString::fromLatin1(name));
        cell->Direction = direction::EAST;
        cell->RelationShip = relation::ANYSTYLE;
        cell->TargetField = QString::fromLatin1(name);
    };
    auto address = content.prompts->Add(QStringLiteral("ADDRESS"));
    address->Data = QStringLiteral("Address:");
    // CENTRALKEY is the field shownKey reads, so the address also identifies the record.
    target(address, "CENTRALKEY");
    target(address, "ADDRESS");
    auto city = content.prompts->Add(QStringLiteral("CITY"));
    city->Data = QStringLiteral("City:");
    target(city, "CITY");
    SaveLayoutFile(layout, content);
}

// The page catcher hands the listing page over; its site's layout splits
// it into five record pages, the first of which is shown and mined.
void ListingPagesWindow::showListing()
{
    const QString linkDb = root.file(QStringLiteral("Fieldferry/LayoutLink.mdb"));
    {
        LayoutLinkTable table(linkDb);
        // Links the listing site to the layout saved above.
        table.add(QStringLiteral("WWW.LISTINGS.COM"), layout + QStringLiteral("\r\n"));
    }
    {
        // A separate named SQLite connection sets the PageBreak column on the row just added; it
        // lives in its own block so removeDatabase runs after every QSqlDatabase copy is gone.
        auto edit = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        edit.setDatabaseName(linkDb);
        edit.open();
        QSqlQuery q(edit);
        q.prepare(QStringLiteral("UPDATE LayoutLink SET PageBreak = ? WHERE WebSite = ?"));
        // This marker in the page separates the five record pages.
        q.addBindValue(QStringLiteral("<hr class=\"record\">"));
        q.addBindValue(QStringLiteral("WWW.LISTINGS.COM"));
        q.exec();
        edit.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    handOverListing();
    // Runs the window's timer tick directly, so the hand-over is taken now instead of on the next
    // interval.
    form->timFieldferry_Timer();
    // Exactly one hand-over must be taken; the message lists the dialogs shown.
    ASSERT_EQ(handOversTaken, 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // The taken page is split, and its first record page mined, as the
    // road tells it.
    ASSERT_TRUE(WaitFor(
        [&] { return !handledPages.isEmpty() && handledPages.back().endsWith(QStringLiteral("/PAGE1.htm")); }, 30000))
        << handledPages.join(QLatin1Char('|')).toStdString() << " "
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(waitForKey(QStringLiteral("1 ASH ST")))
        << form->browserAddress().toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString()
        << " " << minedValues().toStdString();
    // The five listings of the page give five records.
    ASSERT_EQ(labelText(QStringLiteral("lblRecordCount")), QStringLiteral("5"));
}

void ListingPagesWindow::handOverListing()
{
    const QString page = root.file(QStringLiteral("user/ViewSource.Htm"));
    // QFile::copy does not overwrite an existing file, so a page left by an earlier hand-over is
    // removed first.
    QFile::remove(page);
    ASSERT_TRUE(QFile::copy(QStringLiteral(FF_FIXTURES_DIR "/mass_transfer/five_listings.htm"), page));
    const QString section = QStringLiteral("Fieldferry");
    // The catcher's entries: the address the page came from and the path of its saved copy.
    IniWrite(gSettingsIniPath, section, QStringLiteral("Original Url"), QStringLiteral("http://www.listings.com/s?q=5"));
    IniWrite(gSettingsIniPath, section, QStringLiteral("ViewSource"), page);
}

QString ListingPagesWindow::shownKey()
{
    // The rule-applied value of the first found cell targeting CENTRALKEY; empty until a page has
    // been mined.
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->datacells())
            if (cell->TargetField == u"CENTRALKEY" && cell->found)
                return cell->DataRulesApplied;
    return {};
}

QString ListingPagesWindow::minedValues()
{
    QStringList values;
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->datacells())
            values << QStringLiteral("%1:%2:%3:%4").arg(cell->TargetField, cell->Data, cell->DataRulesApplied).arg(cell->found);
    return values.join(QLatin1Char('|'));
}

} // namespace ff::test
