// The program's fetch of a page's remote parts: it goes only to addresses it
// looked up and found outside this machine, follows redirects itself and
// judges each the same way, and keeps to its bounds; a site silent while
// the link brings other fetches' bytes is not taken for one that stopped.
#include "platform/page_network/checked_fetch.h"

#include "platform/page_network/host_lookup.h"
#include "platform/page_network/address_judge.h"
#include "support/http_test_server.h"
#include "support/slow_site.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <optional>

namespace ff {
namespace {

using test::HttpReply;
using test::HttpTestServer;

QByteArray HeaderValue(const CheckedFetch::Headers& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

struct Outcome {
    std::optional<FetchRefusal> refused; // empty when fetched
    QByteArray contentType;
    QByteArray body;
};

class CheckedFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(listener_.listening());
        ASSERT_TRUE(site_.listening());
        // The site stands in for one out on the network, by its address and
        // by a name only the program's resolver knows.
        TakeServerAsSite(QUrl(site_.base()));
        TakeServerAsSite(named(QString()));
        SetHostResolver([](const QString& host) -> QList<QHostAddress> {
            if (host == QLatin1String("cdn.listings.test") || host == QLatin1String("rebound.test"))
                return {QHostAddress(QStringLiteral("127.0.0.1"))};
            if (host == QLatin1String("printer.lan"))
                return {QHostAddress(QStringLiteral("127.0.1.1"))};
            return {};
        });
    }
    void TearDown() override
    {
        TakeServerAsSite(QUrl(site_.base()), false);
        TakeServerAsSite(named(QString()), false);
        SetHostResolver({});
    }

    QUrl named(const QString& path) const
    {
        return QUrl(QStringLiteral("http://cdn.listings.test:%1%2").arg(site_.port()).arg(path));
    }
    QByteArray toListener(const char* host) const
    {
        return QByteArray("Location: http://") + host + ':' + QByteArray::number(listener_.port()) + "/admin\r\n";
    }

    Outcome fetch(const QUrl& address, FetchBounds bounds = {})
    {
        Outcome outcome;
        bool over = false;
        CheckedFetch fetch(&manager_, address, {{"User-Agent", "Listing viewer"}}, bounds);
        QObject::connect(&fetch, &CheckedFetch::fetched, [&](const QByteArray& type, const QByteArray& body) {
            outcome.contentType = type;
            outcome.body = body;
            over = true;
        });
        QObject::connect(&fetch, &CheckedFetch::refused, [&](FetchRefusal why) {
            outcome.refused = why;
            over = true;
        });
        fetch.start();
        EXPECT_TRUE(test::WaitFor([&] { return over; }, 60000)) << address.toString().toStdString();
        return outcome;
    }

    QByteArray siteAnswer(const QByteArray& path)
    {
        if (path == "/photos/front.png")
            return HttpReply("200 OK", "Content-Type: image/png\r\n", "front photo");
        if (path.startsWith("/hop/")) {
            const int left = path.mid(5).toInt();
            return left == 0 ? HttpReply("200 OK", "Content-Type: text/css\r\n", ".listing { margin: 0 }")
                             : HttpReply("302 Found", "Location: /hop/" + QByteArray::number(left - 1) + "\r\n");
        }
        if (path == "/home")
            return HttpReply("302 Found", toListener("127.0.0.1"));
        if (path == "/alias")
            return HttpReply("301 Moved Permanently", toListener("printer.lan"));
        if (path == "/rebound")
            return HttpReply("307 Temporary Redirect", toListener("rebound.test"));
        if (path == "/v6")
            return HttpReply("308 Permanent Redirect", toListener("[::1]"));
        if (path == "/file")
            return HttpReply("302 Found", "Location: file:///etc/passwd\r\n");
        if (path == "/large")
            return HttpReply("200 OK", "Content-Type: image/jpeg\r\n", QByteArray(2000, 'x'));
        if (path == "/large-unsized") // no length: the end of the answer is the end of the connection
            return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n" + QByteArray(2000, 'x');
        if (path == "/slow")
            return {}; // never answers
        return HttpReply("404 Not Found", "Content-Type: text/plain\r\n", "not here");
    }

