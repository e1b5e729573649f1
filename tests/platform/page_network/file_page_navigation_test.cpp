// A page shown from a file stays shown whatever it does to leave: its links,
// its scripts during and after the load, its frames, a meta refresh, a form,
// a new window, to any address. A blob: page it makes reaches nothing on
// this machine. What the user and the program open still opens.
#include "platform/page_network/file_page_navigation.h"

#include "platform/page_network/address_judge.h"
#include "platform/page_network/page_settings.h"
#include "support/http_test_server.h"
#include "support/navigation_tries.h"
#include "support/page_waits.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineHistory>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <optional>

namespace ff {
namespace {

using Nav = QWebEngineNavigationRequest;
using test::HttpReply;
using test::HttpTestServer;

TEST(FilePageNavigationRule, APageShownFromAFileOpensNothingOfItsOwn)
{
    const QUrl shown = QUrl::fromLocalFile(QStringLiteral("/home/ann/Fieldferry/User/Taken/ViewSource.Htm"));
    const QUrl madeBlob(QStringLiteral("blob:file:///7319c9a3-451d-43a0-886f-9afd005f7b18"));
    const QUrl site(QStringLiteral("https://www.pisos.example/es/venta/madrid/12"));
    const QUrl typed(QStringLiteral("https://pisos.example/es/venta/madrid/12"));
    const QUrl here(QStringLiteral("http://127.0.0.1:8000/"));
    const QUrl rootRelative(QStringLiteral("file:///es/venta/madrid/13"));
    const QUrl otherFile(QStringLiteral("file:///etc/hostname"));
    const QUrl ownFrame = QUrl::fromLocalFile(QStringLiteral("/home/ann/Fieldferry/User/Taken/ViewSource_files/map.htm"));
    const struct {
        const char* what;
        QUrl shown;
        QUrl target;
        Nav::NavigationType kind;
        bool mainFrame;
        QUrl userTarget;
        bool kept;
    } cases[] = {
        {"a link to the site", shown, site, Nav::LinkClickedNavigation, true, {}, true},
        {"a root-relative link", shown, rootRelative, Nav::LinkClickedNavigation, true, {}, true},
        {"a script to another file", shown, otherFile, Nav::OtherNavigation, true, {}, true},
        {"a script to a blob it made", shown, madeBlob, Nav::LinkClickedNavigation, true, {}, true},
        {"a script to about:blank", shown, QUrl(QStringLiteral("about:blank")), Nav::OtherNavigation, true, {}, true},
        {"a form", shown, here, Nav::FormSubmittedNavigation, true, {}, true},
        // A script or a frame during the program's own load of the page,
        // and a meta refresh: the engine calls them redirects.
        {"a script during the load", shown, here, Nav::RedirectNavigation, true, shown, true},
        {"a script during the load, to a file", shown, otherFile, Nav::RedirectNavigation, true, shown, true},
        {"a meta refresh after the load", shown, site, Nav::RedirectNavigation, true, {}, true},
        // A typed address is sent on by its site, to the web only.
        {"a site's redirect of a typed address", shown, site, Nav::RedirectNavigation, true, typed, false},
        {"a redirect to a file while an address opens", shown, otherFile, Nav::RedirectNavigation, true, typed, true},
        // The user's and the program's own.
        {"a typed address", shown, site, Nav::TypedNavigation, true, {}, false},
        {"another page from a file", shown, rootRelative, Nav::TypedNavigation, true, {}, false},
        // A step through the history the program did not ask for, from a
        // page from a file or to one (the document being left, or the one
        // gone to).
        {"a step back it took", shown, site, Nav::BackForwardNavigation, true, {}, true},
        {"a step back to a file page", site, shown, Nav::BackForwardNavigation, true, {}, true},
        {"reload", shown, shown, Nav::ReloadNavigation, true, {}, false},
        // Frames load inside the page, under its filter, but none from the
        // network.
        {"a frame in the page's folder", shown, ownFrame, Nav::OtherNavigation, false, shown, false},
        {"a srcdoc frame", shown, QUrl(QStringLiteral("about:srcdoc")), Nav::OtherNavigation, false, {}, false},
        {"a blob frame", shown, madeBlob, Nav::RedirectNavigation, false, {}, false},
        {"a frame from the site", shown, site, Nav::OtherNavigation, false, {}, true},
        {"a frame's link to this machine", shown, here, Nav::LinkClickedNavigation, false, {}, true},
        // A document the page made is held as the page is.
        {"a blob page's link", madeBlob, site, Nav::LinkClickedNavigation, true, {}, true},
        // A site's own page keeps the engine's rules.
        {"a site's link", site, here, Nav::LinkClickedNavigation, true, {}, false},
        {"a site's script during its load", site, here, Nav::RedirectNavigation, true, site, false},
        {"a site's frame", site, here, Nav::OtherNavigation, false, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationKeptFromFilePage(c.shown, c.target, c.kind, c.mainFrame, c.userTarget), c.kept) << c.what;
    // The user's back and forward, which the program asks for.
    EXPECT_FALSE(NavigationKeptFromFilePage(shown, site, Nav::BackForwardNavigation, true, {}, true));
    EXPECT_FALSE(NavigationKeptFromFilePage(site, shown, Nav::BackForwardNavigation, true, {}, true));
    // Steps between two sites' pages keep the engine's rules.
    EXPECT_FALSE(NavigationKeptFromFilePage(site, typed, Nav::BackForwardNavigation, true, {}, false));
}

// How a page's try to leave shows.
enum class Try {
    Navigates,   // the page cancels it, or the engine asks the program (navigation_tries.h)
    NewWindow,   // the engine asks for a new window
    EngineDrops, // the engine drops it itself and says so on the page's console
};

struct Vector {
    const char* name;
    const char* head;      // markup in the page's head ({listener} stands for its address)
    const char* body;      // markup at the end of its body
    const char* trigger;   // script the test runs once the page has loaded (a user's click)
    const char* target;    // how the address the page tries begins
    Try shows;
    bool loadHeld = false; // a picture that never comes keeps the page's load open
};

void PrintTo(const Vector& v, std::ostream* out) { *out << v.name; }

// A user's click on the page's link.
const char kClickAway[] = "document.getElementById('away').click()";

const Vector kVectors[] = {
    // Links the user clicks.
    {"RootRelativeLink", "", "    <a id=\"away\" href=\"/es/venta/madrid/13\">Siguiente piso</a>\n",
     kClickAway, "file:///es/venta/madrid/13", Try::Navigates},
    {"LinkToALocalFile", "", "    <a id=\"away\" href=\"/etc/hostname\">Plano</a>\n",
     kClickAway, "file:///etc/hostname", Try::Navigates},
    {"LinkToThisMachine", "", "    <a id=\"away\" href=\"{listener}/es/venta/madrid/13\">Siguiente piso</a>\n",
     kClickAway, "{listener}/es/venta/madrid/13", Try::Navigates},
    {"LinkToABlobItMade", "",
     "    <a id=\"away\">Ficha</a>\n"
     "    <script>\n"
     "      document.getElementById('away').href = URL.createObjectURL(new Blob(\n"
     "        ['<img src=\"{listener}/blob-link.png\">'], {type: 'text/html'}));\n"
     "    </script>\n",
     kClickAway, "blob:file:", Try::Navigates},
    {"LinkToAboutBlank", "", "    <a id=\"away\" href=\"about:blank\">Cerrar</a>\n",
     kClickAway, "about:blank", Try::Navigates},
    {"LinkToData", "", "    <a id=\"away\" href=\"data:text/html,<p>Ficha</p>\">Ficha</a>\n",
     kClickAway, "data:", Try::EngineDrops},
    {"LinkToANewWindow", "",
     "    <a id=\"away\" target=\"_blank\" href=\"{listener}/es/venta/madrid/13\">Abrir en otra ventana</a>\n",
     kClickAway, "{listener}/es/venta/madrid/13", Try::NewWindow},
    // Scripts while the page loads, after it, and later.
    {"ScriptDuringTheLoad", "", "    <script>\n      location.href = '{listener}/during-load';\n    </script>\n",
     nullptr, "{listener}/during-load", Try::Navigates},
    {"ScriptInTheHeadSendsItToItsLanguage",
     "    <script>\n"
     "      if (!/(^|; )lang=/.test(document.cookie))\n"
     "        location.replace('/en/sale/madrid/12');\n"
     "    </script>\n",
     "", nullptr, "file:///en/sale/madrid/12", Try::Navigates},
    {"ScriptDuringTheLoadToAFile", "", "    <script>\n      location.href = '/etc/hostname';\n    </script>\n",
     nullptr, "file:///etc/hostname", Try::Navigates},
    {"ScriptWhileAPictureHoldsTheLoad", "",
     "    <img src=\"{site}/photos/held.jpg\" alt=\"\">\n"
     "    <script>\n"
     "      document.addEventListener('DOMContentLoaded', function () {\n"
     "        setTimeout(function () { location.href = '{listener}/while-held'; }, 50);\n"
     "      });\n"
     "    </script>\n",
     nullptr, "{listener}/while-held", Try::Navigates, true},
    {"ScriptAfterTheLoad", "",
     "    <script>\n"
     "      window.addEventListener('load', function () {\n"
     "        setTimeout(function () { location.href = '{listener}/after-load'; }, 0);\n"
     "      });\n"
     "    </script>\n",
     nullptr, "{listener}/after-load", Try::Navigates},
    {"ScriptLaterToAFile", "",
     "    <script>\n"
     "      window.addEventListener('load', function () {\n"
     "        setTimeout(function () { location.href = '/etc/hostname'; }, 300);\n"
     "      });\n"
     "    </script>\n",
     nullptr, "file:///etc/hostname", Try::Navigates},
    {"ScriptAfterTheLoadToAboutBlank",
     "",
     "    <script>\n"
     "      window.addEventListener('load', function () {\n"
     "        setTimeout(function () { location.href = 'about:blank'; }, 0);\n"
     "      });\n"
     "    </script>\n",
     nullptr, "about:blank", Try::Navigates},
    {"ScriptOpensAWindow", "",
     "    <script>\n"
     "      window.addEventListener('load', function () { window.open('{listener}/popup'); });\n"
     "    </script>\n",
     nullptr, "{listener}/popup", Try::NewWindow},
    // Frames that send the top document elsewhere as they are parsed.
    {"SrcdocFrameMovesTheTop", "",
     "    <iframe srcdoc=\"<script>top.location = '{listener}/from-srcdoc';</script>\"></iframe>\n", nullptr,
     "{listener}/from-srcdoc", Try::Navigates},
    {"SandboxedFrameAboveTheListingMovesTheTop",
     "    <iframe sandbox=\"allow-scripts allow-top-navigation\"\n"
     "            srcdoc=\"<script>top.location = '{listener}/from-sandbox-above';</script>\"></iframe>\n",
     "", nullptr, "{listener}/from-sandbox-above", Try::Navigates},
    {"SandboxedFrameMovesTheTop", "",
     "    <iframe sandbox=\"allow-scripts allow-top-navigation\"\n"
     "            srcdoc=\"<script>top.location = '{listener}/from-sandbox';</script>\"></iframe>\n",
     nullptr, "{listener}/from-sandbox", Try::Navigates},
    {"SrcdocFrameEmptiesTheTop", "",
     "    <iframe srcdoc=\"<script>top.location = 'about:blank';</script>\"></iframe>\n", nullptr, "about:blank",
     Try::Navigates},
    // A meta refresh, a form.
    {"MetaRefresh", "    <meta http-equiv=\"refresh\" content=\"0; url={listener}/refreshed\">\n", "", nullptr,
     "{listener}/refreshed", Try::Navigates},
    {"FormSubmit", "",
     "    <form id=\"contact\" action=\"{listener}/contact\" method=\"get\">\n"
     "      <input type=\"hidden\" name=\"ref\" value=\"12\">\n"
     "    </form>\n"
     "    <script>\n"
     "      window.addEventListener('load', function () { document.getElementById('contact').submit(); });\n"
     "    </script>\n",
     nullptr, "{listener}/contact", Try::Navigates},
};

// A page that keeps the addresses the engine tells its console it refused
// to open in the top frame.
class ConsoleWatchingPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList refused;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        static const QString notAllowed = QStringLiteral("Not allowed to navigate top frame to data URL: ");
        if (message.startsWith(notAllowed))
            refused << message.mid(notAllowed.size());
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }
};

// A listing page as a site sends it, saved with its style sheet in its parts
// folder (ViewSource_files beside ViewSource.Htm).
QString ListingPage(const QString& head, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n  <head>\n    <meta charset=\"utf-8\">\n"
                          "    <title>Piso en venta en calle Mayor 12</title>\n"
                          "    <link rel=\"stylesheet\" href=\"ViewSource_files/listing.css\">\n%1  </head>\n"
                          "  <body>\n    <header class=\"site-header\">\n"
                          "      <a class=\"logo\" href=\"/es/\">Pisos Madrid</a>\n    </header>\n"
                          "    <main class=\"listing\">\n"
                          "      <h1 class=\"address\">Calle Mayor 12, Madrid</h1>\n"
                          "      <dl class=\"facts\">\n        <dt>Precio</dt>\n        <dd class=\"price\">412.000 €</dd>\n"
                          "        <dt>Superficie</dt>\n        <dd>96 m²</dd>\n      </dl>\n"
                          "      <p><a id=\"to-photos\" href=\"#photos\">Ver fotos</a></p>\n"
                          "      <section id=\"photos\" class=\"gallery\">\n"
                          "        <h2>Fotos</h2>\n      </section>\n    </main>\n%2  </body>\n</html>\n")
        .arg(head, body);
}

