// A page shown from a file gets its remote parts through the program, as
// the engine's own network would get them, and nothing of it waits on the
// network: a slow resolver, one silent for a while and a site's busy
// connections still bring every style sheet and picture; names that never answer and a picture that drips
// hold neither the window nor the page's capture; a page shown again takes
// its parts from the program's cache (but asks again where a photo's
// address redirects); a part that never finishes is dropped, and a
// frameless page keeps its WebRTC guard for the frames its scripts make.
#include "platform/page_network/address_judge.h"
#include "platform/page_network/capture_moment.h"
#include "platform/page_network/host_lookup.h"
#include "platform/page_network/page_settings.h"
#include "platform/page_network/picture_pace.h"
#include "support/http_test_server.h"
#include "support/png_picture.h"
#include "support/slow_site.h"
#include "support/stand_in_resolver.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace ff {
namespace {

using test::HttpReply;
using test::HttpTestServer;
using test::SlowSite;

// A listing page saved "HTML only": its pictures, style sheet and scripts
// stay at the site's hosts.
QString ListingPage(const QStringList& pictureHosts, const QString& styleHost, const QString& head = {},
                    const QString& extra = {})
{
    QString gallery;
    for (int i = 0; i < pictureHosts.size(); ++i)
        gallery += QStringLiteral("        <li><img class=\"photo\" src=\"%1/img/photo%2.png\" alt=\"Photo %2\"></li>\n")
                       .arg(pictureHosts[i])
                       .arg(i + 1);
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n  <head>\n    <meta charset=\"utf-8\">\n"
                          "    <title>22 Cedar Court</title>\n"
                          "    <link rel=\"stylesheet\" href=\"%1/css/site.css\">\n%4  </head>\n"
                          "  <body>\n    <main class=\"listing\">\n"
                          "      <h1 class=\"address\">22 Cedar Court</h1>\n"
                          "      <dl class=\"facts\">\n        <dt>Price:</dt>\n        <dd>\n          $412,000\n"
                          "        </dd>\n      </dl>\n      <ul class=\"gallery\">\n%2      </ul>\n%3"
                          "    </main>\n  </body>\n</html>\n")
        .arg(styleHost, gallery, extra, head);
}

// A page's script that keeps it busy for 2.5 s right after its load's end,
// too busy to answer the program's look at it then.
const QString kBusyAfterItsLoad = QStringLiteral("      <script>\n"
                                                 "        addEventListener('load', function () {\n"
                                                 "          setTimeout(function () {\n"
                                                 "            var end = Date.now() + 2500;\n"
                                                 "            while (Date.now() < end) {}\n"
                                                 "          }, 0);\n"
                                                 "        });\n"
                                                 "      </script>\n");

// A site's answer to a path: a style sheet, a 1x1 picture, kept an hour.
QByteArray SiteAnswer(const QByteArray& path)
{
    if (path.startsWith("/css/"))
        return HttpReply("200 OK", "Content-Type: text/css\r\nCache-Control: max-age=3600\r\n",
                         ".listing {\n  margin-left: 31px;\n}\n");
    return HttpReply("200 OK", "Content-Type: image/png\r\nCache-Control: max-age=3600\r\n", test::PngPicture(1, 1));
}

class FilePageNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site_.listening());
        // The listing site's server stands in for one out on the network.
        TakeServerAsSite(QUrl(site_.base()));
        sites_ << QUrl(site_.base());
        view_.resize(800, 600);
        KeepLocalFilesPrivate(view_.page());
        SetHostResolver(resolver_->resolver());
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] { ++turns_; });
        heartbeat_.start(5);
    }
    void TearDown() override
    {
        resolver_->release();
        SetHostResolver({});
        for (const QUrl& server : std::as_const(sites_))
            TakeServerAsSite(server, false);
    }

    // A name of the site server's, answered by the stand-in resolver and
    // taken as a site out on the network.
    QString named(const QString& host, quint16 port)
    {
        const QUrl server(QStringLiteral("http://%1:%2").arg(host).arg(port));
        TakeServerAsSite(server);
        sites_ << server;
        return server.toString(QUrl::StripTrailingSlash);
    }

    QString writtenPage(const QString& markup, const QString& name = QStringLiteral("ViewSource.Htm"))
    {
        const QString page = folder_.filePath(name);
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(markup.toUtf8());
        return page;
    }
    // Shows the page; true once it is ready to be captured, and, when
    // `toTheEnd`, once its load has ended too. A page's load that takes
    // seconds alone may take minutes beside other builds: the bound only
    // tells a load that never ends.
    bool show(const QString& page, bool toTheEnd)
    {
        bool ready = false;
        bool finished = false;
        const auto readied =
            QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] { ready = true; });
        const auto done = QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { finished = true; });
        view_.setUrl(QUrl::fromLocalFile(page));
        const bool came = test::WaitFor([&] { return ready && (finished || !toTheEnd); }, 120000);
        QObject::disconnect(readied);
        QObject::disconnect(done);
        return came;
    }
    QString evaluated(const QString& script)
    {
        QVariant value;
        view_.page()->runJavaScript(script, [&](const QVariant& result) { value = result; });
        test::WaitFor([&] { return value.isValid(); }, 60000);
        return value.toString();
    }
    // How many of the page's pictures have come, and the style sheet's
    // margin ("0px" without it).
    QString shownParts()
    {
        return evaluated(QStringLiteral(
            "Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0).length + ' ' + "
            "getComputedStyle(document.querySelector('.listing')).marginLeft"));
    }

    std::shared_ptr<test::StandInResolver> resolver_ = std::make_shared<test::StandInResolver>(QHostAddress::LocalHost);
    HttpTestServer site_{QHostAddress::LocalHost, [](const QByteArray& path) { return SiteAnswer(path); }};
    QList<QUrl> sites_;
    QTemporaryDir folder_;
    QWebEngineView view_;
    QTimer heartbeat_;
    int turns_ = 0;
};

