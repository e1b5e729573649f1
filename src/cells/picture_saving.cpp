#include "cells/picture_saving.h"

#include "cells/rule_dispatch.h"
#include "cells/rules_preview.h"
#include "common/ini_file.h"
#include "common/system_folders.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_node.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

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
// answer of another content type is dropped as soon as its headers come.
bool Fetch(const QString& address, const QString& file, std::chrono::milliseconds timeout,
           qint64 maxBytes, bool imagesOnly)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    bool refused = false;
    const auto refuse = [&] {
        refused = true;
        reply->abort();
    };
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().trimmed().toLower();
        if ((length.isValid() && length.toLongLong() > maxBytes)
            || (imagesOnly && !type.startsWith(QLatin1String("image/"))))
            refuse();
    });
    // An answer without a length is cut off once it passes the limit.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > maxBytes)
            refuse();
    });
    guard.start(timeout);
    if (!reply->isFinished())
        loop.exec();

    const bool fetched = !refused && reply->error() == QNetworkReply::NoError &&
                         reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
    const QByteArray bytes = fetched ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (!fetched || bytes.size() > maxBytes)
        return false;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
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
