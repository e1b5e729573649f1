// An office's Databook on a PostgreSQL server (the tests' throwaway
// cluster), from an empty database to an upgraded one, as the appraiser
// works it through the main window: the start makes the empty database a
// Databook, the Databook grid saves a page's values into it, the search form
// finds the record whatever the case of its accented letters, and a later
// start upgrades it once it lacks the listing fields.
#include "main_window_fixture.h"
#include "search_form_driver.h"

#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"
#include "support/form_child.h"
#include "support/postgres_test_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace ff::test {
namespace {

class ServerDatabook : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PostgresTestServer* server = PostgresTestServer::instance();
        if (!server)
            GTEST_SKIP() << "No PostgreSQL server for this test: "
                         << PostgresTestServer::unavailableReason().toStdString();
        // The office's empty database, named in the comparables program's
        // settings as README says.
        source = server->createDatabase(QStringLiteral("office_databook"));
        root.write(QStringLiteral("Appraise/zolt700.ini"),
                   QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=office_databook\nTABLE=COMPS\n")
                       .arg(server->serverFolder())
                       .toUtf8());
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ResetDatabookGlobals();
    }

    FlexGrid& book() const { return form->msfDatabook(); }
    int rowOf(const char* field) const
    {
        const int row = msffindrow(book(), 0, QLatin1String(field));
        EXPECT_GE(row, 0) << field;
        return row;
    }
    QVariant ask(const QString& sql, const QVariantList& values = {}) const
    {
        DbConnection db;
        db.openDataSource(source);
        return db.scalar(sql, values);
    }
    QString said() const { return dialogs.texts().join(QLatin1Char('|')); }

    QString source;
};

TEST_F(ServerDatabook, MadeFromEmptySavedIntoSearchedAndUpgraded)
{
    start();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The empty database '%1' is now a Databook.").arg(source)});
    ASSERT_FALSE(form->databookRefused());
    auto* tabs = find<QTabWidget>(QStringLiteral("TabFieldferry"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Fieldferry To Databook (F4)"));
    EXPECT_TRUE(tabs->isTabEnabled(2));
    EXPECT_TRUE(form->state.lstDatFields.contains(QStringLiteral("CENTRALKEY")));
    ASSERT_EQ(book().Rows(), 67);
    EXPECT_EQ(book().TextMatrix(1, 0), QStringLiteral("CENTRALKEY"));

    // A page's values saved from the Databook grid.
    tabs->setCurrentIndex(2);
    dialogs.clear();
    book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("12 Rue de l'Élan"));
    book().SetTextMatrix(rowOf("CITY"), 3, QStringLiteral("Montréal"));
    book().SetTextMatrix(rowOf("SELLINGPR"), 3, QStringLiteral("$250,000"));
    find<QToolButton>(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    EXPECT_EQ(ask(QStringLiteral("SELECT \"CENTRALKEY\" || '|' || \"CITY\" || '|' || \"SELLINGPR\" FROM \"COMPS\"")),
              QStringLiteral("12 RUE DE L'ÉLAN|Montréal|250000"));

    // Found by its city typed in capitals, and read back into the grid.
    WorkSearchForm(find<QToolButton>(QStringLiteral("imaDataDatabook_0")), [](frmSql& f) {
        Child<QLineEdit>(&f, "txtcity")->setText(QStringLiteral("MONTRÉAL"));
        Child<QPushButton>(&f, "cmdSearch")->click();
        ASSERT_EQ(f.results().rowCount(), 1);
        Child<QTableView>(&f, "grdDatabook")->setCurrentIndex(f.results().index(0, 0));
        Child<QPushButton>(&f, "cmdexit")->click();
    });
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("txtDataBookAddress"))->text(), QStringLiteral("12 RUE DE L'ÉLAN"));
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QStringLiteral("Montréal"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    closeWindow();

    // The Databook as an older version left it: no listing fields. The next
    // start upgrades it in place, once.
    for (const char* field : {"ORIGLISTPRICE", "ORIGLISTDATE", "LISTINGDOM", "SELECTED", "LASTLISTPRICE",
                              "LASTLISTDATE", "CONTRACTDATE", "LISTCANCELDATE"})
        ask(QStringLiteral("ALTER TABLE \"COMPS\" DROP COLUMN %1").arg(DbConnection::quoted(QLatin1String(field))));
    ResetAll();
    dialogs.clear();
    start();
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("New Listing Fields will be added to your database for compatibility."),
                                               QStringLiteral("The New Listing Fields were added successfully.")}));
    EXPECT_FALSE(form->databookRefused());
    EXPECT_EQ(book().Rows(), 67);
    EXPECT_EQ(ask(QStringLiteral("SELECT \"CITY\" FROM \"COMPS\" WHERE \"CENTRALKEY\" = ?"), {QStringLiteral("12 rue de l'élan")}),
              QStringLiteral("Montréal"));
    // An added text field compares without case like the others.
    ask(QStringLiteral("UPDATE \"COMPS\" SET \"LISTINGDOM\" = ?"), {QStringLiteral("Éa")});
    EXPECT_EQ(ask(QStringLiteral("SELECT COUNT(*) FROM \"COMPS\" WHERE \"LISTINGDOM\" = ?"), {QStringLiteral("éA")}).toInt(), 1);

    closeWindow();
    ResetAll();
    dialogs.clear();
    start();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
}