TEST_F(FilePageNetwork, APageWhoseHostsNeverAnswerIsCapturedWhileItsPicturesWaitOn)
{
    QStringList hosts;
    for (int i = 1; i <= 12; ++i)
        hosts << QStringLiteral("http://img%1.silent-photos.example").arg(i);
    // A tag manager in the head, at a name that never answers, holds the
    // page's parser.
    const QString page = writtenPage(ListingPage(
        hosts, QStringLiteral("http://static.silent-photos.example"),
        QStringLiteral("    <script src=\"http://tags.silent-photos.example/js/gtm.js\"></script>\n")));

    ASSERT_TRUE(show(page, /*toTheEnd=*/false));
    // Ready while no name has an answer: its markup was read without the
    // script, and the window's thread kept turning all along.
    EXPECT_GT(turns_, 0);
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("22 Cedar Court"));
    EXPECT_EQ(shownParts(), QStringLiteral("0 0px"));
    EXPECT_TRUE(view_.page()->isLoading()) << "its pictures still wait for their names";
    // Every name the page names is looked up, and one that gets no answer
    // is asked again, a few times at most.
    EXPECT_TRUE(test::WaitFor([&] { return resolver_->asked >= 14; }, 30000));
    EXPECT_LE(resolver_->asked, 14 * 3);
    // The resolver gives up at last: the load ends.
    bool finished = false;
    QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { finished = true; });
    resolver_->release();
    EXPECT_TRUE(test::WaitFor([&] { return finished; }, 60000));
}

TEST_F(FilePageNetwork, APageBehindAResolverSilentForAWhileIsCapturedWithItsStyleSheetAndEveryPicture)
{
    // A hotel's network just joined: its resolver drops every question for
    // some seconds (the system's resolver gives each up after its tries),
    // then answers.
    resolver_->deaf = true;
    resolver_->deafHeardMs = 1500;
    QStringList hosts;
    for (int i = 1; i <= 8; ++i)
        hosts << named(QStringLiteral("img%1.hotel-photos.example").arg(i), site_.port());
    const QString page =
        writtenPage(ListingPage(hosts, named(QStringLiteral("static.hotel-assets.example"), site_.port())));
    bool ready = false;
    bool finished = false;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] { ready = true; });
    QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { finished = true; });
    view_.setUrl(QUrl::fromLocalFile(page));
    // Asked whether it answers at all, once a second, well past the bound
    // on a style sheet's name: the page waits for its sheet meanwhile.
    ASSERT_TRUE(test::WaitFor([&] { return resolver_->probed >= 5; }, 30000));
    EXPECT_FALSE(ready) << "its style sheet was given up while the resolver was silent";
    resolver_->deaf = false;
    ASSERT_TRUE(test::WaitFor([&] { return ready && finished; }, 60000));
    EXPECT_TRUE(CaptureMoment::of(view_.page())->missing().isEmpty())
        << CaptureMoment::of(view_.page())->missing().join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(shownParts(), QStringLiteral("8 31px"));
}

TEST_F(FilePageNetwork, ASlowResolverStillBringsEveryStyleSheetAndPicture)
{
    // Every name answers after 300 ms: the first page after the start.
    resolver_->delayMs = 300;
    QStringList hosts;
    for (int i = 1; i <= 12; ++i)
        hosts << named(QStringLiteral("img%1.photos.example").arg(i), site_.port());
    ASSERT_TRUE(show(writtenPage(ListingPage(hosts, named(QStringLiteral("static.assets.example"), site_.port()))),
                     /*toTheEnd=*/true));
    EXPECT_EQ(shownParts(), QStringLiteral("12 31px"));
    // A page of new names after that page of known ones, its resolver now
    // slower still.
    resolver_->delayMs = 600;
    QStringList fresh;
    for (int i = 1; i <= 4; ++i)
        fresh << named(QStringLiteral("cdn%1.other-photos.example").arg(i), site_.port());
    ASSERT_TRUE(show(writtenPage(ListingPage(fresh, named(QStringLiteral("static.other.example"), site_.port())),
                                 QStringLiteral("Other.htm")),
                     /*toTheEnd=*/true));
    EXPECT_EQ(shownParts(), QStringLiteral("4 31px"));
}

TEST_F(FilePageNetwork, PartsWaitingForOneOfTheSitesConnectionsAreNotGivenUp)
{
    // Thirty pictures at one site whose every answer takes 1.5 s: the last
    // wait far longer than the idle bound for one of its connections.
    SlowSite slow(SiteAnswer, 1500);
    ASSERT_TRUE(slow.listening());
    const QString photos = named(QStringLiteral("img.busy-photos.example"), QUrl(slow.base()).port());
    const QStringList hosts(30, photos);
    ASSERT_TRUE(show(writtenPage(ListingPage(hosts, site_.base())), /*toTheEnd=*/true));
    EXPECT_EQ(shownParts(), QStringLiteral("30 31px"));
    EXPECT_EQ(slow.answered, 30);
    EXPECT_LE(slow.mostAtOnce, 6) << "a site's connections, as in a browser";
}

