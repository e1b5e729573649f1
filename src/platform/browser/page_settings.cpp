#include "platform/browser/page_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSet>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace ff {

namespace {

class LocalPageFilter final : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (BlockedForLocalPage(info.firstPartyUrl(), info.requestUrl(), info.resourceType(), info.initiator()))
            info.block(true);
    }
};

// What a page itself shows: its frames, pictures, styles, fonts, media and
// scripts, as its markup names them.
bool IsPagePart(QWebEngineUrlRequestInfo::ResourceType kind)
{
    switch (kind) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

// Whether the local file lies in the page's folder or below it.
bool InPageFolder(const QUrl& page, const QUrl& request)
{
    const QString folder = QDir::cleanPath(QFileInfo(page.toLocalFile()).absolutePath());
    const QString file = QDir::cleanPath(request.toLocalFile());
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

QSet<QString>& ServersTakenAsSites()
{
    static QSet<QString> servers;
    return servers;
}

QString ServerOf(const QUrl& address)
{
    return address.scheme().toLower() + QStringLiteral("://") + address.host().toLower() + QLatin1Char(':') +
           QString::number(address.port(-1));
}

// An IPv4 address that stands for this machine: its loopback net and the
// "any" address, which reaches it too.
bool IsOwnIPv4(quint32 address) { return address == 0 || (address >> 24) == 127; }

} // namespace

void TakeServerAsSite(const QUrl& siteServer, bool asSite)
{
    if (asSite)
        ServersTakenAsSites().insert(ServerOf(siteServer));
    else
        ServersTakenAsSites().remove(ServerOf(siteServer));
}

bool IsThisMachine(const QUrl& address)
{
    const QString host = address.host().toLower();
    if (host.isEmpty() || address.isLocalFile())
        return false;
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return true;
    QHostAddress ip;
    if (!ip.setAddress(host))
        return host == QHostInfo::localHostName().toLower();
    bool isV4 = false;
    const quint32 v4 = ip.toIPv4Address(&isV4); // also for IPv4 written as IPv6
    if (isV4 ? IsOwnIPv4(v4) : (ip.isLoopback() || ip == QHostAddress(QHostAddress::AnyIPv6)))
        return true;
    const QHostAddress plain = isV4 ? QHostAddress(v4) : ip;
    for (const QHostAddress& own : QNetworkInterface::allAddresses()) {
        if (own.isEqual(plain, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

bool BlockedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind,
                         const QUrl& initiator)
{
    // Nothing a local page asks for, a picture or a link followed, reaches
    // the services that listen on this machine (a database server, another
    // program's web interface) with the user's rights.
    const bool fromLocalPage = page.isLocalFile() || initiator.scheme() == QLatin1String("file");
    if (fromLocalPage && IsThisMachine(request) && !ServersTakenAsSites().contains(ServerOf(request)))
        return true;
    if (!page.isLocalFile())
        return false; // a site's own page: the engine's rules
    if (kind == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return false; // the page road decides where the browser goes
    if (!IsPagePart(kind))
        return true;
    if (request.isLocalFile())
        return !InPageFolder(page, request);
    return false;
}

void KeepLocalFilesPrivate(QWebEnginePage* page)
{
    static LocalPageFilter filter;
    page->setUrlRequestInterceptor(&filter);
    QWebEngineSettings* settings = page->settings();
    // Both on so that the page's own pictures load; the filter keeps its
    // scripts from reading anything.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
}

} // namespace ff
