#include "platform/browser/page_settings.h"

#include "platform/browser/fetched_part_scheme.h"
#include "platform/browser/host_lookup.h"
#include "platform/browser/no_peer_connections.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSet>
#include <QWebEngineHistory>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <algorithm>
#include <optional>

namespace ff {

namespace {

class LocalPageFilter final : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (BlockedForLocalPage(info.firstPartyUrl(), info.requestUrl(), info.resourceType(), info.initiator()))
            return info.block(true);
        const QUrl fetched = FetchedForLocalPage(info.firstPartyUrl(), info.requestUrl(), info.resourceType());
        if (!fetched.isEmpty())
            info.redirect(fetched);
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

// What the page shows inside itself, not as a document of its own.
bool IsPartInside(QWebEngineUrlRequestInfo::ResourceType kind)
{
    return IsPagePart(kind) && kind != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
           kind != QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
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
// "this network" net of the "any" address, which reaches it too.
bool IsOwnIPv4(quint32 address) { return (address >> 24) == 127 || (address >> 24) == 0; }

// Whether the address is this machine's: loopback, "any", an address of one
// of its network interfaces, also as IPv4 written as IPv6.
bool IsOwnAddress(const QHostAddress& ip)
{
    bool isV4 = false;
    const quint32 v4 = ip.toIPv4Address(&isV4);
    if (isV4 ? IsOwnIPv4(v4) : (ip.isLoopback() || ip == QHostAddress(QHostAddress::AnyIPv6)))
        return true;
    const QHostAddress plain = isV4 ? QHostAddress(v4) : ip;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.begin(), own.end(),
                       [&](const QHostAddress& mine) { return mine.isEqual(plain, QHostAddress::TolerantConversion); });
}

// Names the engine itself takes for this machine without asking the
// resolver, and the machine's own name.
bool IsOwnName(const QString& host)
{
    return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")) ||
           host == QHostInfo::localHostName().toLower();
}

const char kRedirectsWatched[] = "fieldferryRedirectsWatched";

// A test's server standing in for a site is reached as a site's; it is
// asked first, as the name may have to be looked up.
bool TakenAsSite(const QUrl& address) { return ServersTakenAsSites().contains(ServerOf(address)); }

bool ReachesThisMachine(const QUrl& address) { return !TakenAsSite(address) && IsThisMachine(address); }

// The address's host as a name or address to judge: lower case, without
// the root's dot a name may end in ("localhost." names the same machine).
QString PlainHost(const QUrl& address)
{
    QString host = address.host().toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

// The addresses the host stands for, or nullopt when it is a name that
// gives none in time (it may still reach this machine once the engine
// resolves it).
std::optional<QList<QHostAddress>> AddressesOf(const QString& host)
{
    QHostAddress ip;
    if (ip.setAddress(host))
        return QList<QHostAddress>{ip};
    std::optional<QList<QHostAddress>> addresses = AddressesOfHost(host);
    if (addresses && addresses->isEmpty())
        return std::nullopt;
    return addresses;
}

// The addresses of the host, when none of them is this machine's. Any name
// may stand for this machine (an alias in the hosts file, a DNS name that
// points here), so it is judged by the addresses it resolves to.
std::optional<QList<QHostAddress>> OutsideAddressesOfHost(const QString& host)
{
    if (IsOwnName(host))
        return std::nullopt;
    std::optional<QList<QHostAddress>> addresses = AddressesOf(host);
    if (addresses && std::any_of(addresses->begin(), addresses->end(), IsOwnAddress))
        return std::nullopt;
    return addresses;
}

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
    const QString host = PlainHost(address);
    return !host.isEmpty() && !address.isLocalFile() && !OutsideAddressesOfHost(host);
}

std::optional<QList<QHostAddress>> OutsideAddressesOf(const QUrl& address)
{
    const QString host = PlainHost(address);
    if (host.isEmpty() || address.isLocalFile())
        return std::nullopt;
    return TakenAsSite(address) ? AddressesOf(host) : OutsideAddressesOfHost(host);
}

bool RedirectBlockedForLocalPage(const QUrl& shown, const QUrl& target)
{
    return shown.isLocalFile() && ReachesThisMachine(target);
}

bool BlockedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind,
                         const QUrl& initiator)
{
    if (page.isLocalFile() && kind != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        if (!IsPagePart(kind))
            return true;
        if (request.isLocalFile())
            return !InPageFolder(page, request);
        // The fetcher judges every address it goes to itself.
        if (IsFetchedPartAddress(request))
            return false;
    } else if (!page.isLocalFile() && initiator.scheme() != QLatin1String("file")) {
        return false; // a site's own page: the engine's rules
    }
    // Nothing a local page asks for, a picture or a link followed, reaches
    // the services that listen on this machine (a database server, another
    // program's web interface) with the user's rights. The page road decides
    // where the browser goes otherwise. Asked last: it may have to look the
    // name up.
    return ReachesThisMachine(request);
}

QUrl FetchedForLocalPage(const QUrl& page, const QUrl& request, QWebEngineUrlRequestInfo::ResourceType kind)
{
    return page.isLocalFile() && IsPartInside(kind) ? FetchedPartAddress(request) : QUrl();
}

void KeepLocalFilesPrivate(QWebEnginePage* page)
{
    static LocalPageFilter filter;
    page->setUrlRequestInterceptor(&filter);
    ServeFetchedParts(page->profile());
    QWebEngineSettings* settings = page->settings();
    // Both on so that the page's own pictures load; the filter keeps its
    // scripts from reading anything.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    // The engine follows a redirect before it shows the new address to the
    // filter; for a frame or the page itself it asks first, here.
    if (!page->property(kRedirectsWatched).toBool()) {
        page->setProperty(kRedirectsWatched, true);
        QObject::connect(page, &QWebEnginePage::navigationRequested, page, [page](QWebEngineNavigationRequest& request) {
            if (request.navigationType() == QWebEngineNavigationRequest::RedirectNavigation &&
                RedirectBlockedForLocalPage(page->history()->currentItem().url(), request.url()))
                request.reject();
        });
    }
    const QWebEngineScript noPeerConnections = NoPeerConnectionsScript();
    if (page->scripts().find(noPeerConnections.name()).isEmpty())
        page->scripts().insert(noPeerConnections);
}

} // namespace ff