TEST_F(FilePageNetwork, EveryPictureOfAPageOfManySitesArrivesAndItsLoadEnds)
{
    // One picture at each of 64 sites, each answered a second late. Half of
    // the names answer at once, the other half a moment later, so that the
    // first sites' pictures are under way while the later sites start
    // theirs; the window is shown, as the user's is, so that the engine
    // asks for the pictures all together.
    SetHostResolver([](const QString& host) {
        if (host.contains(QLatin1String(".later-")))
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)};
    });
    view_.show();
    SlowSite slow(SiteAnswer, 1000);
    ASSERT_TRUE(slow.listening());
    const auto sites = [&](const QString& cdn) {
        QStringList hosts;
        for (int i = 0; i < 64; ++i)
            hosts << named(QStringLiteral("img%1.%2-%3.example").arg(i).arg(i < 32 ? "first" : "later", cdn),
                           slow.port());
        return hosts;
    };
    ASSERT_TRUE(show(writtenPage(ListingPage(sites(QStringLiteral("photos")), site_.base())), /*toTheEnd=*/true))
        << "the load never ended";
    EXPECT_EQ(shownParts(), QStringLiteral("64 31px"));
    EXPECT_EQ(slow.answered, 64);
    // No more pictures in flight than the link's pace allows at its most
    // (picture_pace_test.cpp shows how it follows the link).
    EXPECT_LE(slow.mostAtOnce, PicturePace::kMost);
    // The next page's 64 sites are all new, while those of the last are
    // idle now: they give way, and every picture arrives again.
    ASSERT_TRUE(show(writtenPage(ListingPage(sites(QStringLiteral("pictures")), site_.base()),
                                 QStringLiteral("Other.htm")),
                     /*toTheEnd=*/true))
        << "the load never ended";
    EXPECT_EQ(shownParts(), QStringLiteral("64 31px"));
    EXPECT_EQ(slow.answered, 128);
}

TEST_F(FilePageNetwork, EveryPictureOfAPageOfAThousandSitesArrivesThroughAResolverThatDropsQuestions)
{
    // One picture at each of 1,024 sites, behind a home router's resolver:
    // it answers ten questions at once, each in 30 ms, and drops the rest
    // (the asker hears "try again" a moment later).
    resolver_->mostAtOnce = 10;
    resolver_->delayMs = 30;
    resolver_->dropHeardMs = 100;
    view_.show();
    QStringList hosts;
    for (int i = 1; i <= 1024; ++i)
        hosts << named(QStringLiteral("img.site%1.example").arg(i), site_.port());
    ASSERT_TRUE(show(writtenPage(ListingPage(hosts, site_.base())), /*toTheEnd=*/true)) << "the load never ended";
    EXPECT_EQ(shownParts(), QStringLiteral("1024 31px"));
    EXPECT_EQ(site_.heard.count(), 1025);
}

TEST_F(FilePageNetwork, PicturesThatStallAtSomeSitesHoldNoOtherSitesPicturesAndTheLoadEnds)
{
    // At the top of the page, twelve pictures that never come: six at a
    // server that takes the connection and never answers, three at a site
    // that sends a picture's head and the start of it, then nothing, three
    // at one that drips a byte every half second. Below them a gallery of
    // forty pictures, each at a site of its own.
    QTcpServer dead;
    ASSERT_TRUE(dead.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> deadHeld;
    QObject::connect(&dead, &QTcpServer::newConnection, &dead, [&] {
        while (QTcpSocket* socket = dead.nextPendingConnection())
            deadHeld << socket;
    });
    const QByteArray png = test::PngPicture(400, 300);
    QTcpServer hanging;
    ASSERT_TRUE(hanging.listen(QHostAddress::LocalHost));
    QObject::connect(&hanging, &QTcpServer::newConnection, &hanging, [&] {
        while (QTcpSocket* socket = hanging.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &png] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(png.size()) + "\r\n\r\n" + png.left(64));
            });
        }
    });
    SlowSite dripping(SiteAnswer);
    ASSERT_TRUE(dripping.listening());
    view_.show();
    QStringList hosts;
    for (int i = 1; i <= 6; ++i)
        hosts << named(QStringLiteral("img.dead-photos.example"), dead.serverPort());
    for (int i = 1; i <= 3; ++i)
        hosts << named(QStringLiteral("img.hanging-photos.example"), hanging.serverPort());
    for (int i = 1; i <= 3; ++i)
        hosts << named(QStringLiteral("img.dripping-photos.example"), dripping.port()) + QStringLiteral("/drip");
    for (int i = 1; i <= 40; ++i)
        hosts << named(QStringLiteral("img.site%1.example").arg(i), site_.port());
    bool finished = false;
    QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { finished = true; });

    ASSERT_TRUE(show(writtenPage(ListingPage(hosts, site_.base())), /*toTheEnd=*/false));
    // The gallery comes while the twelve still hold their connections.
    EXPECT_TRUE(test::WaitFor([&] { return shownParts() == QLatin1String("40 31px"); }, 30000)) << shownParts().toStdString();
    EXPECT_FALSE(finished) << "the stalled pictures may still come";
    EXPECT_EQ(deadHeld.size(), 6) << "a site's connections, as in a browser";
    // A part that brings nothing, or a byte now and then, is given up in
    // the end, once nothing else comes over the link: the load ends.
    EXPECT_TRUE(test::WaitFor([&] { return finished; }, 150000)) << "the load never ended";
    EXPECT_EQ(shownParts(), QStringLiteral("40 31px"));
}

TEST_F(FilePageNetwork, APictureThatDripsDoesNotHoldTheCapture)
{
    SlowSite slow(SiteAnswer);
    ASSERT_TRUE(slow.listening());
    const QString page = writtenPage(ListingPage(
        {site_.base()}, site_.base(), {},
        QStringLiteral("      <img id=\"dripping\" src=\"%1/drip/photo.png\" alt=\"\">\n").arg(slow.base())));
    TakeServerAsSite(QUrl(slow.base()));
    sites_ << QUrl(slow.base());
    ASSERT_TRUE(show(page, /*toTheEnd=*/false));
    EXPECT_EQ(shownParts(), QStringLiteral("1 31px"));
    EXPECT_TRUE(view_.page()->isLoading()) << "the dripping picture still comes";
}

