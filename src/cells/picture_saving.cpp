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

bool DownloadFile(const QString& address, const QString& file, std::chrono::milliseconds timeout)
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

    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(timeout);
    if (!reply->isFinished())
        loop.exec();

    const bool fetched = reply->error() == QNetworkReply::NoError &&
                         reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
    const QByteArray bytes = fetched ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (!fetched)
        return false;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    return out.commit();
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
    int saved = 0;
    int number = 1;
    for (PageNode* img : doc->getElementsByTagName(QStringLiteral("IMG"))) {
        while (PictureFileExists(PictureFileName(folder, number)))
            ++number;
        if (DownloadFile(PictureAddress(*doc, *img), PictureFileName(folder, number)))
            ++saved;
    }
    return saved;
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
