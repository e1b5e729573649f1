#include "support/complete_save.h"

#include "support/saved_listing_page.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace ff::bench {

namespace {

const QString kSite = QStringLiteral("www.homefinder-example.com");

// A sheet of the site's: the rules the stand-in internet's sheets hold
// (class cN a margin of N % 9 pixels), so that the probe tells a styled
// capture the same way.
QByteArray SiteSheet()
{
    QByteArray sheet;
    for (int i = 0; i < 300; ++i)
        sheet += QByteArray(".c") + QByteArray::number(i) + " { color: #" +
                 QByteArray::number(i * 4099 % 0xffffff, 16).rightJustified(6, '0') + "; margin: " +
                 QByteArray::number(i % 9) + "px; }\n";
    return sheet;
}

// A photo of the gallery: a gradient with grain, different for every
// number, so that the engine decodes each (a JPEG of some 15 KB).
QByteArray Photo(int number)
{
    QImage image(400, 300, QImage::Format_RGB32);
    quint32 grain = 2654435761u * quint32(number + 1);
    const QColor tone = QColor::fromHsv(number * 37 % 360, 90, 200);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = int(grain >> 28) - 8;
            const int shade = (x + y) / 4;
            line[x] = qRgb(std::clamp(tone.red() - shade + noise, 0, 255), std::clamp(tone.green() - shade / 2 + noise, 0, 255),
                           std::clamp(tone.blue() + noise, 0, 255));
        }
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "JPEG", 80);
    return bytes.data();
}

QByteArray Png(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "PNG");
    return bytes.data();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a part of the save holds, by the name the browser gave it.
QByteArray PartBytes(const QString& name)
{
    static const QRegularExpression photo(QStringLiteral("^photo(\\d+)\\.jpg$"));
    if (const auto m = photo.match(name); m.hasMatch())
        return Photo(m.captured(1).toInt());
    if (name.endsWith(QLatin1String(".css")))
        return name.startsWith(QLatin1String("family")) ? QByteArray("body { font-weight: 400; }\n") : SiteSheet();
    if (name.endsWith(QLatin1String(".js")))
        return QByteArray("(function () {\n  window.siteParts = (window.siteParts || 0) + 1;\n})();\n");
    if (name.contains(QLatin1String(".woff")))
        return FileBytes(name.contains(QLatin1String("700")) ? QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
                                                               : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (name.startsWith(QLatin1String("staticmap")))
        return Png(640, 320, qRgb(228, 236, 218));
    if (name.startsWith(QLatin1String("logo")))
        return Png(140, 32, qRgb(20, 90, 160));
    return Png(1, 1, qRgb(255, 255, 255)); // a tracker's pixel
}

// The name a browser gives a part in NAME_files: its address's last step
// without the query, numbered when another part took it already.
QString PartName(const QString& path, QHash<QString, int>& taken)
{
    QString name = path.section(u'?', 0, 0).section(u'/', -1);
    if (name.isEmpty())
        name = QStringLiteral("index");
    const int seen = taken[name]++;
    if (seen == 0)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringLiteral("%1(%2)").arg(name).arg(seen)
                   : QStringLiteral("%1(%2)%3").arg(name.left(dot)).arg(seen).arg(name.mid(dot));
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QString WriteCompleteSave(const QString& folder, const CompleteSave& save, QString& error)
{
    SavedListingPage page;
    page.hosts = 1;
    page.pictures = save.pictures;
    const QString name = QStringLiteral("listing-complete-%1pictures").arg(save.pictures);
    const QString partsName = name + QStringLiteral("_files");
    QDir dir(folder);
    if (!dir.mkpath(partsName)) {
        error = QStringLiteral("no folder %1 could be made in %2").arg(partsName, folder);
        return {};
    }
    // What the page shows from the site becomes a file of the save; links
    // to the site's pages stay links.
    static const QRegularExpression shown(
        QStringLiteral("(<(?:img|script)\\s[^>]*?src=\"|<link rel=\"stylesheet\" href=\"|url\\()http://%1/([^\")]*)")
            .arg(QRegularExpression::escape(kSite)));
    const QString html = SavedListingHtml(page);
    QString saved;
    QHash<QString, int> taken;
    QHash<QString, QString> names; // the site's path, the saved file's name
    qsizetype from = 0;
    for (auto m = shown.globalMatch(html); m.hasNext();) {
        const auto part = m.next();
        const QString path = part.captured(2);
        QString& partName = names[path];
        if (partName.isEmpty()) {
            partName = PartName(path, taken);
            if (!Write(dir.filePath(partsName + u'/' + partName), PartBytes(partName))) {
                error = QStringLiteral("the saved file %1 could not be written").arg(partName);
                return {};
            }
        }
        saved += html.mid(from, part.capturedStart(0) - from) + part.captured(1);
        saved += QStringLiteral("./%1/%2").arg(partsName, partName);
        from = part.capturedEnd(2);
    }
    saved += html.mid(from);
    const QString pagePath = dir.filePath(name + QStringLiteral(".htm"));
    if (!Write(pagePath, saved.toUtf8())) {
        error = QStringLiteral("the page could not be written to %1").arg(pagePath);
        return {};
    }
    return pagePath;
}

} // namespace ff::bench