TEST_F(FilePageNetwork, APageLeftAfterItsCaptureIsNotToldAgainAndTheNextOneIsToldOnce)
{
    SlowSite slow(SiteAnswer);
    ASSERT_TRUE(slow.listening());
    TakeServerAsSite(QUrl(slow.base()));
    sites_ << QUrl(slow.base());
    const QString dripping = writtenPage(ListingPage(
        {}, site_.base(), {}, QStringLiteral("      <img src=\"%1/drip/photo.png\" alt=\"\">\n").arg(slow.base())));
    const QString next = writtenPage(ListingPage({site_.base()}, site_.base()), QStringLiteral("PAGE1.htm"));
    QStringList told;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&](bool ok) {
        told << QStringLiteral("%1 %2").arg(view_.url().fileName(), ok ? QStringLiteral("ok") : QStringLiteral("failed"));
    });
    QStringList events;
    QObject::connect(view_.page(), &QWebEnginePage::loadingChanged, &view_, [&](const QWebEngineLoadingInfo& info) {
        events << QStringLiteral("%1 %2").arg(info.url().fileName()).arg(int(info.status()));
    });
    QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&](bool ok) {
        events << QStringLiteral("finished %1 %2").arg(view_.url().fileName()).arg(ok);
    });
    view_.setUrl(QUrl::fromLocalFile(dripping));
    ASSERT_TRUE(test::WaitFor([&] { return told.size() == 1; }, 60000));
    // The road goes on to the next page while the first still loads: the
    // engine starts no load of its own for it.
    view_.setUrl(QUrl::fromLocalFile(next));
    ASSERT_TRUE(test::WaitFor([&] { return told.size() >= 2 && !view_.page()->isLoading(); }, 60000))
        << told.join(QLatin1String(", ")).toStdString() << " / " << events.join(QLatin1String(" | ")).toStdString();
    // Answered after the moment's own look at the page's end, if any.
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("ViewSource.Htm ok"), QStringLiteral("PAGE1.htm ok")}))
        << events.join(QLatin1String(" | ")).toStdString();
}

// A listing shown again takes its pictures from the program's cache, held
// until the program reads the page; the road goes on before it does, to a
// page whose script in its head comes only after 1.5 s. The pictures, let
// go as the road goes on, end the load it left, and the engine tells that
// end after the road went on. The next page is told once its markup has
// been read, with its text, not at that end with its head alone (a
// capture then would read no value at all).
TEST_F(FilePageNetwork, ThePageGoneOnToWhileTheOneBeforeStillLoadsIsToldOnceItsMarkupHasBeenRead)
{
    SlowSite slow([](const QByteArray& path) {
        if (path.endsWith(".js"))
            return HttpReply("200 OK", "Content-Type: text/javascript\r\n", "window.listingTools = {};\n");
        return SiteAnswer(path);
    });
    ASSERT_TRUE(slow.listening());
    TakeServerAsSite(QUrl(slow.base()));
    sites_ << QUrl(slow.base());
    const QString site = site_.base();
    const QString listing = writtenPage(ListingPage({site, site, site}, site));
    QString next = ListingPage(
        {}, site, QStringLiteral("    <script src=\"%1/slow/1500/js/tools.js\"></script>\n").arg(slow.base()));
    next.replace(QStringLiteral("22 Cedar Court"), QStringLiteral("9 Aspen Way"));
    const QString nextPage = writtenPage(next, QStringLiteral("PAGE1.htm"));
    ASSERT_TRUE(show(listing, /*toTheEnd=*/true));

    QStringList told;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] {
        view_.page()->runJavaScript(QStringLiteral("document.readyState + ' ' + "
                                                   "(document.querySelector('h1') || {}).textContent"),
                                    [&](const QVariant& v) { told << v.toString(); });
    });
    view_.setUrl(QUrl::fromLocalFile(listing));
    ASSERT_TRUE(test::WaitFor([&] { return told.size() == 1; }, 60000));
    view_.setUrl(QUrl::fromLocalFile(nextPage));
    ASSERT_TRUE(test::WaitFor([&] { return told.size() >= 2 && !view_.page()->isLoading(); }, 60000));
    // Answered after anything the moment may still have to say.
    evaluated(QStringLiteral("'settled'"));
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(told[0].endsWith(QLatin1String(" 22 Cedar Court"))) << told[0].toStdString();
    EXPECT_NE(told[1], QStringLiteral("loading undefined")) << "told with its head alone";
    EXPECT_TRUE(told[1].endsWith(QLatin1String(" 9 Aspen Way"))) << told[1].toStdString();
}

TEST_F(FilePageNetwork, APageShownAgainTakesItsPartsFromTheProgramsCache)
{
    const QString site = site_.base();
    const QString page = writtenPage(ListingPage({site, site, site}, site));
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(shownParts(), QStringLiteral("3 31px"));
    const qsizetype heard = site_.heard.size();
    EXPECT_EQ(heard, 4) << site_.heard.join(QLatin1String(", ")).toStdString();
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(shownParts(), QStringLiteral("3 31px"));
    EXPECT_EQ(site_.heard.size(), heard) << "nothing asked of the site again";
}

TEST_F(FilePageNetwork, PicturesKeptFreshWaitUntilThePageShownAgainHasBeenRead)
{
    // The gallery is kept from the first showing; the page's style sheet,
    // which its site says not to keep, is asked anew and answers late, so
    // the gallery is asked for long before the page is ready.
    SlowSite late([](const QByteArray& path) {
        return path.endsWith(".css") ? HttpReply("200 OK", "Content-Type: text/css\r\nCache-Control: no-store\r\n",
                                                 ".listing {\n  margin-left: 31px;\n}\n")
                                     : SiteAnswer(path);
    });
    ASSERT_TRUE(late.listening());
    TakeServerAsSite(QUrl(late.base()));
    sites_ << QUrl(late.base());
    const QString page = writtenPage(
        ListingPage({site_.base(), site_.base(), site_.base()}, late.base() + QStringLiteral("/slow/1500")));
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(shownParts(), QStringLiteral("3 31px"));

    QString atReady;
    const auto readied = QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] {
        view_.page()->runJavaScript(QStringLiteral("String(Array.from(document.images).filter(i => i.complete).length)"),
                                    [&](const QVariant& v) { atReady = v.toString(); });
    });
    ASSERT_TRUE(show(page, /*toTheEnd=*/false));
    ASSERT_TRUE(test::WaitFor([&] { return !atReady.isEmpty(); }, 30000));
    QObject::disconnect(readied);
    EXPECT_EQ(atReady, QStringLiteral("0")) << "asked early, handed over once the page is read";
    EXPECT_EQ(site_.heard.size(), 3) << "the pictures were kept";
    CaptureMoment::of(view_.page())->captureTaken();
    EXPECT_TRUE(test::WaitFor([&] { return shownParts() == QLatin1String("3 31px"); }, 30000))
        << shownParts().toStdString();
}