// The settings name a database the server does not have: the start says
// so once, in the program's words, naming the server, the database and
// what to do, not that a Databook could not be made in an empty database;
// the Databook is refused.
TEST_F(ServerDatabook, ADatabookTheServerDoesNotHaveIsToldAtTheStart)
{
    root.write(QStringLiteral("Appraise/zolt700.ini"),
               QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=no_such_databook\nTABLE=COMPS\n")
                   .arg(PostgresTestServer::instance()->serverFolder())
                   .toUtf8());
    start();
    const QString folder = PostgresTestServer::instance()->serverFolder();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The Databook's server at %1 has no database 'no_such_databook'.  Check the "
                                         "Databook's name in the settings, or ask the server's administrator to make "
                                         "the database.  The Databook '%2no_such_databook' was not opened.")
                              .arg(folder.section(u'@', 1).chopped(1), folder)});
    EXPECT_TRUE(form->databookRefused());
}

// A password typed into the Databook's address against README's advice is
// never used nor shown: not in the window's title, not in the start's
// words, not in W's. An address that names no database is told as such,
// not as an empty database a Databook could not be made in.
TEST_F(ServerDatabook, APasswordTypedIntoTheAddressIsShownNowhere)
{
    const QString folder = PostgresTestServer::instance()->serverFolder(); // postgresql://ffadmin@127.0.0.1:<port>/
    QString typed = folder;
    typed.replace(QStringLiteral("ffadmin@"), QStringLiteral("ffadmin:wrongsecret13@"));
    root.write(QStringLiteral("Appraise/zolt700.ini"),
               QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=office_databook\nTABLE=COMPS\n").arg(typed).toUtf8());
    start();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The empty database '%1office_databook' is now a Databook.").arg(folder)});
    EXPECT_EQ(form->windowTitle().section(QStringLiteral("[Data Source: "), 1), folder + QStringLiteral("office_databook]"));
    find<QTabWidget>(QStringLiteral("TabFieldferry"))->setCurrentIndex(2);
    dialogs.clear();
    book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("12 Elm St"));
    find<QToolButton>(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << said().toStdString();
    EXPECT_EQ(ask(QStringLiteral("SELECT count(*) FROM \"COMPS\"")).toInt(), 1);
    closeWindow();

    // An address that names no database a server could be asked for.
    root.write(QStringLiteral("Appraise/zolt700.ini"),
               QStringLiteral("[DIRECTORIES]\nDATADIR=postgresql://pw12:wrongsecret13@127.0.0.1:5481/\n"
                              "DATAFILE=office databook\nTABLE=COMPS\n")
                   .toUtf8());
    ResetAll();
    dialogs.clear();
    start();
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("'postgresql://pw12@127.0.0.1:5481/office databook' does not name a database on a "
                                         "server (postgresql://user@host:port/database).  The Databook was not opened.")});
    EXPECT_TRUE(form->databookRefused());
    dialogs.clear();
    find<QTabWidget>(QStringLiteral("TabFieldferry"))->setCurrentIndex(2);
    find<QToolButton>(QStringLiteral("imaDataWrite_1"))->click();
    for (const QString& text : dialogs.texts() + QStringList{form->windowTitle()}) {
        EXPECT_FALSE(text.contains(QLatin1String("secret"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("empty database"))) << text.toStdString();
    }
}

// An office set up as README says: a group role owns the database, each
// appraiser's role is a member of it. The first appraiser's start makes the
// Databook; the second's opens it and, once it is older, upgrades it.
TEST_F(ServerDatabook, TheSecondAppraiserOfTheOfficeStartsOnTheDatabookTheFirstMade)
{
    for (const char* sql : {"CREATE ROLE office NOLOGIN", "CREATE ROLE ann LOGIN IN ROLE office",
                            "CREATE ROLE bob LOGIN IN ROLE office", "ALTER DATABASE office_databook OWNER TO office"})
        ask(QString::fromLatin1(sql));
    const auto settingsOf = [&](const char* user) {
        QString folder = PostgresTestServer::instance()->serverFolder();
        folder.replace(QRegularExpression(QStringLiteral("//[^@/]*@")), QStringLiteral("//%1@").arg(QLatin1String(user)));
        root.write(QStringLiteral("Appraise/zolt700.ini"),
                   QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=office_databook\nTABLE=COMPS\n").arg(folder).toUtf8());
    };

    settingsOf("ann");
    start();
    ASSERT_EQ(dialogs.messages().size(), 1) << said().toStdString();
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("is now a Databook.")));
    closeWindow();

    // Bob's start finds a Databook he may use; an older one he upgrades.
    for (const char* field : {"ORIGLISTPRICE", "ORIGLISTDATE", "LISTINGDOM", "SELECTED", "LASTLISTPRICE",
                              "LASTLISTDATE", "CONTRACTDATE", "LISTCANCELDATE"})
        ask(QStringLiteral("ALTER TABLE \"COMPS\" DROP COLUMN %1").arg(DbConnection::quoted(QLatin1String(field))));
    settingsOf("bob");
    ResetAll();
    dialogs.clear();
    start();
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("New Listing Fields will be added to your database for compatibility."),
                                               QStringLiteral("The New Listing Fields were added successfully.")}));
    EXPECT_FALSE(form->databookRefused());
    EXPECT_EQ(book().Rows(), 67);
}

} // namespace
} // namespace ff::test