    HttpTestServer listener_{QHostAddress::Any,
                             [](const QByteArray&) { return HttpReply("200 OK", "Content-Type: text/plain\r\n", "ok"); }};
    HttpTestServer site_{QHostAddress::LocalHost, [this](const QByteArray& path) { return siteAnswer(path); }};
    QNetworkAccessManager manager_;
};

TEST_F(CheckedFetchTest, ASitesPartIsFetchedFromTheAddressItsNameWasFoundAt)
{
    // The name is known only to the program's lookup: the request goes to
    // the address found there, with the site's name in its Host header.
    const Outcome named = fetch(this->named(QStringLiteral("/photos/front.png#view")));
    ASSERT_FALSE(named.refused);
    EXPECT_EQ(named.contentType, QByteArray("image/png"));
    EXPECT_EQ(named.body, QByteArray("front photo"));
    ASSERT_EQ(site_.heads.size(), 1);
    EXPECT_TRUE(site_.heads[0].startsWith("GET /photos/front.png HTTP/1.1\r\n")) << site_.heads[0].toStdString();
    EXPECT_TRUE(site_.heads[0].contains("\r\nHost: cdn.listings.test:" + QByteArray::number(site_.port()) + "\r\n"));
    EXPECT_TRUE(site_.heads[0].contains("\r\nUser-Agent: Listing viewer\r\n"));

    // Redirects are followed, relative ones against the site's name, up to
    // the bound.
    const Outcome hops = fetch(this->named(QStringLiteral("/hop/3")), {.mostRedirects = 3});
    ASSERT_FALSE(hops.refused);
    EXPECT_EQ(hops.body, QByteArray(".listing { margin: 0 }"));
    EXPECT_TRUE(site_.heads.last().contains("\r\nHost: cdn.listings.test:"));
    EXPECT_EQ(fetch(this->named(QStringLiteral("/hop/4")), {.mostRedirects = 3}).refused,
              FetchRefusal::TooManyRedirects);
    EXPECT_EQ(listener_.connections, 0);
}

TEST_F(CheckedFetchTest, NothingGoesToThisMachineNorPastTheBounds)
{
    const struct {
        const char* path;
        FetchBounds bounds;
        FetchRefusal refused;
    } cases[] = {
        // A site's redirect to this machine, by address or by a name that
        // resolves here.
        {"/home", {}, FetchRefusal::ThisMachine},
        {"/alias", {}, FetchRefusal::ThisMachine},
        {"/rebound", {}, FetchRefusal::ThisMachine},
        {"/v6", {}, FetchRefusal::ThisMachine},
        {"/file", {}, FetchRefusal::Failed},
        {"/missing", {}, FetchRefusal::Failed},
        {"/large", {.mostBytes = 1000}, FetchRefusal::TooLarge},
        {"/large-unsized", {.mostBytes = 1000}, FetchRefusal::TooLarge},
        {"/slow", {.mostMs = 500}, FetchRefusal::TooSlow},
        // Nothing for a while: given up long before the fetch's own bound.
        {"/slow", {.mostMs = 60000, .mostIdleMs = 300}, FetchRefusal::TooSlow},
    };
    for (const auto& c : cases) {
        const Outcome outcome = fetch(QUrl(site_.base() + QLatin1String(c.path)), c.bounds);
        EXPECT_EQ(outcome.refused, c.refused) << c.path;
        EXPECT_TRUE(outcome.body.isEmpty()) << c.path;
    }
    // Straight to this machine, by address or name: nothing is sent.
    for (const char* address : {"http://127.0.0.1:%1/", "http://localhost.:%1/", "http://printer.lan:%1/",
                                "https://[::1]:%1/", "http://0.0.0.0:%1/"}) {
        EXPECT_EQ(fetch(QUrl(QString::fromLatin1(address).arg(listener_.port()))).refused, FetchRefusal::ThisMachine)
            << address;
    }
    EXPECT_EQ(listener_.connections, 0) << listener_.heard.join(QLatin1String(", ")).toStdString();
}

TEST_F(CheckedFetchTest, AStreamedBodyIsHandedOverAsItComesAfterItsAnswer)
{
    QList<QByteArray> events;
    bool over = false;
    CheckedFetch fetch(&manager_, this->named(QStringLiteral("/hop/1")), {});
    fetch.setStreamed(true);
    QObject::connect(&fetch, &CheckedFetch::answered, [&](int status, const QByteArray& type) {
        events << "answered " + QByteArray::number(status) + " " + type;
        EXPECT_EQ(fetch.answerHeader("content-type"), type);
    });
    QObject::connect(&fetch, &CheckedFetch::redirected,
                     [&](const QUrl& from, int status, const QUrl& to, const CheckedFetch::Headers& headers) {
                         events << "redirected " + from.path().toLatin1() + " " + QByteArray::number(status) + " " +
                                       to.path().toLatin1() + " " + HeaderValue(headers, "Location");
                     });
    QObject::connect(&fetch, &CheckedFetch::received, [&](const QByteArray& chunk) { events << "received " + chunk; });
    QObject::connect(&fetch, &CheckedFetch::fetched, [&](const QByteArray&, const QByteArray& body) {
        events << "fetched " + body;
        over = true;
    });
    QObject::connect(&fetch, &CheckedFetch::refused, [&](FetchRefusal) { over = true; });
    fetch.start();
    EXPECT_TRUE(events.isEmpty()) << "nothing inside start()";
    ASSERT_TRUE(test::WaitFor([&] { return over; }, 60000));
    // The redirect's own answer is told as such (the cache may keep it), not
    // as the one fetched; the body is handed over once, as it came, and not
    // kept. The answer came from where the redirect led.
    EXPECT_EQ(events, (QList<QByteArray>{"redirected /hop/1 302 /hop/0 /hop/0", "answered 200 text/css",
                                         "received .listing { margin: 0 }", "fetched "}));
    EXPECT_EQ(fetch.finalAddress(), named(QStringLiteral("/hop/0")));
}

// A fetch under way beside others: how it ended, once it has.
struct Running {
    Running(QNetworkAccessManager* manager, const QUrl& address, FetchBounds bounds)
        : fetch(manager, address, {}, bounds)
    {
        QObject::connect(&fetch, &CheckedFetch::fetched, [this](const QByteArray&, const QByteArray& body) {
            outcome.body = body;
            over = true;
        });
        QObject::connect(&fetch, &CheckedFetch::refused, [this](FetchRefusal why) {
            outcome.refused = why;
            over = true;
        });
        fetch.start();
    }
    CheckedFetch fetch;
    Outcome outcome;
    bool over = false;
};

TEST_F(CheckedFetchTest, ASiteSilentWhileTheLinkBringsOtherBytesIsWaitedForAndGivenUpOnceAllIsQuiet)
{
    // A large style sheet arrives in pieces over three seconds, while a
    // picture's site says nothing for two and a half: on a busy slow link
    // that silence may be the link's, and the picture is waited for.
    test::SlowSite site([](const QByteArray& path) {
        return HttpReply("200 OK", path.startsWith("/css/") ? "Content-Type: text/css\r\n" : "Content-Type: image/png\r\n",
                         QByteArray(24000, 'x'));
    });
    ASSERT_TRUE(site.listening());
    TakeServerAsSite(QUrl(site.base()));
    LinkActivity link;
    const FetchBounds bounds{.mostMs = 0, .mostIdleMs = 1000, .link = &link};
    Running sheet(&manager_, QUrl(site.base() + QStringLiteral("/trickle/3000/css/site.css")), bounds);
    Running picture(&manager_, QUrl(site.base() + QStringLiteral("/slow/2500/photo.png")), bounds);
    ASSERT_TRUE(test::WaitFor([&] { return sheet.over && picture.over; }, 30000));
    EXPECT_EQ(sheet.outcome.refused, std::nullopt);
    EXPECT_EQ(picture.outcome.refused, std::nullopt) << "given up while the sheet's bytes came";
    EXPECT_EQ(picture.outcome.body.size(), 24000);

    // A site that has stopped answering is given up once nothing has come
    // over the link for as long, and so is one that drips a byte now and
    // then: no packet's worth comes, for it or for the link.
    Running dripping(&manager_, QUrl(site.base() + QStringLiteral("/drip/photo.png")), bounds);
    Running stopped(&manager_, QUrl(site_.base() + QStringLiteral("/slow")), bounds);
    ASSERT_TRUE(test::WaitFor([&] { return stopped.over && dripping.over; }, 30000));
    EXPECT_EQ(stopped.outcome.refused, FetchRefusal::TooSlow);
    EXPECT_EQ(dripping.outcome.refused, FetchRefusal::TooSlow);
    TakeServerAsSite(QUrl(site.base()), false);
}

// The test root that signed the site's certificate, for "cdn.listings.test".
QSslConfiguration SiteTls()
{
    const QString folder = QStringLiteral(FF_FIXTURES_DIR "/browser/tls/");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(folder + QStringLiteral("site.pem")).value(0));
    QFile key(folder + QStringLiteral("site.key"));
    if (key.open(QIODevice::ReadOnly))
        tls.setPrivateKey(QSslKey(&key, QSsl::Rsa));
    return tls;
}

