#include "cells/picture_saving.h"

#include "cells/rule_dispatch.h"
#include "cells/rules_preview.h"
#include "common/ini_file.h"
#include "common/system_folders.h"
#include "platform/browser/checked_fetch.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_node.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace ff {

namespace {

// Present counts only with some content, as a half-failed earlier download
// leaves an empty file whose name is to be used again.
bool PictureFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

QString PictureFileName(const QString& folder, int number)
{
    return folder + QLatin1Char(' ') + QString::number(number) + QStringLiteral(".jpg");
}

// The picture's full address, as the page's images collection gave it.
QString PictureAddress(const PageDocument& doc, const PageNode& img)
{
    const QString src = img.getAttribute(QStringLiteral("src"));
    const QString base = doc.baseUrl().isEmpty() ? doc.url() : doc.baseUrl();
    return QUrl(base).resolved(QUrl(src)).toString();
}

} // namespace

QString PictureFolder()
{
    QString folder = IniRead(KmbGetWinDir() + QStringLiteral("ZOLT700.INI"),
                             QStringLiteral("Directories"), QStringLiteral("CaptureDir"), QString());
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

namespace {

// Fetches the address into the file (see DownloadFile); with imagesOnly, an
// answer of another content type is dropped. The fetch is the one a page shown
// from a file gets its pictures through: a page names what it likes, and
// nothing it names, nor a redirect of it, may reach a service of this machine.
bool Fetch(const QString& address, const QString& file, std::chrono::milliseconds timeout,
           qint64 maxBytes, bool imagesOnly)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;

    QNetworkAccessManager manager;
    FetchBounds bounds;
    bounds.mostBytes = maxBytes;
    bounds.mostMs = int(timeout.count());
    CheckedFetch fetch(&manager, url, {}, bounds);
    std::optional<QByteArray> bytes;
    bool over = false; // a refusal can come before the loop runs
    QEventLoop loop;
    QObject::connect(&fetch, &CheckedFetch::fetched, &loop,
                     [&](const QByteArray& contentType, const QByteArray& body) {
                         if (!imagesOnly || contentType.trimmed().toLower().startsWith("image/"))
                             bytes = body;
                         over = true;
                         loop.quit();
                     });
    QObject::connect(&fetch, &CheckedFetch::refused, &loop, [&] {
        over = true;
        loop.quit();
    });
    fetch.start();
    if (!over)
        loop.exec();
    if (!bytes || bytes->size() > maxBytes)
        return false;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(*bytes);
    return out.commit();
}

// The addresses saved from one snapshot of the page: a new capture makes a
// new snapshot, and the pictures are saved again from it.
struct SavedFromPage {
    std::weak_ptr<PageDocument> doc;
    QSet<QString> addresses;
};

SavedFromPage& Saved()
{
    static SavedFromPage saved;
    return saved;
}

} // namespace

bool DownloadFile(const QString& address, const QString& file, std::chrono::milliseconds timeout,
                  qint64 maxBytes)
{
    return Fetch(address, file, timeout, maxBytes, false);
}

bool DownloadPicture(const QString& address, const QString& file, std::chrono::milliseconds timeout,
                     qint64 maxBytes)
{
    return Fetch(address, file, timeout, maxBytes, true);
}

int SavePictures()
{
    const QString folder = PictureFolder();
    if (folder.isEmpty()) {
        CurrentDialogs().message(QStringLiteral(
            "No picture folder is set (CaptureDir in [Directories] of ZOLT700.INI), so no pictures were saved."));
        return 0;
    }
    const auto doc = CurrentPage().doc;
    if (!doc)
        return 0;
    SavedFromPage& saved = Saved();
    if (saved.doc.lock() != doc) {
        saved.doc = doc;
        saved.addresses.clear();
    }
    int count = 0;
    int number = 1;
    for (PageNode* img : doc->getElementsByTagName(QStringLiteral("IMG"))) {
        const QString address = PictureAddress(*doc, *img);
        if (saved.addresses.contains(address))
            continue;
        // Tried once: a refused or failed address is not fetched again either.
        saved.addresses.insert(address);
        while (PictureFileExists(PictureFileName(folder, number)))
            ++number;
        if (DownloadPicture(address, PictureFileName(folder, number)))
            ++count;
    }
    return count;
}

void RegisterPictureSavingRules()
{
    RegisterRule(QStringLiteral("SAVE PICTURES"), [](RuleCall& c) -> std::optional<QString> {
        if (!RulesPreviewing())
            SavePictures();
        return c.text;
    });
}

} // namespace ff
