// The road on a bad network, where a listing's parts come late or never
// end. A site's style sheet decides what its listing shows (its remarks
// keep their line breaks only by the sheet's pre-line): where that sheet
// comes late, the handed-over listing is captured once the sheet is in, and
// the values captured are those the page shows, never those of the
// unstyled page. A listing whose photo drips and never ends is captured
// once at each of its hand-overs, however many. A listing whose head script
// still comes at the outer bound is captured as shown then, and again, with
// its values, once its text has come; the status bar says so.
#include "road_fixture.h"

#include "platform/page_network/address_judge.h"
#include "platform/page_network/capture_moment.h"
#include "support/http_test_server.h"
#include "support/png_picture.h"
#include "support/slow_site.h"

#include <QStatusBar>

namespace ff::test {
namespace {

const QString kElmRoadAddress = QStringLiteral("https://www.elmhomes.example/listing/12-elm-road");

// The listing as the site sends it, its look from the sheet at `sheet` and
// a photo of the house at `photo`.
QByteArray ElmRoadListing(const QString& sheet, const QString& photo, const QString& price, const QString& remarks)
{
    return QStringLiteral("<!DOCTYPE html>\n<!-- saved from url=(%1)%2 -->\n<html lang=\"en-US\">\n  <head>\n"
                          "    <meta charset=\"utf-8\">\n    <title>12 Elm Road, Springfield | Elm Homes</title>\n"
                          "    <link rel=\"stylesheet\" href=\"%3\">\n  </head>\n  <body>\n"
                          "    <main class=\"listing\">\n      <h1>12 Elm Road, Springfield</h1>\n"
                          "      <img class=\"photo\" src=\"%4\" alt=\"Front of the house\">\n"
                          "      <table class=\"details\">\n        <tr>\n          <td class=\"label\">\n"
                          "            Price:\n          </td>\n          <td class=\"value\">\n"
                          "            %5\n          </td>\n        </tr>\n      </table>\n"
                          "      <div class=\"remarks-head\"><strong>Remarks</strong></div>\n"
                          "      <div class=\"remarks\">\n%6\n      </div>\n    </main>\n  </body>\n</html>\n")
        .arg(QString::number(kElmRoadAddress.size()).rightJustified(4, u'0'), kElmRoadAddress, sheet, photo, price,
             remarks)
        .toUtf8();
}

QByteArray ElmRoadSite(const QByteArray& path)
{
    if (path.endsWith(".js"))
        return HttpReply("200 OK", "Content-Type: text/javascript\r\n",
                         "window.elmHomes = {\n  gallery: \"front\"\n};\n" + QByteArray(3000, ' ') + "\n");
    if (path.endsWith(".css"))
        return HttpReply("200 OK", "Content-Type: text/css\r\nCache-Control: max-age=3600\r\n",
                         "body {\n  font-family: \"DejaVu Sans\", sans-serif;\n}\n"
                         ".details .label {\n  font-weight: bold;\n  width: 160px;\n}\n"
                         ".remarks {\n  white-space: pre-line;\n  margin-top: 16px;\n}\n");
    return HttpReply("200 OK", "Content-Type: image/png\r\nCache-Control: max-age=3600\r\n", PngPicture(4, 3));
}

class SlowNetworkRoad : public RoadTest {
protected:
    int told = 0; // showings the main browser told ready
};

TEST_F(SlowNetworkRoad, TheValuesCapturedAreThoseThePageShowsOnceItsLateSheetIsIn)
{
    SlowSite site(ElmRoadSite);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    startProgram();

    // Taught on a listing whose sheet came at once.
    handOverPage(QStringLiteral("12-elm-road.htm"),
                 ElmRoadListing(site.base() + QStringLiteral("/css/listing.css"),
                                site.base() + QStringLiteral("/img/front.png"), QStringLiteral("$412,000"),
                                QStringLiteral("        Corner lot on a quiet street.\n        New roof in 2019.")),
                 [] { return bool(cellReading(QStringLiteral("Remarks"))); });
    switchCaptureOn();
    EXPECT_EQ(teach(QStringLiteral("td"), {"Price:", "$412,000", "SELLINGPR", nullptr}), QStringLiteral("$412,000"));
    EXPECT_EQ(teach(QStringLiteral("strong"), {"Remarks", "", "NOTES", nullptr}),
              QStringLiteral("Corner lot on a quiet street.\nNew roof in 2019."));
    ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/elmhomes.mdb"))));
    linkTheNewSite();

    // The same site's next listing on a bad network: its sheet answers after
    // five seconds, past the capture's bound for names; its photo drips.
    handOverPage(QStringLiteral("12-elm-road-reduced.htm"),
                 ElmRoadListing(site.base() + QStringLiteral("/slow/5000/css/listing-v2.css"),
                                site.base() + QStringLiteral("/drip/front.png"), QStringLiteral("$398,000"),
                                QStringLiteral("        Price reduced.\n        Corner lot on a quiet street.")),
                 [] { return bool(cellReading(QStringLiteral("$398,000"))); });
    ASSERT_TRUE(waitForDataCell(QStringLiteral("NOTES")));
    EXPECT_EQ(dataCell(QStringLiteral("SELLINGPR"))->Data, QStringLiteral("$398,000"));
    EXPECT_EQ(dataCell(QStringLiteral("NOTES"))->Data, QStringLiteral("Price reduced.\nCorner lot on a quiet street."));
    EXPECT_TRUE(site.paths.contains("/slow/5000/css/listing-v2.css"));
    EXPECT_TRUE(web()->page()->isLoading()) << "the photo still drips";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(u'|').toStdString();
    TakeServerAsSite(QUrl(site.base()), false);
}

TEST_F(SlowNetworkRoad, AListingWhosePhotoDripsIsCapturedOnceAtEachOfTwentyHandOvers)
{
    SlowSite site(ElmRoadSite);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    startProgram();
    QObject::connect(CaptureMoment::of(web()->page()), &CaptureMoment::ready, web(), [this] { ++told; });
    for (int i = 1; i <= 20; ++i) {
        const QString price = QStringLiteral("$%1,000").arg(400 + i);
        const int toldBefore = told;
        const qsizetype handledBefore = handledPages.size();
        handOverPage(QStringLiteral("12-elm-road.htm"),
                     ElmRoadListing(site.base() + QStringLiteral("/css/listing.css"),
                                    site.base() + QStringLiteral("/drip/front-%1.png").arg(i), price,
                                    QStringLiteral("        Corner lot on a quiet street.")),
                     [&] { return bool(cellReading(price)); });
        ASSERT_FALSE(HasFatalFailure()) << "hand-over " << i;
        EXPECT_EQ(told - toldBefore, 1) << "hand-over " << i;
        EXPECT_EQ(handledPages.size() - handledBefore, 1) << "hand-over " << i;
        EXPECT_TRUE(web()->page()->isLoading()) << "hand-over " << i << ": its photo still drips";
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(u'|').toStdString();
    TakeServerAsSite(QUrl(site.base()), false);
}

TEST_F(SlowNetworkRoad, AListingWhoseHeadScriptStillComesAtTheBoundIsCapturedAgainOnceItsTextHasCome)
{
    SlowSite site(ElmRoadSite);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    startProgram();
    handOverPage(QStringLiteral("12-elm-road.htm"),
                 ElmRoadListing(site.base() + QStringLiteral("/css/listing.css"),
                                site.base() + QStringLiteral("/img/front.png"), QStringLiteral("$412,000"),
                                QStringLiteral("        Corner lot on a quiet street.")),
                 [] { return bool(cellReading(QStringLiteral("Remarks"))); });
    switchCaptureOn();
    EXPECT_EQ(teach(QStringLiteral("td"), {"Price:", "$412,000", "SELLINGPR", nullptr}), QStringLiteral("$412,000"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/elmhomes.mdb"))));
    linkTheNewSite();
    QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);

    int again = 0;
    QObject::connect(CaptureMoment::of(web()->page()), &CaptureMoment::ready, web(), [this] { ++told; });
    QObject::connect(CaptureMoment::of(web()->page()), &CaptureMoment::readyAgain, web(), [&] { ++again; });
    // The site's script, in the head, comes a piece at a time for longer
    // than the capture waits.
    QByteArray listing = ElmRoadListing(site.base() + QStringLiteral("/css/listing.css"),
                                        site.base() + QStringLiteral("/img/front.png"), QStringLiteral("$398,000"),
                                        QStringLiteral("        Price reduced."));
    listing.replace("  </head>", QStringLiteral("    <script src=\"%1/trickle/%2/js/listing.js\"></script>\n  </head>")
                                     .arg(site.base())
                                     .arg(kCaptureOuterBoundMs + 5000)
                                     .toUtf8());
    handOverPage(QStringLiteral("12-elm-road-reduced.htm"), listing,
                 [] { return bool(cellReading(QStringLiteral("$398,000"))); });
    ASSERT_TRUE(waitForDataCell(QStringLiteral("SELLINGPR")));
    EXPECT_EQ(dataCell(QStringLiteral("SELLINGPR"))->Data, QStringLiteral("$398,000"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Captured again now that the page's text has come"));
    EXPECT_TRUE(form->statusBar()->isVisible());
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(u'|').toStdString();
    TakeServerAsSite(QUrl(site.base()), false);
}

} // namespace
} // namespace ff::test
