// Quits in the middle of a saved page's load, as a user who closes the
// window right after handing a page over does:
//   quit_while_loading QUIT_AFTER_MS
// The page, shown from a file, names 200 hosts; each name answers after
// 100-400 ms with an address that never takes a connection, so at the
// moment of quitting names are being looked up, some have just answered
// and the page's parts are waiting on their connections. The program
// returns from main() as Fferry does; it must end with status 0, no fault.
#include "platform/browser/browser_environment.h"
#include "platform/page_network/host_lookup.h"
#include "platform/page_network/page_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    bool number = false;
    const int quitAfterMs = args.value(0).toInt(&number);
    if (!number || quitAfterMs < 0) {
        std::fprintf(stderr, "usage: quit_while_loading QUIT_AFTER_MS\n");
        return 2;
    }
    // 192.0.2.0/24 is for documentation: nothing there answers.
    ff::SetHostResolver([](const QString& host) {
        const int spread = int(qHash(host) % 300);
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + spread));
        return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.%1").arg(1 + spread % 250))};
    });

    QTemporaryDir folder;
    QString gallery;
    for (int i = 1; i <= 200; ++i)
        gallery += QStringLiteral("        <li><img src=\"http://img%1.photos-cdn.example/12/photo%1.jpg\" alt=\"\"></li>\n")
                       .arg(i);
    const QString markup =
        QStringLiteral("<!DOCTYPE html>\n<html>\n  <head>\n    <title>9 Aspen Way</title>\n"
                       "    <link rel=\"stylesheet\" href=\"http://static.listing-assets.example/css/site.css\">\n"
                       "  </head>\n  <body>\n    <h1>9 Aspen Way</h1>\n    <ul class=\"gallery\">\n%1    </ul>\n"
                       "  </body>\n</html>\n")
            .arg(gallery);
    QFile page(QDir(folder.path()).filePath(QStringLiteral("ViewSource.Htm")));
    if (!folder.isValid() || !page.open(QIODevice::WriteOnly) || page.write(markup.toUtf8()) < 0) {
        std::fprintf(stderr, "the page could not be written\n");
        return 2;
    }
    page.close();

    QWebEngineView view;
    view.resize(800, 600);
    ff::KeepLocalFilesPrivate(view.page());
    view.setUrl(QUrl::fromLocalFile(page.fileName()));
    QTimer::singleShot(quitAfterMs, &app, &QCoreApplication::quit);
    return app.exec();
}
