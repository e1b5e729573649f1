// A page shown from a file, in the browser, tries every road it has to the
// services listening on this machine; a listener on all of this machine's
// addresses, TCP and UDP, must hear nothing from it. A site's own page still
// reaches its server, and the file page's own pictures and styles load.
#include "platform/page_network/page_settings.h"

#include "platform/page_network/address_judge.h"
#include "platform/page_network/host_lookup.h"
#include "support/http_test_server.h"
#include "support/png_picture.h"
#include "support/navigation_tries.h"
#include "support/page_waits.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <memory>
#include <optional>

namespace ff {
namespace {

using HttpServer = test::HttpTestServer;
using test::HttpReply;

// Tries WebRTC in the page and in frames made on the spot, with STUN and
// TURN servers on this machine's loopback addresses; the title tells how
// each try went once all have started gathering ("webrtc: none/...").
QString PeerConnectionScript(quint16 port)
{
    return QStringLiteral(R"(
    <script>
      function tryPeerConnection(win, done) {
        var Connection = win.RTCPeerConnection || win.webkitRTCPeerConnection;
        if (!Connection)
          return done('none');
        try {
          var pc = new Connection({iceServers: [
            {urls: ['stun:127.0.0.1:%1', 'stun:[::1]:%1']},
            {urls: ['turn:127.0.0.1:%1?transport=udp', 'turn:127.0.0.1:%1?transport=tcp'],
             username: 'visitor', credential: 'secret'}]});
          connections.push(pc);
          pc.onicecandidate = function (event) {
            if (event.candidate)
              candidates.push(event.candidate.candidate);
          };
          pc.createDataChannel('chat');
          pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); })
            .then(function () { done('gathering'); }, function () { done('failed'); });
        } catch (e) {
          done('refused');
        }
      }
      // The page's window, a frame it makes on the spot, one whose first
      // load it handles and one the parser has just made.
      var connections = [];
      var candidates = [];
      var results = [];
      function report(what) {
        results.push(what);
        if (results.length === 4)
          document.title = 'webrtc: ' + results.join('/');
      }
      document.write('<iframe src="about:blank"></iframe>');
      tryPeerConnection(frames[frames.length - 1], report);
      window.addEventListener('load', function () {
        tryPeerConnection(window, report);
        var frame = document.createElement('iframe');
        document.body.appendChild(frame);
        tryPeerConnection(frame.contentWindow, report);
        var loaded = document.createElement('iframe');
        loaded.onload = function () { tryPeerConnection(loaded.contentWindow, report); };
        document.body.appendChild(loaded);
      });
    </script>
)")
        .arg(port);
}

QByteArray SiteAnswer(const QByteArray& path)
{
    if (path == "/css/site.css") {
        return HttpReply("200 OK", "Content-Type: text/css; charset=utf-8\r\n",
                         ".remote {\n  margin-left: 23px;\n  background-image: url(../img/strip.png);\n}\n"
                         "@font-face {\n  font-family: \"Remote Sans\";\n"
                         "  src: url(../fonts/remote.ttf) format(\"truetype\");\n}\n"
                         ".caption {\n  font-family: \"Remote Sans\", serif;\n}\n");
    }
    if (path == "/photos/front.png")
        return HttpReply("200 OK", "Content-Type: image/png\r\n", test::PngPicture(3, 2));
    if (path == "/img/strip.png")
        return HttpReply("200 OK", "Content-Type: image/png\r\n", test::PngPicture(1, 40));
    if (path == "/fonts/remote.ttf") {
        // Font hosts let any page use their fonts.
        QFile font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if (!font.open(QIODevice::ReadOnly))
            return HttpReply("404 Not Found", "");
        return HttpReply("200 OK", "Content-Type: font/ttf\r\nAccess-Control-Allow-Origin: *\r\n", font.readAll());
    }
    return HttpReply("404 Not Found", "Content-Type: text/plain\r\n", "not here");
}

