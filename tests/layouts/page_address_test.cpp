/*
 * Checks the address helpers: how WebSiteFromUrl reduces an address to an upper-case site key and
 * clears the import file for web addresses, and how the page-kind, file-URL and file-name helpers
 * sort addresses.
 */
#include "layouts/import_globals.h"
#include "layouts/page_address.h"
#include "layouts/site_key.h"

#include <gtest/gtest.h>

using namespace ff;

namespace {

TEST(SiteKey, AddressesGiveTheirSiteKeys)
{
    const struct {
        const char* address;
        const char* key;
        bool web;
    } cases[] = {
        {"http://www.Listings.com:8080/search/a.htm?x=1", "WWW.LISTINGS.COM:8080", true},
        {"  HTTPS://mls.example.org ", "MLS.EXAMPLE.ORG", true},
        {"file:///C:/Data/Page.htm", "C:/DATA/PAGE.HTM", false},
        {"file:///home/ann/comps.csv", "HOME/ANN/COMPS.CSV", false},
        {"File:///c:/tmp/txt2html.htm", "", false},
        {"file://server/share/a.htm", "FILE://SERVER/SHARE/A.HTM", false},
        {"C:\\Data\\Page.htm", "", false},
        {"about:blank", "ABOUT:BLANK", false},
        {"", "", false},
        {"file:///c:/saved/http://host.com/x", "HOST.COM", true},
    };
    for (const auto& c : cases) {
        // gImportFile is set before each case so that clearing it is visible. `web` states whether
        // it must end up empty.
        gImportFile = QStringLiteral("/tmp/comps.csv");
        EXPECT_EQ(WebSiteFromUrl(QString::fromUtf8(c.address)), QString::fromUtf8(c.key)) << c.address;
        EXPECT_EQ(gImportFile.isEmpty(), c.web) << c.address;
    }
    ResetImportGlobals();
}

TEST(PageAddress, KindsOfCompletedPages)
{
    EXPECT_TRUE(IsViewSourcePage(QStringLiteral("file:///C:/Users/A/ViewSource.Htm")));
    // A dotted folder (as every ~/.local is) does not hide the file's kind.
    EXPECT_TRUE(IsViewSourcePage(QStringLiteral("file:///home/a/.local/share/ff/ViewSource.Htm")));
    EXPECT_FALSE(IsViewSourcePage(QStringLiteral("file:///C:/Users/A/ViewSource.Html")));
    EXPECT_TRUE(IsText2HtmlPage(QStringLiteral("C:\\Temp\\Text2Html.htm")));

    EXPECT_TRUE(IsFileUrl(QStringLiteral("FILE:///C:\\A.HTM")));
    EXPECT_FALSE(IsFileUrl(QStringLiteral("file:///C:\\A.HTM")));
    EXPECT_TRUE(IsFileAddress(QStringLiteral("  file:x")));
    EXPECT_FALSE(IsFileAddress(QStringLiteral("fil")));

    // Normalising upper-cases the address and turns forward slashes into backslashes.
    EXPECT_EQ(NormalizeFileUrl(QStringLiteral("file:///C:/Data/Report.htm")),
              QStringLiteral("FILE:///C:\\DATA\\REPORT.HTM"));
    EXPECT_EQ(NormalizeFileUrl(QStringLiteral("c:/a/b.htm")), QStringLiteral("C:\\A\\B.HTM"));

    // The extension is everything after the file name's first dot. Dots in folder names are
    // ignored, and a trailing blank is allowed.
    EXPECT_EQ(SplitFileName(QStringLiteral("/imports/data.backup.csv")).extension,
              QStringLiteral("BACKUP.CSV"));
    EXPECT_EQ(SplitFileName(QStringLiteral("/home/a.b/list.csv")).extension, QStringLiteral("CSV"));
    EXPECT_TRUE(IsPageFileKind(QStringLiteral("/x/data.backup.csv ")));
    EXPECT_FALSE(IsPageFileKind(QStringLiteral("/x/notes.doc")));
}

} // namespace
