// The user's Back and Forward between a site's listing opened in the address
// box and a saved listing handed over after it: Back asks the site for its
// listing again and the program captures it, with its facts, as it captured
// it the first time; Forward shows the saved listing again.
#include "road_fixture.h"

#include "platform/page_network/address_judge.h"
#include "support/http_test_server.h"

#include <QAction>
#include <QComboBox>
#include <QWebEngineHistory>

namespace ff::test {
namespace {

const QByteArray kCedarCourtPath = "/listing/21-cedar-court";

// The site's listing as its server sends it, its look from its style sheet.
QByteArray CedarCourtSite(const QByteArray& path)
{
    if (path == "/css/cedar.css")
        return HttpReply("200 OK", "Content-Type: text/css\r\n",
                         "body {\n  font-family: \"DejaVu Sans\", sans-serif;\n}\n"
                         ".facts th {\n  font-weight: bold;\n  text-align: left;\n  width: 160px;\n}\n");
    if (path != kCedarCourtPath)
        return HttpReply("404 Not Found", "Content-Type: text/plain\r\n", "Not found\n");
    return HttpReply("200 OK", "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n",
                     "<!DOCTYPE html>\n<html lang=\"en-US\">\n  <head>\n    <meta charset=\"utf-8\">\n"
                     "    <title>21 Cedar Court, Fairview | Cedar Realty</title>\n"
                     "    <link rel=\"stylesheet\" href=\"/css/cedar.css\">\n  </head>\n  <body>\n"
                     "    <main class=\"listing\">\n      <h1>21 Cedar Court, Fairview</h1>\n"
                     "      <table class=\"facts\">\n        <tr>\n          <th>List Price:</th>\n"
                     "          <td>$538,000</td>\n        </tr>\n        <tr>\n"
                     "          <th>Square Feet:</th>\n          <td>1,985</td>\n        </tr>\n"
                     "      </table>\n    </main>\n  </body>\n</html>\n");
}

class HistoryRoad : public RoadTest {
protected:
    HistoryRoad() : RoadTest(Appraisal::NotRunning) {}

    // The times the site was asked for its listing.
    int listingAsked() const
    {
        return int(site.heard.filter(QStringLiteral("GET %1 ").arg(QLatin1String(kCedarCourtPath))).size());
    }
    // The site's listing was shown and walked since the road had handled
    // `before` pages: its facts are web cells, the saved listing's are not.
    bool listingCaptured(qsizetype before) const
    {
        return handledPages.mid(before).contains(listing.toString()) && cellReading(QStringLiteral("$538,000"))
               && cellReading(QStringLiteral("1,985")) && !cellReading(QStringLiteral("Year Built:"));
    }

    HttpTestServer site{QHostAddress::LocalHost, CedarCourtSite};
    QUrl listing{site.base() + QLatin1String(kCedarCourtPath)};
};

TEST_F(HistoryRoad, TheUsersBackFromASavedListingAsksTheSiteAgainAndCapturesItsListing)
{
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    startProgram();

    // The site's listing, typed into the address box.
    auto* box = find<QComboBox>(QStringLiteral("cboURL"));
    box->setCurrentText(listing.toString());
    form->cboURL_Click();
    ASSERT_TRUE(WaitFor([&] { return listingCaptured(0); }, kRoadWaitMs))
        << handledPages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(listingAsked(), 1);

    handOverTheListing();
    ASSERT_TRUE(cellReading(QStringLiteral("Year Built:")));

    // Back from the page's own action (its context menu's).
    qsizetype handled = handledPages.size();
    web()->page()->action(QWebEnginePage::Back)->trigger();
    EXPECT_TRUE(WaitFor([&] { return listingCaptured(handled); }, kRoadWaitMs))
        << web()->url().toString().toStdString() << " handled "
        << handledPages.mid(handled).join(QLatin1Char('|')).toStdString() << " cells " << gWebCells->Count();
    EXPECT_EQ(listingAsked(), 2);
    EXPECT_EQ(web()->url(), listing);
    EXPECT_EQ(inPage(QStringLiteral("document.querySelector('h1').textContent")),
              QVariant(QStringLiteral("21 Cedar Court, Fairview")));

    // Forward: the saved listing again.
    handled = handledPages.size();
    web()->page()->action(QWebEnginePage::Forward)->trigger();
    EXPECT_TRUE(WaitFor(
        [&] {
            return handledPages.mid(handled).filter(QStringLiteral("/Taken/ViewSource.Htm")).size() == 1
                   && cellReading(QStringLiteral("Year Built:"));
        },
        kRoadWaitMs))
        << web()->url().toString().toStdString();
    EXPECT_EQ(web()->page()->history()->currentItemIndex(), 1);
    EXPECT_EQ(listingAsked(), 2);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(u'|').toStdString();
    TakeServerAsSite(QUrl(site.base()), false);
}

} // namespace
} // namespace ff::test