// Makes the test root one the program trusts, while it lives.
class TrustedTestRoot {
public:
    TrustedTestRoot()
    {
        QSslConfiguration trusting = before_;
        trusting.addCaCertificates(QStringLiteral(FF_FIXTURES_DIR "/browser/tls/ca.pem"));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedTestRoot() { QSslConfiguration::setDefaultConfiguration(before_); }

private:
    const QSslConfiguration before_ = QSslConfiguration::defaultConfiguration();
};

TEST_F(CheckedFetchTest, AnHttpsSiteReachedByAddressShowsACertificateForItsName)
{
    HttpTestServer secure(
        QHostAddress::LocalHost,
        [](const QByteArray&) { return HttpReply("200 OK", "Content-Type: image/png\r\n", "secure photo"); },
        SiteTls());
    ASSERT_TRUE(secure.listening());
    const QUrl byName(QStringLiteral("https://cdn.listings.test:%1/photos/front.png").arg(secure.port()));
    const QUrl byAddress(QStringLiteral("https://127.0.0.1:%1/photos/front.png").arg(secure.port()));
    TakeServerAsSite(byName);
    TakeServerAsSite(byAddress);
    {
        const TrustedTestRoot trusted;
        const Outcome fetched = fetch(byName);
        ASSERT_FALSE(fetched.refused);
        EXPECT_EQ(fetched.body, QByteArray("secure photo"));
        EXPECT_TRUE(secure.heads.value(0).contains("\r\nHost: cdn.listings.test:")) << secure.heads.value(0).toStdString();
        // The certificate names the site, not the address.
        EXPECT_EQ(fetch(byAddress).refused, FetchRefusal::Failed);
    }
    // A certificate from a root nobody trusts is refused (on a new
    // connection: the manager keeps one's trust while it keeps the
    // connection).
    manager_.clearConnectionCache();
    EXPECT_EQ(fetch(byName).refused, FetchRefusal::Failed);
    EXPECT_EQ(secure.heads.size(), 1);
    TakeServerAsSite(byName, false);
    TakeServerAsSite(byAddress, false);
}

} // namespace
} // namespace ff