TEST_F(FilePageNetwork, APhotoWhoseAddressRedirectsShowsWhereItLeadsNow)
{
    // The photo's address sends the browser on to its current version,
    // which is kept an hour; the redirect itself says nothing of keeping.
    QByteArray current = "/v1.png";
    HttpTestServer photos{QHostAddress::LocalHost, [&](const QByteArray& path) {
                              if (path == "/photo.png")
                                  return HttpReply("302 Found", "Location: " + current + "\r\n");
                              if (path == "/v1.png" || path == "/v2.png")
                                  return HttpReply("200 OK", "Content-Type: image/png\r\nCache-Control: max-age=3600\r\n",
                                                   path == "/v1.png" ? test::PngPicture(3, 2) : test::PngPicture(5, 2));
                              return SiteAnswer(path);
                          }};
    TakeServerAsSite(QUrl(photos.base()));
    sites_ << QUrl(photos.base());
    const QString page = writtenPage(ListingPage({}, photos.base(), {},
                                                 QStringLiteral("      <img id=\"front\" src=\"%1/photo.png\" alt=\"\">\n")
                                                     .arg(photos.base())));
    const QString width = QStringLiteral("String(document.getElementById('front').naturalWidth)");
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(evaluated(width), QStringLiteral("3"));
    current = "/v2.png";
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(evaluated(width), QStringLiteral("5"));
    EXPECT_EQ(photos.heard.count(QStringLiteral("GET /photo.png HTTP/1.1")), 2)
        << photos.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(photos.heard.count(QStringLiteral("GET /css/site.css HTTP/1.1")), 1) << "the style sheet was kept";
}

TEST_F(FilePageNetwork, APartThatStallsHoldsNeitherTheCaptureNorTheStyleSheets)
{
    // A server that sends a picture's head and the start of it, then
    // nothing, keeping the connection open.
    const QByteArray png = test::PngPicture(400, 300);
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                            QByteArray::number(png.size()) + "\r\n\r\n" + png.left(64);
    QTcpServer hanging;
    ASSERT_TRUE(hanging.listen(QHostAddress::LocalHost));
    int asked = 0;
    QObject::connect(&hanging, &QTcpServer::newConnection, &hanging, [&] {
        while (QTcpSocket* socket = hanging.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &head, &asked] {
                socket->readAll();
                ++asked;
                socket->write(head);
            });
        }
    });
    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(hanging.serverPort());
    TakeServerAsSite(QUrl(site));
    sites_ << QUrl(site);
    ASSERT_TRUE(show(writtenPage(ListingPage({site}, site_.base())), /*toTheEnd=*/false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("22 Cedar Court"));
    EXPECT_EQ(shownParts(), QStringLiteral("0 31px")) << "styled, the stalled picture not in";
    EXPECT_TRUE(view_.page()->isLoading()) << "the site may still send the rest";
    EXPECT_TRUE(CaptureMoment::of(view_.page())->missing().isEmpty());
}

// A listing whose every fact row still holds the value before the last
// change, which the site's style sheet hides: without the sheet the page
// shows both, and the first is the old one.
QString ListingWithHiddenOldValues(const QString& sheet, const QString& extra = {})
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n  <head>\n    <meta charset=\"utf-8\">\n"
                          "    <title>12 Elm Road</title>\n"
                          "    <link rel=\"stylesheet\" href=\"%1\">\n  </head>\n"
                          "  <body>\n    <table class=\"facts\">\n"
                          "      <tr>\n        <th>Price:</th>\n        <td class=\"was\">$389,500</td>\n"
                          "        <td class=\"now\">$412,000</td>\n      </tr>\n"
                          "      <tr>\n        <th>Bedrooms:</th>\n        <td class=\"was\">4</td>\n"
                          "        <td class=\"now\">3</td>\n      </tr>\n"
                          "    </table>\n%2  </body>\n</html>\n")
        .arg(sheet, extra);
}

// The old values' sheet: they take no room on the page.
QByteArray HidingSheetAnswer(const QByteArray& path)
{
    if (path.endsWith(".css"))
        return test::HttpReply("200 OK", "Content-Type: text/css\r\nCache-Control: max-age=3600\r\n",
                               ".facts .was {\n  display: none;\n}\n");
    return SiteAnswer(path);
}

// What the page shows beside "Price:" at the moment it is ready: the first
// value cell the user sees.
const char kPriceShown[] = "Array.from(document.querySelectorAll('.facts tr:first-child td'))"
                           ".filter(c => c.getBoundingClientRect().width > 0).map(c => c.textContent)[0]";

TEST_F(FilePageNetwork, APageIsCapturedOnceItsStyleSheetIsInHoweverLateItComes)
{
    SlowSite site(HidingSheetAnswer);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    sites_ << QUrl(site.base());
    // A site that answers its sheet only after six seconds (past the
    // capture's bound for names, and far past any idle time of a part), and
    // one whose large sheet comes a piece at a time over five; a picture
    // that drips keeps each load open.
    const QString drip = QStringLiteral("    <img src=\"%1/drip/photo.png\" alt=\"\">\n").arg(site.base());
    int number = 0;
    for (const QString& sheet : {QStringLiteral("/slow/6000/css/site.css"), QStringLiteral("/trickle/5000/css/big.css")}) {
        QString shownAtReady;
        const auto readied = QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] {
            view_.page()->runJavaScript(QLatin1String(kPriceShown), [&](const QVariant& v) { shownAtReady = v.toString(); });
        });
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(show(writtenPage(ListingWithHiddenOldValues(site.base() + sheet, drip),
                                     QStringLiteral("listing%1.htm").arg(++number)),
                         /*toTheEnd=*/false))
            << sheet.toStdString();
        // (The site's timers may fire a little early.)
        EXPECT_GE(clock.elapsed(), sheet.startsWith(QLatin1String("/slow")) ? 5000 : 4000) << sheet.toStdString();
        ASSERT_TRUE(test::WaitFor([&] { return !shownAtReady.isEmpty(); }, 30000));
        QObject::disconnect(readied);
        EXPECT_EQ(shownAtReady, QStringLiteral("$412,000")) << sheet.toStdString();
        EXPECT_TRUE(CaptureMoment::of(view_.page())->missing().isEmpty());
        EXPECT_TRUE(view_.page()->isLoading()) << "the dripping picture still comes";
    }
}