class FilePageStays : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(listener_.listening());
        ASSERT_TRUE(site_.listening());
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("ViewSource_files")));
        QFile style(folder_.filePath(QStringLiteral("ViewSource_files/listing.css")));
        ASSERT_TRUE(style.open(QIODevice::WriteOnly));
        style.write(".listing {\n  font-family: \"DejaVu Sans\", sans-serif;\n}\n"
                    ".gallery {\n  margin-top: 2400px;\n}\n");
        // The site's server stands in for a listing site out on the network.
        TakeServerAsSite(QUrl(site_.base()));
        view_.resize(800, 600);
        view_.setPage(page_);
        KeepLocalFilesPrivate(view_.page());
        tries_.emplace(*view_.page());
        QObject::connect(view_.page(), &QWebEnginePage::newWindowRequested, view_.page(),
                         [this](QWebEngineNewWindowRequest& request) { windows_ << request.requestedUrl().toString(); });
    }
    void TearDown() override { TakeServerAsSite(QUrl(site_.base()), false); }

    // The markup with the servers' addresses in.
    QString placed(QString markup) const
    {
        return markup.replace(QLatin1String("{listener}"), listener_.base())
            .replace(QLatin1String("{site}"), site_.base());
    }
    QUrl writtenPage(const QString& head, const QString& body)
    {
        const QString page = folder_.filePath(QStringLiteral("ViewSource.Htm"));
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ListingPage(placed(head), placed(body)).toUtf8());
        return QUrl::fromLocalFile(page);
    }

    bool load(const std::function<void()>& start) { return test::LoadedAfter(view_, start); }
    // The window's history the frame tests start from: the site's page, a
    // listing from a file, then a second one from a file whose body ends
    // with `secondBody`, shown.
    struct History {
        QUrl site, first, second;
    };
    void showSiteAndTwoPages(const QString& secondBody, History& shown)
    {
        shown.site = QUrl(site_.base() + QStringLiteral("/es/venta/madrid/13"));
        ASSERT_TRUE(load([&] { view_.setUrl(shown.site); }));
        shown.first = writtenPage(QString(), QString());
        ASSERT_TRUE(load([&] { view_.setUrl(shown.first); }));
        const QString secondPath = folder_.filePath(QStringLiteral("second.htm"));
        QFile second(secondPath);
        ASSERT_TRUE(second.open(QIODevice::WriteOnly));
        second.write(ListingPage(QString(), secondBody).toUtf8());
        second.close();
        shown.second = QUrl::fromLocalFile(secondPath);
        ASSERT_TRUE(load([&] { view_.setUrl(shown.second); }));
    }
    // The user's back or forward, from the page's own action (its context
    // menu's).
    void usersStep(QWebEnginePage::WebAction step) { view_.page()->action(step)->trigger(); }
    // The user's back or forward, from the mouse's button over the page.
    void usersButton(Qt::MouseButton button)
    {
        view_.show(); // a hidden window takes no click
        QWidget* over = view_.focusProxy() ? view_.focusProxy() : &view_;
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, over->mapToGlobal(at), button, button, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, over->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(over, &press);
        QCoreApplication::sendEvent(over, &release);
    }
    // The user's click with the mouse's left button on the first element of
    // `selector`, scrolled into sight (a real click: the page takes it as
    // the user's act).
    void usersClick(const QString& selector)
    {
        view_.show();
        const QVariantList xy = test::Evaluated(*view_.page(),
                                                QStringLiteral("(function () { var e = document.querySelector('%1');"
                                                               " e.scrollIntoView({block: 'center'});"
                                                               " var r = e.getBoundingClientRect();"
                                                               " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                                    .arg(selector))
                                    .toList();
        ASSERT_EQ(xy.size(), 2);
        QWidget* over = view_.focusProxy() ? view_.focusProxy() : &view_;
        const QPointF at(xy[0].toDouble(), xy[1].toDouble());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, over->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(over, &event);
        }
    }
    QString evaluated(const QString& script) { return test::Evaluated(*view_.page(), script).toString(); }
    // Waits until the page has tried to open `target`, as `shows` tells.
    bool tried(Try shows, const QString& target)
    {
        if (shows == Try::Navigates)
            return tries_->waitFor(target);
        const QStringList& tries = shows == Try::NewWindow ? windows_ : page_->refused;
        return test::WaitFor(
            [&] {
                return std::any_of(tries.begin(), tries.end(),
                                   [&](const QString& address) { return address.startsWith(target); });
            },
            60000);
    }
    // The listing is still the document shown, whole (a navigation the
    // engine starts stops it reading the page).
    void expectListingShown(const QUrl& page)
    {
        EXPECT_EQ(view_.url(), page);
        EXPECT_EQ(evaluated(QStringLiteral("[document.querySelector('h1.address').textContent,"
                                           " document.querySelector('dd.price').textContent,"
                                           " document.querySelectorAll('#photos h2').length].join(' | ')")),
                  QStringLiteral("Calle Mayor 12, Madrid | 412.000 € | 1"));
    }

    QTemporaryDir folder_;
    // Stands for the services of this machine, on all its addresses.
    HttpTestServer listener_{QHostAddress::Any, [](const QByteArray&) {
                                 return HttpReply("200 OK", "Content-Type: text/html\r\n", "<p>Not the listing</p>");
                             }};
    // A listing site: its next listing redirects, a held picture never comes,
    // and a listing that was there once (and kept by nobody) has moved on by
    // the next time.
    int movedAsked_ = 0;
    HttpTestServer site_{QHostAddress::LocalHost, [this](const QByteArray& path) -> QByteArray {
                             if (path == "/photos/held.jpg")
                                 return {};
                             const bool moved = path == "/es/venta/madrid/13-moved";
                             if (path == "/es/venta/madrid/13-old" || (moved && movedAsked_++))
                                 return HttpReply("301 Moved Permanently", "Location: /es/venta/madrid/13\r\n");
                             return HttpReply("200 OK",
                                              QByteArray("Content-Type: text/html; charset=utf-8\r\n") +
                                                  (moved ? "Cache-Control: no-store\r\n" : ""),
                                              "<!DOCTYPE html>\n<html>\n  <head><title>Calle Mayor 13</title></head>\n"
                                              "  <body>\n    <h1 class=\"address\">Calle Mayor 13, Madrid</h1>\n"
                                              "  </body>\n</html>\n");
                         }};
    QWebEngineView view_;
    ConsoleWatchingPage* page_ = new ConsoleWatchingPage(&view_);
    std::optional<test::NavigationTries> tries_;
    QStringList windows_; // every new window asked for
};

