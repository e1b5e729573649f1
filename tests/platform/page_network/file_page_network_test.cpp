// A page shown from a file gets its remote parts through the program, and
// nothing of it waits on the network: names that never answer leave the
// page shown and loaded without their parts, a page shown again takes its
// parts from the program's cache, a part that never finishes is dropped,
// and a frameless page keeps its WebRTC guard for the frames its scripts
// make.
#include "platform/page_network/address_judge.h"
#include "platform/page_network/host_lookup.h"
#include "platform/page_network/page_settings.h"
#include "support/http_test_server.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace ff {
namespace {

using test::HttpReply;
using test::HttpTestServer;

// A listing page saved "HTML only": its pictures and style sheet stay at
// the site's hosts.
QString ListingPage(const QStringList& pictureHosts, const QString& styleHost, const QString& extra = {})
{
    QString gallery;
    for (int i = 0; i < pictureHosts.size(); ++i)
        gallery += QStringLiteral("        <li><img class=\"photo\" src=\"%1/img/photo%2.png\" alt=\"Photo %2\"></li>\n")
                       .arg(pictureHosts[i])
                       .arg(i + 1);
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n  <head>\n    <meta charset=\"utf-8\">\n"
                          "    <title>22 Cedar Court</title>\n"
                          "    <link rel=\"stylesheet\" href=\"%1/css/site.css\">\n  </head>\n"
                          "  <body>\n    <main class=\"listing\">\n"
                          "      <h1 class=\"address\">22 Cedar Court</h1>\n"
                          "      <dl class=\"facts\">\n        <dt>Price:</dt>\n        <dd>\n          $412,000\n"
                          "        </dd>\n      </dl>\n      <ul class=\"gallery\">\n%2      </ul>\n%3"
                          "    </main>\n  </body>\n</html>\n")
        .arg(styleHost, gallery, extra);
}

class FilePageNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site_.listening());
        view_.resize(800, 600);
        KeepLocalFilesPrivate(view_.page());
    }
    void TearDown() override { SetHostResolver({}); }

    QString writtenPage(const QString& markup)
    {
        const QString page = folder_.filePath(QStringLiteral("ViewSource.Htm"));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(markup.toUtf8());
        return page;
    }
    bool load(const QString& page)
    {
        bool finished = false;
        const auto done =
            QObject::connect(&view_, &QWebEngineView::loadFinished, &view_, [&] { finished = true; });
        view_.setUrl(QUrl::fromLocalFile(page));
        const bool came = test::WaitFor([&] { return finished; }, 60000);
        QObject::disconnect(done);
        return came;
    }
    QString evaluated(const QString& script)
    {
        QVariant value;
        view_.page()->runJavaScript(script, [&](const QVariant& result) { value = result; });
        test::WaitFor([&] { return value.isValid(); });
        return value.toString();
    }

    HttpTestServer site_{QHostAddress::LocalHost, [](const QByteArray& path) {
                             if (path.startsWith("/css/"))
                                 return HttpReply("200 OK",
                                                  "Content-Type: text/css\r\nCache-Control: max-age=3600\r\n",
                                                  ".listing {\n  margin-left: 31px;\n}\n");
                             return HttpReply("200 OK", "Content-Type: image/png\r\nCache-Control: max-age=3600\r\n",
                                              QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlE"
                                                                     "QVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
                         }};
    QTemporaryDir folder_;
    QWebEngineView view_;
};

// A resolver that never answers while the test runs (a hotel's or an
// office's network whose DNS hangs).
struct SilentResolver {
    std::mutex mutex;
    std::condition_variable released;
    bool letGo = false;
    std::atomic<int> asked{0};

    ~SilentResolver() { release(); }
    void release()
    {
        std::lock_guard lock(mutex);
        letGo = true;
        released.notify_all();
    }
};