TEST_F(FilePageNetwork, APageWhoseStyleSheetNeverEndsIsCapturedAsShownAtTheOuterBound)
{
    SlowSite site(HidingSheetAnswer);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    sites_ << QUrl(site.base());
    // The sheet's site sends its head, then a byte now and then, for ever.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(show(writtenPage(ListingWithHiddenOldValues(site.base() + QStringLiteral("/drip/site.css"))),
                     /*toTheEnd=*/false));
    EXPECT_GE(clock.elapsed(), kCaptureOuterBoundMs);
    EXPECT_EQ(CaptureMoment::of(view_.page())->missing(), QStringList{site.base() + QStringLiteral("/drip/site.css")});
}

TEST_F(FilePageNetwork, EveryShowingOfAPageIsToldOnceWhileAPictureDripsThroughThemAll)
{
    // The same hand-over file shown twenty times over, a new listing each
    // time, each load held open by a picture that drips; and a page at
    // another address between.
    SlowSite site(SiteAnswer);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    sites_ << QUrl(site.base());
    QStringList told;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] {
        view_.page()->runJavaScript(QStringLiteral("document.querySelector('h1').textContent"),
                                    [&](const QVariant& v) { told << v.toString(); });
    });
    QStringList expected;
    for (int i = 1; i <= 20; ++i) {
        const QString listing = QStringLiteral("%1 Cedar Court").arg(i);
        QString markup = ListingPage({}, site_.base(), {},
                                     QStringLiteral("      <img src=\"%1/drip/photo%2.png\" alt=\"\">\n")
                                         .arg(site.base())
                                         .arg(i));
        markup.replace(QStringLiteral("22 Cedar Court"), listing);
        const QString file = writtenPage(markup, i == 10 ? QStringLiteral("PAGE1.htm") : QStringLiteral("ViewSource.Htm"));
        expected << listing;
        view_.setUrl(QUrl::fromLocalFile(file));
        ASSERT_TRUE(test::WaitFor([&] { return told.size() == i; }, 60000))
            << i << ": " << told.join(QLatin1String(", ")).toStdString();
    }
    // Answered after anything the moment may still have to say.
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(told, expected);
}

// Told early, once its markup and style sheet are in while a late picture
// holds its load, a page is not told again at the load's end when its own
// script keeps it too busy to say, in time, which document the load ended
// on: no answer is no sign of another document.
TEST_F(FilePageNetwork, APageToldEarlyIsNotToldAgainWhenItIsTooBusyToAnswerAtItsLoadsEnd)
{
    SlowSite site(SiteAnswer);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    sites_ << QUrl(site.base());
    int told = 0;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] { ++told; });
    bool ended = false;
    QObject::connect(view_.page(), &QWebEnginePage::loadFinished, &view_, [&] { ended = true; });
    view_.setUrl(QUrl::fromLocalFile(writtenPage(
        ListingPage({}, site_.base(), {},
                    QStringLiteral("      <img src=\"%1/slow/1500/img/photo.png\" alt=\"\">\n").arg(site.base()) +
                        kBusyAfterItsLoad))));
    ASSERT_TRUE(test::WaitFor([&] { return told == 1; }, 30000));
    EXPECT_TRUE(view_.page()->isLoading()) << "told only once the late picture had come";
    ASSERT_TRUE(test::WaitFor([&] { return ended; }, 30000));
    // Answered once the page is free again, after the moment's look at the
    // load's end has gone unanswered.
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(told, 1);
}

// The same file handed over again with the next listing in it, after the
// listing before was told only at its load's end and then kept too busy by
// its own script to say in time which document the load ended on (as any
// page may be on a busy machine): the next listing is told by its own
// document, once its style sheet is in, never by the one it replaces at the
// same address.
TEST_F(FilePageNetwork, ThePageHandedOverAgainIsToldByItsOwnDocumentAfterOneTooBusyToSayWhichItWas)
{
    SlowSite site(SiteAnswer);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    sites_ << QUrl(site.base());
    // Its style sheet, the last part to come, keeps it from being told
    // before its load's end.
    const QString page =
        writtenPage(ListingPage({}, site.base() + QStringLiteral("/slow/1500"), {}, kBusyAfterItsLoad));
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("22 Cedar Court"));

    QString next = ListingPage({}, site.base() + QStringLiteral("/slow/1500"));
    next.replace(QStringLiteral("22 Cedar Court"), QStringLiteral("9 Aspen Way"));
    next.replace(QStringLiteral("/css/site.css"), QStringLiteral("/css/aspen.css"));
    writtenPage(next);
    int sheetsAtReady = -1;
    std::optional<QString> headlineAtReady;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] {
        sheetsAtReady = site.answered;
        view_.page()->runJavaScript(QStringLiteral("document.querySelector('h1').textContent"),
                                    [&](const QVariant& headline) { headlineAtReady = headline.toString(); });
    });
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(sheetsAtReady, 2) << "told before its own style sheet had come";
    // (A document replaced meanwhile answers nothing.)
    test::WaitFor([&] { return headlineAtReady.has_value(); }, 30000);
    EXPECT_EQ(headlineAtReady.value_or(QStringLiteral("(no answer)")), QStringLiteral("9 Aspen Way"));
    EXPECT_EQ(shownParts(), QStringLiteral("0 31px"));
}