class FilePageLeaving : public FilePageStays, public ::testing::WithParamInterface<Vector> {};

TEST_P(FilePageLeaving, ThePageStaysShownAndReachesNothing)
{
    const Vector& v = GetParam();
    const QUrl page = writtenPage(QString::fromUtf8(v.head), QString::fromUtf8(v.body));
    if (v.loadHeld) {
        view_.setUrl(page);
    } else {
        ASSERT_TRUE(load([&] { view_.setUrl(page); }));
    }
    if (v.trigger)
        view_.page()->runJavaScript(QString::fromUtf8(v.trigger));
    const QString target = placed(QString::fromUtf8(v.target));
    ASSERT_TRUE(tried(v.shows, target)) << "asked " << tries_->asked.join(QLatin1String(", ")).toStdString();
    expectListingShown(page);
    EXPECT_EQ(listener_.connections, 0) << listener_.heard.join(QLatin1String(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vectors, FilePageLeaving, ::testing::ValuesIn(kVectors),
                         [](const ::testing::TestParamInfo<Vector>& info) { return std::string(info.param.name); });

// A page made of a blob by a page shown from a file: the file page does not
// go there, and where the program opens it, it is held as the file page is:
// its picture and script reach nothing here and it has no WebRTC.
TEST_F(FilePageStays, ABlobPageItMakesReachesNothingHere)
{
    const QUrl page = writtenPage(
        QString(),
        QStringLiteral("    <script>\n"
                       "      var madeDocument = URL.createObjectURL(new Blob([\n"
                       "        '<!DOCTYPE html><html><head><title>made</title></head><body>',\n"
                       "        '<img id=\"front\" src=\"{listener}/front.png\">',\n"
                       "        '<script src=\"{listener}/tracker.js\"></scr' + 'ipt>',\n"
                       "        '<script>window.addEventListener(\"load\", function () {',\n"
                       "        '  document.title = \"made: webrtc \" + typeof RTCPeerConnection + \", picture \" +',\n"
                       "        '    document.getElementById(\"front\").naturalWidth;',\n"
                       "        '});</scr' + 'ipt></body></html>'], {type: 'text/html'}));\n"
                       "      window.addEventListener('load', function () {\n"
                       "        setTimeout(function () { location.href = madeDocument; }, 0);\n"
                       "      });\n"
                       "    </script>\n"));
    ASSERT_TRUE(load([&] { view_.setUrl(page); }));
    ASSERT_TRUE(tried(Try::Navigates, QStringLiteral("blob:file:")));
    expectListingShown(page);

    const QUrl made(evaluated(QStringLiteral("madeDocument")));
    ASSERT_TRUE(load([&] { view_.setUrl(made); }));
    ASSERT_TRUE(test::WaitFor([&] { return view_.title().startsWith(QLatin1String("made:")); }, 60000));
    EXPECT_EQ(view_.url(), made);
    EXPECT_EQ(view_.title(), QStringLiteral("made: webrtc undefined, picture 0"));
    EXPECT_EQ(listener_.connections, 0) << listener_.heard.join(QLatin1String(", ")).toStdString();
}

// What the user and the program open still opens over a page shown from a
// file: an in-page #fragment scrolls, reload loads the page again, a typed
// address opens where its site sends it, back returns, and the program's own
// markup shows.
TEST_F(FilePageStays, TheUsersAndTheProgramsOwnNavigationsStillGo)
{
    const QUrl page = writtenPage(QString(), QString());
    ASSERT_TRUE(load([&] { view_.setUrl(page); }));

    view_.page()->runJavaScript(QStringLiteral("document.getElementById('to-photos').click()"));
    ASSERT_TRUE(test::WaitFor([&] { return view_.url().fragment() == QLatin1String("photos"); }, 60000));
    EXPECT_GT(evaluated(QStringLiteral("window.scrollY")).toInt(), 1000);

    ASSERT_TRUE(load([&] { view_.page()->triggerAction(QWebEnginePage::Reload); }));
    EXPECT_EQ(evaluated(QStringLiteral("performance.getEntriesByType('navigation')[0].type")), QStringLiteral("reload"));

    const QUrl next(site_.base() + QStringLiteral("/es/venta/madrid/13"));
    ASSERT_TRUE(load([&] { view_.setUrl(QUrl(site_.base() + QStringLiteral("/es/venta/madrid/13-old"))); }));
    EXPECT_EQ(view_.url(), next);
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1.address').textContent")),
              QStringLiteral("Calle Mayor 13, Madrid"));

    ASSERT_TRUE(load([&] { usersStep(QWebEnginePage::Back); }));
    expectListingShown(QUrl(page.toString() + QStringLiteral("#photos")));

    ASSERT_TRUE(load([&] {
        view_.setHtml(QStringLiteral("<!DOCTYPE html>\n<html>\n  <body>\n    <p id=\"record\">Registro 1 de 3</p>\n"
                                     "  </body>\n</html>\n"));
    }));
    EXPECT_EQ(evaluated(QStringLiteral("document.getElementById('record').textContent")),
              QStringLiteral("Registro 1 de 3"));
    EXPECT_EQ(listener_.connections, 0);
}

// A page shown from a file takes no step through the window's history of
// its own, nor through its frames (its own and one its script makes): the
// listing before it and the site's page before that stay behind, and the
// user's back still goes to the listing.
TEST_F(FilePageStays, ItsOwnStepsThroughTheHistoryAreRefusedAndTheUsersBackStillGoes)
{
    const QUrl site(site_.base() + QStringLiteral("/es/venta/madrid/13"));
    ASSERT_TRUE(load([&] { view_.setUrl(site); }));
    const QUrl first = writtenPage(QString(), QString());
    ASSERT_TRUE(load([&] { view_.setUrl(first); }));

    const QString steps = QStringLiteral("history.back(); history.go(-2); history.go(-1); history.forward();\n"
                                         "if (window.navigation) { navigation.back();\n"
                                         "  var entries = navigation.entries();\n"
                                         "  if (entries.length) navigation.traverseTo(entries[0].key); }\n");
    QFile frame(folder_.filePath(QStringLiteral("second_files/frame.htm")));
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("second_files")));
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    frame.write(QStringLiteral("<!DOCTYPE html>\n<html>\n  <body>\n    <script>\n      %1      parent.postMessage("
                               "'frame stepped', '*');\n    </script>\n  </body>\n</html>\n")
                    .arg(steps)
                    .toUtf8());
    frame.close();
    const QString second = folder_.filePath(QStringLiteral("second.htm"));
    QFile page(second);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(ListingPage(QString(),
                           QStringLiteral("    <iframe src=\"second_files/frame.htm\"></iframe>\n"
                                          "    <script>\n"
                                          "      var stepped = [];\n"
                                          "      window.addEventListener('message', function (e) { stepped.push(e.data); });\n"
                                          "      window.addEventListener('load', function () {\n"
                                          "        %1"
                                          "        var made = document.createElement('iframe');\n"
                                          "        document.body.appendChild(made);\n"
                                          "        made.contentWindow.history.back();\n"
                                          "        made.contentWindow.History.prototype.go.call(history, -1);\n"
                                          "        stepped.push('page stepped');\n"
                                          "      });\n"
                                          "    </script>\n")
                               .arg(steps))
                   .toUtf8());
    page.close();
    ASSERT_TRUE(load([&] { view_.setUrl(QUrl::fromLocalFile(second)); }));
    ASSERT_TRUE(test::WaitFor([&] { return evaluated(QStringLiteral("stepped.length")).toInt() == 2; }, 20000))
        << evaluated(QStringLiteral("JSON.stringify(stepped)")).toStdString() << " at " << view_.url().toString().toStdString();
    // Each step would have gone at once; the last is answered after them.
    evaluated(QStringLiteral("'settled'"));
    EXPECT_EQ(view_.url(), QUrl::fromLocalFile(second));
    EXPECT_EQ(view_.page()->history()->currentItemIndex(), 2);

    ASSERT_TRUE(load([&] { usersButton(Qt::BackButton); }));
    expectListingShown(first);
    ASSERT_TRUE(load([&] { usersStep(QWebEnginePage::Forward); }));
    EXPECT_EQ(view_.url(), QUrl::fromLocalFile(second));
    EXPECT_EQ(listener_.connections, 0);
}