TEST_F(FilePageNetwork, APageWhoseHostsNeverAnswerIsShownAndLoadedWithoutTheirParts)
{
    auto silent = std::make_shared<SilentResolver>();
    SetHostResolver([silent](const QString&) {
        ++silent->asked;
        std::unique_lock lock(silent->mutex);
        silent->released.wait(lock, [&] { return silent->letGo; });
        return QList<QHostAddress>{};
    });
    QStringList hosts;
    for (int i = 1; i <= 12; ++i)
        hosts << QStringLiteral("http://img%1.silent-photos.example").arg(i);
    const QString page = writtenPage(ListingPage(hosts, QStringLiteral("http://static.silent-photos.example")));

    // The window's thread keeps turning all along: a timer of its own fires.
    int turns = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++turns; });
    heartbeat.start(5);
    ASSERT_TRUE(load(page));
    heartbeat.stop();
    // Loaded while no name has an answer: nothing waited for one. Every
    // name the page names is looked up, each once (their threads may still
    // be on their way to the resolver).
    EXPECT_GT(turns, 0);
    EXPECT_TRUE(test::WaitFor([&] { return silent->asked >= 13; }, 30000));
    EXPECT_EQ(silent->asked, 13);
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("22 Cedar Court"));
    EXPECT_EQ(evaluated(QStringLiteral("String(document.querySelector('.photo').naturalWidth)")), QStringLiteral("0"));
    silent->release();
}

TEST_F(FilePageNetwork, APageShownAgainTakesItsPartsFromTheProgramsCache)
{
    const QString site = site_.base();
    TakeServerAsSite(QUrl(site));
    const QString page = writtenPage(ListingPage({site, site, site}, site));
    ASSERT_TRUE(load(page));
    const QString shown = QStringLiteral("[document.querySelector('.photo').naturalWidth,"
                                         " getComputedStyle(document.querySelector('.listing')).marginLeft].join(' ')");
    EXPECT_EQ(evaluated(shown), QStringLiteral("1 31px"));
    const qsizetype heard = site_.heard.size();
    EXPECT_EQ(heard, 4) << site_.heard.join(QLatin1String(", ")).toStdString();
    ASSERT_TRUE(load(page));
    EXPECT_EQ(evaluated(shown), QStringLiteral("1 31px"));
    EXPECT_EQ(site_.heard.size(), heard) << "nothing asked of the site again";
    TakeServerAsSite(QUrl(site), false);
}

TEST_F(FilePageNetwork, APartThatNeverFinishesDoesNotHoldThePagesLoad)
{
    // A server that sends a picture's head and the start of it, then
    // nothing, keeping the connection open.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                            QByteArray::number(png.data().size()) + "\r\n\r\n" + png.data().left(64);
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
    ASSERT_TRUE(load(writtenPage(ListingPage({site}, site_.base()))));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1').textContent")), QStringLiteral("22 Cedar Court"));
    EXPECT_EQ(evaluated(QStringLiteral("String(document.querySelector('.photo').naturalWidth)")), QStringLiteral("0"));
    TakeServerAsSite(QUrl(site), false);
}

TEST_F(FilePageNetwork, AFramelessPageStillHasNoWebRtcInTheFramesItsScriptsMake)
{
    const QString page = writtenPage(ListingPage(
        {}, QStringLiteral("http://static.nowhere.invalid"),
        QStringLiteral("      <script>\n"
                       "        var made = document.createElement('if' + 'rame');\n"
                       "        document.body.appendChild(made);\n"
                       "        var held = document.createElement('div');\n"
                       "        held.innerHTML = '<if' + 'rame></if' + 'rame>';\n"
                       "        document.body.appendChild(held);\n"
                       "        document.title = [window, made.contentWindow, held.firstChild.contentWindow]\n"
                       "          .map(function (w) { return typeof w.RTCPeerConnection; }).join('/');\n"
                       "      </script>\n")));
    ASSERT_TRUE(load(page));
    EXPECT_EQ(view_.title(), QStringLiteral("undefined/undefined/undefined"));
}

} // namespace
} // namespace ff
