#include "platform/page_network/address_judge.h"

#include "platform/page_network/host_lookup.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <mutex>

namespace ff {

namespace {

// Addresses of this machine's network interfaces, read again after a while
// (a laptop joins another network) rather than at every request: reading
// them asks the system each time.
constexpr qint64 kInterfacesKeptMs = 5000;

QList<QHostAddress> InterfaceAddresses()
{
    static std::mutex mutex;
    static QList<QHostAddress> addresses;
    static QElapsedTimer age;
    std::lock_guard lock(mutex);
    if (!age.isValid() || age.elapsed() > kInterfacesKeptMs) {
        addresses = QNetworkInterface::allAddresses();
        age.start();
    }
    return addresses;
}

// An IPv4 address that stands for this machine: its loopback net and the
// "this network" net of the "any" address, which reaches it too.
bool IsOwnIPv4(quint32 address) { return (address >> 24) == 127 || (address >> 24) == 0; }

// Names the engine itself takes for this machine without asking the
// resolver, and the machine's own name.
bool IsOwnName(const QString& host)
{
    static const QString machine = QHostInfo::localHostName().toLower();
    return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")) || host == machine;
}

// The address's host as a name or address to judge: lower case, without
// the root's dot a name may end in ("localhost." names the same machine).
QString PlainHost(const QUrl& address)
{
    QString host = address.host().toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

std::mutex& SitesMutex()
{
    static std::mutex mutex;
    return mutex;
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

bool TakenAsSite(const QUrl& address)
{
    std::lock_guard lock(SitesMutex());
    return ServersTakenAsSites().contains(ServerOf(address));
}

// The addresses when they may be reached: some, and (unless the server is
// taken as a site's) none of this machine's.
std::optional<QList<QHostAddress>> Reachable(QList<QHostAddress> addresses, bool asSite)
{
    if (addresses.isEmpty() || (!asSite && std::any_of(addresses.begin(), addresses.end(), IsOwnAddress)))
        return std::nullopt;
    return addresses;
}

} // namespace

bool IsOwnAddress(const QHostAddress& ip)
{
    bool isV4 = false;
    const quint32 v4 = ip.toIPv4Address(&isV4);
    if (isV4 ? IsOwnIPv4(v4) : (ip.isLoopback() || ip == QHostAddress(QHostAddress::AnyIPv6)))
        return true;
    const QHostAddress plain = isV4 ? QHostAddress(v4) : ip;
    const QList<QHostAddress> own = InterfaceAddresses();
    return std::any_of(own.begin(), own.end(),
                       [&](const QHostAddress& mine) { return mine.isEqual(plain, QHostAddress::TolerantConversion); });
}

bool PlainlyThisMachine(const QUrl& address)
{
    const QString host = PlainHost(address);
    if (host.isEmpty() || address.isLocalFile() || TakenAsSite(address))
        return false;
    QHostAddress ip;
    return IsOwnName(host) || (ip.setAddress(host) && IsOwnAddress(ip));
}

void JudgeAddress(const QUrl& address, QObject* context, int waitMs,
                  std::function<void(std::optional<QList<QHostAddress>>)> judged)
{
    const QString host = PlainHost(address);
    const bool asSite = TakenAsSite(address);
    QHostAddress ip;
    if (host.isEmpty() || address.isLocalFile() || (!asSite && IsOwnName(host)) || ip.setAddress(host)) {
        // Decided without a lookup; answered from the event loop all the
        // same, as a lookup's answer is.
        std::optional<QList<QHostAddress>> verdict;
        if (!ip.isNull())
            verdict = Reachable({ip}, asSite);
        QTimer::singleShot(0, context, [judged = std::move(judged), verdict] { judged(verdict); });
        return;
    }
    WhenHostAnswers(host, context, waitMs, [judged = std::move(judged), asSite](HostAnswer found) {
        judged(found ? Reachable(*found, asSite) : std::nullopt);
    });
}

void TakeServerAsSite(const QUrl& siteServer, bool asSite)
{
    std::lock_guard lock(SitesMutex());
    if (asSite)
        ServersTakenAsSites().insert(ServerOf(siteServer));
    else
        ServersTakenAsSites().remove(ServerOf(siteServer));
}

} // namespace ff