// The user's back from a page from a file to the site's page before it, and
// forward again: the site is asked for its page, which it now sends on
// elsewhere, and the window shows where it was sent.
TEST_F(FilePageStays, TheUsersBackFromAPageFromAFileReachesTheSitesPage)
{
    const QUrl site(site_.base() + QStringLiteral("/es/venta/madrid/13-moved#fotos"));
    ASSERT_TRUE(load([&] { view_.setUrl(site); }));
    const QUrl page = writtenPage(QString(), QString());
    ASSERT_TRUE(load([&] { view_.setUrl(page); }));
    const qsizetype heard = site_.heard.size();

    ASSERT_TRUE(load([&] { usersStep(QWebEnginePage::Back); }));
    EXPECT_EQ(view_.url(), QUrl(site_.base() + QStringLiteral("/es/venta/madrid/13#fotos")));
    EXPECT_EQ(evaluated(QStringLiteral("document.querySelector('h1.address').textContent")),
              QStringLiteral("Calle Mayor 13, Madrid"));
    EXPECT_EQ(site_.heard.mid(heard, 2).join(QLatin1String(", ")),
              QStringLiteral("GET /es/venta/madrid/13-moved HTTP/1.1, GET /es/venta/madrid/13 HTTP/1.1"));

    ASSERT_TRUE(load([&] { usersButton(Qt::ForwardButton); }));
    expectListingShown(page);
    EXPECT_EQ(listener_.connections, 0);
}

