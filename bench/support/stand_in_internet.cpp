#include "support/stand_in_internet.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <algorithm>

namespace ff::bench {

namespace {

bool InStandInNet(const QHostAddress& address)
{
    // The subnet is parsed on the first call and kept, so a later change to SINET_NET within this
    // process has no effect here.
    static const auto net = QHostAddress::parseSubnet(StandInNet());
    return address.isInSubnet(net);
}

// The name servers /etc/resolv.conf names (`net.sh run` puts the stand-in's
// there, in a mount namespace of the command's own).
QList<QHostAddress> NameServers()
{
    QFile file(QStringLiteral("/etc/resolv.conf"));
    QList<QHostAddress> servers;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return servers;
    // MultilineOption lets ^ match at every line start, so each nameserver line is captured in
    // file order, leading blanks allowed.
    static const QRegularExpression line(QStringLiteral("^\\s*nameserver\\s+(\\S+)"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
        servers << QHostAddress(m.next().captured(1));
    return servers;
}

} // namespace

QString StandInNet()
{
    const QString net = qEnvironmentVariable("SINET_NET", QStringLiteral("10.77.0"));
    return net + QStringLiteral(".0/24");
}

bool SeesStandInInternet(QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason + QStringLiteral(" (run it through the stand-in internet: net.sh run)");
        return false;
    };
    const QList<QHostAddress> servers = NameServers();
    // The empty test is needed because all_of over an empty list is true. The resolver check comes
    // before the lookup, so the probe name is never sent to an outside resolver.
    if (servers.isEmpty() || !std::all_of(servers.begin(), servers.end(), InStandInNet))
        return fail(QStringLiteral("the name servers are not the stand-in internet's"));
    // Asked once, before any page: the bench's own wait, not the program's.
    const QList<QHostAddress> addresses =
        QHostInfo::fromName(QStringLiteral("check.stand-in-probe-example.com")).addresses();
    // The lookup blocks until it has an answer. An empty answer fails, and so does any single
    // address outside the subnet.
    if (addresses.isEmpty() || !std::all_of(addresses.begin(), addresses.end(), InStandInNet))
        return fail(QStringLiteral("the stand-in internet's name server does not answer"));
    return true;
}

bool SeesNoNetwork(QString* why)
{
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // Loopback and interfaces that are down are ignored. The first other interface that is up
        // ends the search.
        if (flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::IsLoopBack)) {
            if (why)
                *why = QStringLiteral("the network interface %1 is up (run it offline: unshare -n)").arg(interface.name());
            return false;
        }
    }
    return true;
}

} // namespace ff::bench