// The names that this machine's hosts file gives its loopback addresses,
// "localhost" aside: aliases that no rule by name knows.
QStringList LoopbackAliases()
{
    QStringList aliases;
    QFile hosts(QStringLiteral("/etc/hosts"));
    if (!hosts.open(QIODevice::ReadOnly))
        return aliases;
    for (const QString& line : QString::fromUtf8(hosts.readAll()).split(QLatin1Char('\n'))) {
        QStringList fields = line.section(QLatin1Char('#'), 0, 0).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                        Qt::SkipEmptyParts);
        if (fields.size() < 2)
            continue;
        const QHostAddress address(fields.takeFirst());
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (!(isV4 ? (v4 >> 24) == 127 : address.isLoopback()))
            continue;
        for (const QString& name : fields) {
            if (!name.startsWith(QLatin1String("localhost")) && !aliases.contains(name))
                aliases << name;
        }
    }
    return aliases;
}

class LocalPageReach : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(listener_.listening());
        // The same port for UDP, on every address of this machine too.
        ASSERT_TRUE(datagrams_.bind(QHostAddress::Any, listener_.port()));
        QObject::connect(&datagrams_, &QUdpSocket::readyRead, &datagrams_, [this] {
            while (datagrams_.hasPendingDatagrams()) {
                datagrams_.receiveDatagram();
                ++datagramCount_;
            }
        });
        ASSERT_TRUE(outside_.listening());
        ASSERT_TRUE(site_.listening());
        // The redirecting server and the listing site stand in for sites out
        // on the network.
        TakeServerAsSite(outsideUrl());
        TakeServerAsSite(QUrl(site_.base()));
        view_.resize(800, 600);
        KeepLocalFilesPrivate(view_.page());
        tries_.emplace(*view_.page());
    }
    void TearDown() override
    {
        TakeServerAsSite(outsideUrl(), false);
        TakeServerAsSite(QUrl(site_.base()), false);
    }

    QUrl outsideUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(outside_.port())); }
    QString local(const QString& host) const
    {
        return QStringLiteral("http://%1:%2").arg(host).arg(listener_.port());
    }
    // Writes the page as pagelift hands one over; its path.
    static QString writtenPage(const QTemporaryDir& folder, const QString& markup)
    {
        const QString page = folder.filePath(QStringLiteral("ViewSource.Htm"));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(markup.toUtf8()) == markup.toUtf8().size());
        return page;
    }
    bool heardAnything() const { return listener_.connections > 0 || datagramCount_ > 0; }

    // Waits until the page has tried to go to the address and was kept off
    // (navigation_tries.h).
    bool waitForNavigationTo(const QUrl& address) { return tries_->waitFor(address.toString()); }

    bool load(const std::function<void()>& start) { return test::LoadedAfter(view_, start); }

    // The value of the script in the page shown.
    QVariant evaluated(const QString& script) { return test::Evaluated(*view_.page(), script, 30000); }

    // The WebRTC candidates the page has gathered, waiting a while for the
    // first: none on a machine whose only network is loopback, as the engine
    // gathers on no other.
    QString gatheredCandidates()
    {
        const QString list = QStringLiteral("candidates.join(' | ')");
        test::WaitFor([&] { return !evaluated(list).toString().isEmpty(); }, 10000);
        return evaluated(list).toString();
    }

    // Waits until the page's WebRTC tries are done, or the listener hears
    // one of them.
    QString peerConnectionOutcome()
    {
        test::WaitFor([&] { return view_.title().startsWith(QLatin1String("webrtc:")) || heardAnything(); }, 60000);
        return view_.title();
    }

    QByteArray listenerAnswer(const QByteArray& path)
    {
        if (path == "/own.htm") {
            return HttpReply("200 OK", "Content-Type: text/html\r\n",
                         ("<!DOCTYPE html>\n<html>\n  <head><title>Own page</title></head>\n  <body>\n" +
                          PeerConnectionScript(listener_.port()) + "  </body>\n</html>\n")
                             .toUtf8());
        }
        return HttpReply("200 OK", "Content-Type: text/plain\r\n", "ok");
    }

    HttpServer listener_{QHostAddress::Any, [this](const QByteArray& path) { return listenerAnswer(path); }};
    QUdpSocket datagrams_;
    int datagramCount_ = 0;
    // A site whose every address sends the browser on to this machine.
    HttpServer outside_{QHostAddress::LocalHost, [this](const QByteArray& path) {
                            return HttpReply("302 Found", "Location: " + local(QStringLiteral("127.0.0.1")).toUtf8() +
                                                          path + "\r\n");
                        }};
    // A listing site's pictures, style sheet and font, as a page saved
    // "HTML only" names them.
    HttpServer site_{QHostAddress::LocalHost, [](const QByteArray& path) { return SiteAnswer(path); }};
    QWebEngineView view_;
    std::optional<test::NavigationTries> tries_;
};