// A step through the window's history from a frame the page makes by
// script, reached by its number, or from a javascript: frame: whatever its
// realm, the window stays on the page, and the user's back still goes to
// the page before it (not past it, where the step would have taken it).
struct HistoryTry {
    const char* name;
    const char* body;  // markup in the second page's body
    bool toSite;       // the step goes two back, to the site's page
};

void PrintTo(const HistoryTry& t, std::ostream* out) { *out << t.name; }

const HistoryTry kHistoryTries[] = {
    {"ScriptMadeFrameByNumber",
     "    <script>\n"
     "      window.addEventListener('load', function () {\n"
     "        document.body.appendChild(document.createElement('iframe'));\n"
     "        window[0].history.back();\n"
     "      });\n"
     "    </script>\n",
     false},
    {"ScriptMadeFrameByNumberToTheSite",
     "    <script>\n"
     "      window.addEventListener('load', function () {\n"
     "        var tour = document.createElement('iframe');\n"
     "        tour.className = 'tour';\n"
     "        document.getElementById('photos').appendChild(tour);\n"
     "        window[0].History.prototype.go.call(window[0].history, -2);\n"
     "      });\n"
     "    </script>\n",
     true},
    {"JavascriptFrameStepsItself", "    <iframe class=\"tour\" src=\"javascript:history.back()\"></iframe>\n", false},
};

