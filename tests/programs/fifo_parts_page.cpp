// Shows a saved page whose parts folder holds FIFOs where its style sheet,
// its head script, a picture and a frame are named (an unpacked archive can
// leave them there), beside a plain style sheet and picture of its own;
// then quits, as File > Exit does:
//   fifo_parts_page
// Once the page's load has ended, or at a bound, it prints the page's own
// plain parts as the page shows them ("own parts: <picture width>
// <margin>") or "the load did not end", and returns from main() as Fferry
// does: the program must end at once, with status 0.
#include "platform/browser/browser_environment.h"
#include "platform/page_network/page_settings.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <sys/stat.h>

namespace {

const char kPage[] = R"(<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="utf-8">
    <title>14 Heron Close | Listing</title>
    <link rel="stylesheet" href="Listing_files/site.css">
    <link rel="stylesheet" href="Listing_files/print.css">
    <script src="Listing_files/gallery.js"></script>
  </head>
  <body>
    <main id="listing" class="listing">
      <h1 class="listing__address">14 Heron Close</h1>
      <ul class="listing__gallery">
        <li><img id="front" src="Listing_files/front.jpg" alt="Front"></li>
        <li><img id="back" src="Listing_files/back.png" alt="Back"></li>
      </ul>
      <dl class="listing__facts">
        <dt>Price</dt>
        <dd>$412,000</dd>
        <dt>Living area</dt>
        <dd>1,840 sq ft</dd>
      </dl>
      <iframe class="listing__map" src="Listing_files/map.htm" title="Map"></iframe>
    </main>
  </body>
</html>
)";

const char kPrintSheet[] = R"(.listing {
  margin-left: 17px;
  font-family: Georgia, serif;
}
.listing__gallery li {
  display: inline-block;
}
)";

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Picture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(90, 120, 150));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    return png.data();
}

} // namespace

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);

    QTemporaryDir folder;
    const QString parts = folder.filePath(QStringLiteral("Listing_files"));
    bool made = folder.isValid() && QDir().mkpath(parts) &&
                Write(folder.filePath(QStringLiteral("Listing.htm")), kPage) &&
                Write(parts + QStringLiteral("/print.css"), kPrintSheet) &&
                Write(parts + QStringLiteral("/back.png"), Picture(3, 2));
    for (const char* fifo : {"site.css", "gallery.js", "front.jpg", "map.htm"})
        made = made && ::mkfifo(QFile::encodeName(parts + QLatin1Char('/') + QLatin1String(fifo)).constData(), 0600) == 0;
    if (!made) {
        std::fprintf(stderr, "the page could not be written\n");
        return 2;
    }

    QWebEngineView view;
    view.resize(800, 600);
    ff::KeepLocalFilesPrivate(view.page());
    const auto quit = [&app](const char* said) {
        std::printf("%s\n", said);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &app, [&] { quit("the load did not end"); });
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool) {
        if (!bound.isActive())
            return;
        bound.stop();
        view.page()->runJavaScript(
            QStringLiteral("'own parts: ' + document.getElementById('back').naturalWidth + ' ' +"
                           " getComputedStyle(document.getElementById('listing')).marginLeft"),
            [&](const QVariant& shown) { quit(shown.toString().toUtf8().constData()); });
    });
    bound.start(20000);
    view.setUrl(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Listing.htm"))));
    return app.exec();
}