// A gallery's script moves the page's own address while its photo still
// comes: a new hash, or replaceState or pushState of a hash or a query.
// Each showing is still told once, and the next showing of the same file
// once more.
TEST_F(FilePageNetwork, APageThatMovesItsOwnAddressIsToldOnceAtEachShowing)
{
    SlowSite site(SiteAnswer);
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    sites_ << QUrl(site.base());
    int told = 0;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] { ++told; });
    const char* const moves[] = {
        "location.hash = 'photo-' + step;",
        "history.replaceState(null, '', '#photo-' + step);",
        "history.replaceState(null, '', '?photo=' + step);",
        "history.pushState({photo: step}, '', '?photo=' + step);",
    };
    int number = 0;
    for (const char* move : moves) {
        ++number;
        const QString page = writtenPage(
            ListingPage({}, site_.base(), {},
                        QStringLiteral("      <img id=\"front\" src=\"%1/slow/1500/img/front%2.png\" alt=\"\">\n"
                                       "      <script>\n"
                                       "        var step = 1;\n"
                                       "        function show() { %3 }\n"
                                       "        show();\n"
                                       "        setTimeout(function () { step = 2; show(); }, 400);\n"
                                       "      </script>\n")
                            .arg(site.base())
                            .arg(number)
                            .arg(QLatin1String(move))),
            QStringLiteral("gallery%1.htm").arg(number));
        for (int showing = 1; showing <= 2; ++showing) {
            const int before = told;
            bool ended = false;
            const auto done = QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { ended = true; });
            view_.setUrl(QUrl::fromLocalFile(page));
            ASSERT_TRUE(test::WaitFor([&] { return told > before && ended; }, 60000)) << move << " " << showing;
            QObject::disconnect(done);
            // The view hears of the page's move on its own time, which a
            // busy machine may keep till after the load's end.
            EXPECT_TRUE(test::WaitFor([&] { return view_.url() != QUrl::fromLocalFile(page); }, 30000))
                << move << ": the page moved its address";
            // Answered after anything the moment may still have to say.
            evaluated(QStringLiteral("'settled'"));
            EXPECT_EQ(told - before, 1) << move << " " << showing;
        }
    }
}

// A page shown again takes its pictures from the program's cache, held
// until the page is read; its head script rewrites its query at once. It is
// told (well before the outer bound), its pictures come and its load ends.
TEST_F(FilePageNetwork, APageShownAgainWhoseHeadRewritesItsQueryIsToldOnce)
{
    const QString site = site_.base();
    const QString page = writtenPage(
        ListingPage({site, site, site}, site,
                    QStringLiteral("    <script>\n"
                                   "      history.replaceState(null, '', location.pathname + '?listing=22-cedar-court');\n"
                                   "    </script>\n")));
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    int told = 0;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] { ++told; });
    bool ended = false;
    QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { ended = true; });
    view_.setUrl(QUrl::fromLocalFile(page));
    ASSERT_TRUE(test::WaitFor([&] { return told == 1 && ended; }, kCaptureOuterBoundMs / 2)) << told << " " << ended;
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shownParts(), QStringLiteral("3 31px"));
    EXPECT_EQ(view_.url().query(), QStringLiteral("listing=22-cedar-court"));
}

// Sheets the engine never loads as the page's own: a link inside an inline
// svg (a site's icon saved with its style as a sheet), and, as controls,
// inside noscript, a comment and a template. Shown first, and shown again
// after it (its pictures then come from the program's cache, held until the
// page is read), the listing is told once at each showing, with nothing
// missing, long before the outer bound; and its load ends.
TEST_F(FilePageNetwork, ALinkTheEngineNeverLoadsAsASheetHoldsNothing)
{
    const QString sheet = site_.base() + QStringLiteral("/css/icon.css");
    const QString places[] = {
        QStringLiteral("      <svg class=\"icon\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
                       "        <link rel=\"stylesheet\" href=\"%1\"/>\n"
                       "        <path class=\"heart\" d=\"M8 14 2 8a3 3 0 0 1 6-4 3 3 0 0 1 6 4z\"/>\n"
                       "      </svg>\n"),
        QStringLiteral("      <noscript>\n        <link rel=\"stylesheet\" href=\"%1\">\n      </noscript>\n"),
        QStringLiteral("      <!-- <link rel=\"stylesheet\" href=\"%1\"> -->\n"),
        QStringLiteral("      <template>\n        <link rel=\"stylesheet\" href=\"%1\">\n      </template>\n"),
    };
    int number = 0;
    for (const QString& place : places) {
        ++number;
        const QString page =
            writtenPage(ListingPage({site_.base(), site_.base()}, site_.base(), {}, place.arg(sheet)),
                        QStringLiteral("icons%1.htm").arg(number));
        QWebEngineView view;
        view.resize(800, 600);
        KeepLocalFilesPrivate(view.page());
        int told = 0;
        QObject::connect(CaptureMoment::of(view.page()), &CaptureMoment::ready, &view, [&] { ++told; });
        for (const char* showing : {"first", "again"}) {
            const int before = told;
            bool ended = false;
            const auto done = QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&] { ended = true; });
            view.setUrl(QUrl::fromLocalFile(page));
            ASSERT_TRUE(test::WaitFor([&] { return told > before && ended; }, 10000))
                << place.toStdString() << " " << showing << ": told " << told - before << ", ended " << ended;
            QObject::disconnect(done);
            QVariant settled;
            view.page()->runJavaScript(QStringLiteral("'settled'"), [&](const QVariant& v) { settled = v; });
            ASSERT_TRUE(test::WaitFor([&] { return settled.isValid(); }));
            EXPECT_EQ(told - before, 1) << place.toStdString() << " " << showing;
            EXPECT_TRUE(CaptureMoment::of(view.page())->missing().isEmpty()) << place.toStdString() << " " << showing;
        }
    }
}

