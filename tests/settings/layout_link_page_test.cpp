// The link table as the settings form's links page reads and writes it.
#include "databook/db_connection.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_links.h"
#include "settings/layout_link_page.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ff {
namespace {

// Each test gets a fresh link file with three sites. One layout list holds an empty and a
// blanks-only line, one key holds a quote, and one key is lower case with an empty list.
class LinkPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.filePath("LayoutLink.mdb");
        LayoutLinkTable table(file, /*create=*/true);
        table.add("WWW.HOMES.EXAMPLE", "/layouts/homes.mdb\r\n\r\n  \r\n/layouts/homes2.mdb\r\n");
        table.add("O'BRIEN-REALTY.EXAMPLE", "/layouts/obrien.mdb\r\n");
        table.add("listings.example", "");
    }
    // One field of the record of `site`, read straight from the file.
    QVariant stored(const QString& site, const QString& field)
    {
        // Opens its own connection, so a check shows what reached the file rather than what the
        // page holds. The site is bound as a parameter and the field name is quoted.
        DbConnection db;
        db.openFile(file);
        return db.scalar("SELECT " + DbConnection::quoted(field) + " FROM LayoutLink WHERE WebSite = ?", {site});
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(LinkPageTest, ListsEveryRecordAndReadsTheCurrentOne)
{
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    EXPECT_EQ(page.recordCount(), 3);
    EXPECT_EQ(page.current(), 0);
    EXPECT_EQ(page.webSite(), "WWW.HOMES.EXAMPLE");
    // The list comes back exactly as stored, empty and blank lines included.
    EXPECT_EQ(page.layoutLinks(), "/layouts/homes.mdb\r\n\r\n  \r\n/layouts/homes2.mdb\r\n");
    // Column lookup ignores case and returns an index of at least 1 for a field that exists.
    EXPECT_GE(page.column("layoutlinks"), 1); // field names without case
    page.setCurrent(1);
    EXPECT_EQ(page.webSite(), "O'BRIEN-REALTY.EXAMPLE");
}

TEST_F(LinkPageTest, AFlagIsWrittenAtOnceForTheCurrentSiteOnly)
{
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    page.setCurrent(1);
    // Writes to the file at once, for the current record only, then rereads the list; the page
    // must still be on record 1 afterwards.
    page.setFlag("DeleteLeadingTags", true);
    EXPECT_TRUE(page.flag("DELETELEADINGTAGS"));
    EXPECT_EQ(page.current(), 1); // still on the same record after the list is read again
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "DeleteLeadingTags").toInt(), 1);
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "DeleteLeadingTags").toInt(), 0);
    page.setFlag("DeleteLeadingTags", false);
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "DeleteLeadingTags").toInt(), 0);
}

TEST_F(LinkPageTest, LayoutListIsWrittenEachLineEndedByCrLf)
{
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    // Every entry, the last included, is followed by CRLF, e.g. two paths give "a\r\nb\r\n"; an
    // empty list stores an empty string.
    page.setLayoutLinks({"/layouts/homes2.mdb", "/layouts/homes.mdb"});
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "LAYOUTlinkS").toString(),
              "/layouts/homes2.mdb\r\n/layouts/homes.mdb\r\n");
    page.setLayoutLinks({});
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "LAYOUTlinkS").toString(), "");
}

// The page-break text typed on the page is the one the page road splits a
// results page of the site at; emptied, the site's pages are not split.
TEST_F(LinkPageTest, APageBreakTypedForASiteIsTheOneThePageRoadReads)
{
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    page.setCurrent(1);
    const QString typed = QStringLiteral("<hr class=\"separador-anuncio\">");
    page.setPageBreak(typed);
    EXPECT_EQ(page.pageBreak(), typed);
    EXPECT_EQ(page.current(), 1);
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "PageBreak").toString(), typed);
    EXPECT_TRUE(stored("WWW.HOMES.EXAMPLE", "PageBreak").toString().isEmpty());
    {
        LayoutLinkTable table(file, /*create=*/false);
        // The link table gives the page break back in upper case and finds the site whatever the
        // case of the key passed.
        EXPECT_EQ(ReadPageBreak(table, QStringLiteral("o'brien-realty.example")), typed.toUpper());
    }
    // An emptied page break reads back empty, so the site's pages are not split.
    page.setPageBreak(QString());
    LayoutLinkTable table(file, /*create=*/false);
    EXPECT_TRUE(ReadPageBreak(table, QStringLiteral("O'BRIEN-REALTY.EXAMPLE")).isEmpty());
}