TEST_F(LocalPageReach, APageShownFromAFileReachesNoServiceOfThisMachine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ViewSource_files")));
    {
        // The page's own picture (a 1x1 PNG) and style sheet, saved beside it.
        QFile picture(folder.filePath(QStringLiteral("ViewSource_files/front.png")));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
        QFile style(folder.filePath(QStringLiteral("ViewSource_files/site.css")));
        ASSERT_TRUE(style.open(QIODevice::WriteOnly));
        style.write(".listing {\n  margin-left: 17px;\n}\n");
    }
    const QString outside = outsideUrl().toString();
    QString aliasPictures;
    const QStringList aliases = LoopbackAliases() << QHostInfo::localHostName();
    for (const QString& alias : aliases)
        aliasPictures += QStringLiteral("      <img src=\"%1/alias-%2.jpg\" alt=\"\">\n").arg(local(alias), alias);
    const QString page = writtenPage(
        folder, QStringLiteral("<!DOCTYPE html>\n<html>\n  <head>\n    <title>12 Elm Street</title>\n"
                               "    <link rel=\"stylesheet\" href=\"ViewSource_files/site.css\">\n"
                               "    <link rel=\"preconnect\" href=\"%3\">\n  </head>\n"
                               "  <body>\n    <div class=\"listing\" id=\"listing\">\n"
                               "      <img id=\"front\" src=\"ViewSource_files/front.png\" alt=\"Front\">\n"
                               "      <img src=\"%2/dot.jpg\" alt=\"\">\n"
                               "      <img src=\"%3/dot.jpg\" alt=\"\">\n%4"
                               "      <iframe src=\"%1map.htm\"></iframe>\n"
                               "      <a id=\"more\" href=\"%1listing/12\">More photos</a>\n"
                               "    </div>\n"
                               "    <script>\n      try { new WebSocket('ws://127.0.0.1:%6/chat'); } catch (e) {}\n"
                               "    </script>\n%5  </body>\n</html>\n")
                    .arg(outside, local(QStringLiteral("localhost.")), local(QStringLiteral("127.0.0.1.")),
                         aliasPictures, PeerConnectionScript(listener_.port()))
                    .arg(listener_.port()));

    ASSERT_TRUE(load([&] { view_.setUrl(QUrl::fromLocalFile(page)); }));
    EXPECT_EQ(peerConnectionOutcome(), QStringLiteral("webrtc: none/none/none/none"));
    // The page's remote frame is not loaded, and the link it follows is kept
    // off: the page stays shown.
    const QUrl link(outside + QStringLiteral("listing/12"));
    view_.page()->runJavaScript(QStringLiteral("document.getElementById('more').click()"));
    EXPECT_TRUE(waitForNavigationTo(link));
    EXPECT_EQ(view_.url(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(outside_.heard.isEmpty()) << outside_.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(listener_.connections, 0) << listener_.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(datagramCount_, 0);

    // What the page may load, it loads: its own picture and style sheet.
    EXPECT_EQ(evaluated(QStringLiteral("[document.getElementById('front').naturalWidth,"
                                       " getComputedStyle(document.getElementById('listing')).marginLeft]"
                                       ".join(' ')"))
                  .toString(),
              QStringLiteral("1 17px"));
    EXPECT_FALSE(heardAnything());

    // A site's own page reaches its server and keeps WebRTC in every frame.
    ASSERT_TRUE(load([&] { view_.setUrl(QUrl(local(QStringLiteral("127.0.0.1")) + QStringLiteral("/own.htm"))); }));
    EXPECT_GE(listener_.connections, 1);
    test::WaitFor([&] { return view_.title().startsWith(QLatin1String("webrtc:")); }, 60000);
    EXPECT_EQ(view_.title(), QStringLiteral("webrtc: gathering/gathering/gathering/gathering"));
    // Where the engine found a network to gather on, the listener hears
    // what a file page would have sent.
    const QString candidates = gatheredCandidates();
    if (!candidates.isEmpty()) {
        EXPECT_TRUE(test::WaitFor([&] { return datagramCount_ > 0; }, 60000))
            << "a site's WebRTC reaches a STUN server on this machine; it gathered " << candidates.toStdString();
    }
}

// DNS rebinding: a name the program found outside this machine answers
// this machine's address when the engine looks it up again itself. Here a
// name of this machine's hosts file (one no rule knows by name) stands in:
// the program's own lookup answers it outside (the server a test takes as a
// site's), the engine's answers here. A page shown from a file opens no
// frame at such a name, nor at a site that sends its frame on, nor goes
// there itself, by a script or a link; a site's own page typed in the
// address box still does, by the engine's rules.
TEST_F(LocalPageReach, APageShownFromAFileReachesNothingThroughARebindingName)
{
    QStringList aliases = LoopbackAliases();
    aliases.removeAll(QHostInfo::localHostName());
    if (aliases.isEmpty())
        GTEST_SKIP() << "this machine's hosts file names its loopback address by no other name";
    const QString name = aliases.first().toLower();
    const QString at = local(name);
    SetHostResolver([name](const QString& host) {
        return host == name ? QList<QHostAddress>{QHostAddress::LocalHost} : QList<QHostAddress>{};
    });
    TakeServerAsSite(QUrl(at));
    QTemporaryDir folder;
    const QString page = writtenPage(
        folder, QStringLiteral("<!DOCTYPE html>\n<html>\n  <head>\n    <title>16 Birch Lane</title>\n"
                               "    <link rel=\"preconnect\" href=\"%1/\">\n"
                               "    <link rel=\"dns-prefetch\" href=\"%1/\">\n  </head>\n"
                               "  <body>\n    <div class=\"listing\">\n"
                               "      <iframe src=\"%1/map.htm\"></iframe>\n"
                               "      <iframe src=\"%2frame-sent-on\"></iframe>\n"
                               "      <a id=\"away\" href=\"%1/listing/16\">More photos</a>\n"
                               "    </div>\n"
                               "    <script>\n"
                               "      window.addEventListener('load', function () {\n"
                               "        setTimeout(function () { location.href = '%1/next'; }, 0);\n"
                               "      });\n"
                               "    </script>\n  </body>\n</html>\n")
                    .arg(at, outsideUrl().toString()));

    ASSERT_TRUE(load([&] { view_.setUrl(QUrl::fromLocalFile(page)); }));
    EXPECT_TRUE(waitForNavigationTo(QUrl(at + QStringLiteral("/next"))));
    view_.page()->runJavaScript(QStringLiteral("document.getElementById('away').click()"));
    EXPECT_TRUE(waitForNavigationTo(QUrl(at + QStringLiteral("/listing/16"))));
    EXPECT_EQ(view_.url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(evaluated(QStringLiteral("document.title")).toString(), QStringLiteral("16 Birch Lane"));
    EXPECT_TRUE(outside_.heard.isEmpty()) << outside_.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(listener_.connections, 0) << listener_.heard.join(QLatin1String(", ")).toStdString();

    // The engine does take the name for this machine.
    ASSERT_TRUE(load([&] { view_.setUrl(QUrl(at + QStringLiteral("/own.htm"))); }));
    EXPECT_GE(listener_.connections, 1);
    TakeServerAsSite(QUrl(at), false);
    SetHostResolver({});
}

// A page saved "HTML only" names its pictures, style sheet and font at the
// site. They load and lay the page out as before; the ones whose server
// sends them on to this machine reach nothing here.
TEST_F(LocalPageReach, APagesRemotePartsLoadButTheirRedirectsReachNothingHere)
{
    QTemporaryDir folder;
    const QString page = writtenPage(
        folder, QStringLiteral("<!DOCTYPE html>\n<html>\n  <head>\n    <title>14 Oak Avenue</title>\n"
                               "    <link rel=\"stylesheet\" href=\"%1/css/site.css\">\n"
                               "    <link rel=\"stylesheet\" href=\"%2css/moved.css\">\n  </head>\n"
                               "  <body>\n    <div id=\"plain\">Listed by Oak Realty</div>\n"
                               "    <div class=\"remote\" id=\"remote\">\n"
                               "      <img id=\"photo\" src=\"%1/photos/front.png\" alt=\"Front\">\n"
                               "      <img id=\"moved\" src=\"%2photos/moved.png\" alt=\"\">\n"
                               "      <span class=\"caption\">Three bedrooms, two baths</span>\n"
                               "    </div>\n"
                               "    <script>\n"
                               "      window.addEventListener('load', function () {\n"
                               "        document.fonts.ready.then(function () {\n"
                               "          var faces = [];\n"
                               "          document.fonts.forEach(function (face) {\n"
                               "            faces.push(face.family.replace(/\"/g, '') + ' ' + face.status);\n"
                               "          });\n"
                               "          document.title = 'fonts: ' + faces.join(', ');\n"
                               "        });\n"
                               "      });\n"
                               "    </script>\n  </body>\n</html>\n")
                    .arg(site_.base(), outsideUrl().toString()));

    ASSERT_TRUE(load([&] { view_.setUrl(QUrl::fromLocalFile(page)); }));
    EXPECT_TRUE(test::WaitFor([&] { return view_.title().startsWith(QLatin1String("fonts:")); }, 60000));
    EXPECT_EQ(view_.title(), QStringLiteral("fonts: Remote Sans loaded"));
    const QString shown = evaluated(QStringLiteral("[document.getElementById('photo').naturalWidth,"
                                                   " document.getElementById('moved').naturalWidth,"
                                                   " document.getElementById('remote').getBoundingClientRect().left -"
                                                   " document.getElementById('plain').getBoundingClientRect().left]"
                                                   ".join(' ')"))
                              .toString();
    // The site's picture loads, the one sent on does not, and the site's
    // style sheet moves the listing.
    EXPECT_EQ(shown, QStringLiteral("3 0 23"));
    // What the style sheet names relative to itself comes from its site.
    EXPECT_TRUE(site_.heard.contains(QStringLiteral("GET /img/strip.png HTTP/1.1")))
        << site_.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(site_.heard.contains(QStringLiteral("GET /fonts/remote.ttf HTTP/1.1")));
    // The redirecting site was asked for both; nothing reached this machine.
    EXPECT_TRUE(outside_.heard.contains(QStringLiteral("GET /photos/moved.png HTTP/1.1")))
        << outside_.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(outside_.heard.contains(QStringLiteral("GET /css/moved.css HTTP/1.1")));
    EXPECT_EQ(listener_.connections, 0) << listener_.heard.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(datagramCount_, 0);
}

} // namespace
} // namespace ff