// A page of 5,000 style sheets, one of which never ends, whose own script
// then keeps it too busy to answer anything for a long while (as a loaded
// machine keeps it): it is told at the outer bound all the same, once.
TEST_F(FilePageNetwork, APageOfFiveThousandSheetsIsToldByTheOuterBoundHoweverBusy)
{
    SlowSite slow(SiteAnswer);
    ASSERT_TRUE(slow.listening());
    TakeServerAsSite(QUrl(slow.base()));
    sites_ << QUrl(slow.base());
    QString sheets = QStringLiteral("    <script>\n"
                                    "      setTimeout(function () {\n"
                                    "        var end = Date.now() + 25000;\n"
                                    "        while (Date.now() < end) {}\n"
                                    "      }, 18000);\n"
                                    "    </script>\n");
    for (int i = 1; i <= 5000; ++i)
        sheets += QStringLiteral("    <link rel=\"stylesheet\" href=\"%1/css/part%2.css\">\n").arg(site_.base()).arg(i);
    const QString dripping = slow.base() + QStringLiteral("/drip/theme.css");
    sheets += QStringLiteral("    <link rel=\"stylesheet\" href=\"%1\">\n").arg(dripping);
    int told = 0;
    QObject::connect(CaptureMoment::of(view_.page()), &CaptureMoment::ready, &view_, [&] { ++told; });
    QElapsedTimer clock;
    clock.start();
    view_.setUrl(QUrl::fromLocalFile(writtenPage(ListingPage({}, site_.base(), sheets))));
    ASSERT_TRUE(test::WaitFor([&] { return told > 0; }, kCaptureOuterBoundMs + 20000));
    // The window's own timers may be late on a busy machine; not by seconds.
    EXPECT_LT(clock.elapsed(), kCaptureOuterBoundMs + 3000);
    EXPECT_GE(clock.elapsed(), kCaptureOuterBoundMs - 100);
    EXPECT_TRUE(CaptureMoment::of(view_.page())->missing().contains(dripping))
        << CaptureMoment::of(view_.page())->missing().join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(told, 1);
}

// A script in the head that comes a piece at a time for longer than the
// outer bound holds the parser: the page is told at the bound as it is
// shown then (no text yet), and told again, once, when its markup has been
// read; its next showing is told as usual.
TEST_F(FilePageNetwork, APageWhoseHeadScriptTricklesIsToldAtTheBoundAndAgainOnceRead)
{
    SlowSite slow([](const QByteArray& path) {
        if (path.endsWith(".js"))
            return HttpReply("200 OK", "Content-Type: text/javascript\r\n",
                             "window.listingTools = {\n  gallery: true\n};\n" + QByteArray(2000, ' ') + "\n");
        return SiteAnswer(path);
    });
    ASSERT_TRUE(slow.listening());
    TakeServerAsSite(QUrl(slow.base()));
    sites_ << QUrl(slow.base());
    CaptureMoment* moment = CaptureMoment::of(view_.page());
    QStringList heard;
    QObject::connect(moment, &CaptureMoment::ready, &view_, [&] {
        heard << QStringLiteral("ready: ") + moment->missing().join(QLatin1String(", "));
    });
    QObject::connect(moment, &CaptureMoment::readyAgain, &view_, [&] { heard << QStringLiteral("read"); });
    QString headline;
    QObject::connect(moment, &CaptureMoment::readyAgain, &view_, [&] {
        view_.page()->runJavaScript(QStringLiteral("document.querySelector('h1').textContent"),
                                    [&](const QVariant& v) { headline = v.toString(); });
    });
    const QString page = writtenPage(ListingPage(
        {}, site_.base(),
        QStringLiteral("    <script src=\"%1/trickle/%2/js/tools.js\"></script>\n").arg(slow.base()).arg(kCaptureOuterBoundMs + 6000)));
    QElapsedTimer clock;
    clock.start();
    view_.setUrl(QUrl::fromLocalFile(page));
    ASSERT_TRUE(test::WaitFor([&] { return !heard.isEmpty(); }, kCaptureOuterBoundMs + 5000));
    EXPECT_GE(clock.elapsed(), kCaptureOuterBoundMs - 100);
    EXPECT_EQ(heard.value(0), QStringLiteral("ready: the page's text"));
    ASSERT_TRUE(test::WaitFor([&] { return heard.size() >= 2 && !headline.isEmpty(); }, 40000))
        << heard.join(QLatin1String(" | ")).toStdString();
    EXPECT_EQ(headline, QStringLiteral("22 Cedar Court"));
    EXPECT_TRUE(test::WaitFor([&] { return !view_.page()->isLoading(); }, 30000));
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("ready: the page's text"), QStringLiteral("read")}));

    // Shown again (its script now kept or asked anew): told once, as usual.
    heard.clear();
    ASSERT_TRUE(show(writtenPage(ListingPage({}, site_.base()), QStringLiteral("next.htm")), /*toTheEnd=*/true));
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("ready: ")});
}

TEST_F(FilePageNetwork, AFramelessPageStillHasNoWebRtcInTheFramesItsScriptsMake)
{
    const QString page = writtenPage(ListingPage(
        {}, QStringLiteral("http://static.nowhere.invalid"), {},
        QStringLiteral("      <script>\n"
                       "        var made = document.createElement('if' + 'rame');\n"
                       "        document.body.appendChild(made);\n"
                       "        var held = document.createElement('div');\n"
                       "        held.innerHTML = '<if' + 'rame></if' + 'rame>';\n"
                       "        document.body.appendChild(held);\n"
                       "        document.title = [window, made.contentWindow, held.firstChild.contentWindow]\n"
                       "          .map(function (w) { return typeof w.RTCPeerConnection; }).join('/');\n"
                       "      </script>\n")));
    ASSERT_TRUE(show(page, /*toTheEnd=*/true));
    EXPECT_EQ(view_.title(), QStringLiteral("undefined/undefined/undefined"));
}

} // namespace
} // namespace ff