TEST_F(LinkPageTest, ASiteKeyWithAQuoteNarrowsTheListAndIsDeletedAlone)
{
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    // The lower-case key with a quote still matches the stored upper-case key and narrows the list
    // to that one record.
    page.showOnlySite("o'brien-realty.example");
    ASSERT_EQ(page.recordCount(), 1);
    EXPECT_EQ(page.webSite(), "O'BRIEN-REALTY.EXAMPLE");
    page.deleteCurrent();
    EXPECT_EQ(page.recordCount(), 0);
    EXPECT_FALSE(page.hasCurrent());
    // With no current record, setFlag writes nothing. Reconnecting lists the two remaining sites,
    // so only the narrowed record was deleted.
    page.setFlag("ReorderWebCells", true); // no record: nothing happens
    ASSERT_TRUE(page.Connect(file));
    EXPECT_EQ(page.recordCount(), 2);
}

TEST_F(LinkPageTest, DeletingMovesToTheNextRecordElseTheLast)
{
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    page.setCurrent(1);
    page.deleteCurrent();
    EXPECT_EQ(page.webSite(), "listings.example");
    page.deleteCurrent();
    EXPECT_EQ(page.webSite(), "WWW.HOMES.EXAMPLE");
}

TEST_F(LinkPageTest, AddOrUpdateBindsTheKeyAndStoresNoLogIn)
{
    {
        DbConnection db;
        db.openFile(file);
        // Log-in values are set straight in the file so that a save can be shown to leave them
        // alone.
        db.exec("UPDATE LayoutLink SET UserName = 'kept', Password = 'kept' WHERE WebSite = ?",
                {"O'BRIEN-REALTY.EXAMPLE"});
    }
    LayoutLinkPage page;
    ASSERT_TRUE(page.Connect(file));
    // The key is trimmed and upper-cased, so this updates the existing site. Its layout link is
    // stored in upper case, and " login " is trimmed to "login".
    page.SaveLayoutLinkFields({" o'brien-realty.example ", "/layouts/new.mdb", true, " login ", " pass "});
    // A key made of quotes and SQL words is stored as text in upper case as a new record; its
    // Password stays null.
    page.SaveLayoutLinkFields({"x' OR '1'='1", "/layouts/x.mdb", false, "", ""});
    ASSERT_TRUE(page.Connect(file));
    // Three records plus the one new one give 4.
    EXPECT_EQ(page.recordCount(), 4); // one update, one new record
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "LayoutLink").toString(), "/LAYOUTS/NEW.MDB");
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "ContainsFrames").toInt(), 1);
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "UserNameField").toString(), "login");
    EXPECT_EQ(stored("O'BRIEN-REALTY.EXAMPLE", "UserName").toString(), "kept"); // never written
    EXPECT_EQ(stored("X' OR '1'='1", "LayoutLink").toString(), "/LAYOUTS/X.MDB");
    EXPECT_TRUE(stored("X' OR '1'='1", "Password").isNull());
}

TEST_F(LinkPageTest, AMissingFileOrTableLeavesThePageEmpty)
{
    LayoutLinkPage page;
    // A missing file fails to connect and leaves no records.
    EXPECT_FALSE(page.Connect(dir.filePath("missing.mdb")));
    EXPECT_EQ(page.recordCount(), 0);
    {
        DbConnection db;
        db.createFile(dir.filePath("other.mdb"));
        db.exec("CREATE TABLE Something (x TEXT)");
    }
    // A file without the LayoutLink table also fails. Afterwards setFlag and showOnlySite do
    // nothing and leave no current record.
    EXPECT_FALSE(page.Connect(dir.filePath("other.mdb")));
    EXPECT_EQ(page.recordCount(), 0);
    page.setFlag("DeleteHeader", true);
    page.showOnlySite("ANY");
    EXPECT_FALSE(page.hasCurrent());
}

} // namespace
} // namespace ff