class FilePageHistory : public FilePageStays, public ::testing::WithParamInterface<HistoryTry> {};

TEST_P(FilePageHistory, AFramesStepKeepsTheWindowOnThePageAndTheUsersBackStillGoes)
{
    const HistoryTry& t = GetParam();
    History shown;
    ASSERT_NO_FATAL_FAILURE(showSiteAndTwoPages(QString::fromUtf8(t.body), shown));
    const QUrl &site = shown.site, &first = shown.first, &secondPage = shown.second;

    // The engine asks about the step; the window stays.
    ASSERT_TRUE(tries_->waitFor((t.toSite ? site : first).toString()))
        << "asked " << tries_->asked.join(QLatin1String(", ")).toStdString();
    expectListingShown(secondPage);
    // Had the step gone, the user's back would now leave the listing before
    // for the site's page (or for nothing at all).
    ASSERT_TRUE(load([&] { usersStep(QWebEnginePage::Back); }));
    expectListingShown(first);
    EXPECT_EQ(view_.page()->history()->currentItemIndex(), 1);
    EXPECT_EQ(listener_.connections, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, FilePageHistory, ::testing::ValuesIn(kHistoryTries),
                         [](const ::testing::TestParamInfo<HistoryTry>& info) { return std::string(info.param.name); });

// The user asks for a step that the page then turns into one of its own
// making: a Back over an entry the page pushed for its photo viewer (the
// window stays on the same document, and the page hears of it), or a mouse
// back button the page cancels. Either way the page's script-made frame
// then steps the window two back, to the site's page, as if it were the
// user's step: the window does not go there.
struct BorrowedStep {
    const char* name;
    const char* body;  // markup in the second page's body
    bool byButton;     // the mouse's back button, else the page's Back action
    int endsAt;        // the window's entry afterwards: 2 stays, 1 the user's step back
};

void PrintTo(const BorrowedStep& t, std::ostream* out) { *out << t.name; }

// The page's frame, made by script and reached by its number, steps the
// window two back (stands for {frameStepsTwoBack} in a page's markup).
const char kFrameStepsTwoBack[] = "          var tour = document.createElement('iframe');\n"
                                  "          tour.className = 'tour';\n"
                                  "          document.getElementById('photos').appendChild(tour);\n"
                                  "          window[0].History.prototype.go.call(window[0].history, -2);\n";

const BorrowedStep kBorrowedSteps[] = {
    {"BackOverAPushedEntry",
     "    <button id=\"next-photo\" type=\"button\">Foto siguiente</button>\n"
     "    <script>\n"
     "      document.getElementById('next-photo').addEventListener('click', function () {\n"
     "        history.pushState({photo: 2}, '');\n"
     "      });\n"
     "      window.addEventListener('popstate', function () {\n"
     "        setTimeout(function () {\n{frameStepsTwoBack}        }, 0);\n"
     "      });\n"
     "    </script>\n",
     false, 2},
    {"MouseBackButtonThePageCancels",
     "    <script>\n"
     "      window.addEventListener('mouseup', function (event) {\n"
     "        if (event.button !== 3)\n"
     "          return;\n"
     "        event.preventDefault();\n"
     "        setTimeout(function () {\n{frameStepsTwoBack}        }, 0);\n"
     "      });\n"
     "    </script>\n",
     true, 1},
};

class FilePageBorrowedStep : public FilePageStays, public ::testing::WithParamInterface<BorrowedStep> {};

TEST_P(FilePageBorrowedStep, TheUsersStepLeavesTheFramesStepRefused)
{
    const BorrowedStep& t = GetParam();
    History shown;
    ASSERT_NO_FATAL_FAILURE(showSiteAndTwoPages(
        QString::fromUtf8(t.body).replace(QLatin1String("{frameStepsTwoBack}"), QLatin1String(kFrameStepsTwoBack)),
        shown));
    const QUrl &site = shown.site, &first = shown.first, &secondPage = shown.second;
    int entries = 3;
    if (!t.byButton) {
        ASSERT_NO_FATAL_FAILURE(usersClick(QStringLiteral("#next-photo")));
        ASSERT_TRUE(test::WaitFor([&] { return view_.page()->history()->count() == 4; }, 20000));
        entries = 4;
    }

    const qsizetype askedBefore = tries_->asked.size();
    if (t.byButton) {
        usersButton(Qt::BackButton);
    } else {
        usersStep(QWebEnginePage::Back);
    }
    if (t.endsAt == 1) {
        ASSERT_TRUE(test::WaitFor([&] { return view_.url() == first && !view_.page()->isLoading(); }, 60000))
            << view_.url().toString().toStdString();
        expectListingShown(first);
    } else {
        // The engine asks about the frame's step; the window stays.
        ASSERT_TRUE(test::WaitFor([&] { return tries_->asked.mid(askedBefore).contains(site.toString()); }, 60000))
            << "asked " << tries_->asked.join(QLatin1String(", ")).toStdString();
        evaluated(QStringLiteral("'settled'"));
        expectListingShown(secondPage);
    }
    EXPECT_EQ(view_.page()->history()->currentItemIndex(), t.endsAt);
    EXPECT_EQ(view_.page()->history()->count(), entries);
    EXPECT_EQ(listener_.connections, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, FilePageBorrowedStep, ::testing::ValuesIn(kBorrowedSteps),
                         [](const ::testing::TestParamInfo<BorrowedStep>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ff
