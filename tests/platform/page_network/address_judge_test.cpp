// Judging where a request may go: by the addresses a name resolves to, with
// the answer coming back on the asker's thread, never inside the call.
#include "platform/page_network/address_judge.h"

#include "platform/page_network/host_lookup.h"
#include "support/named_hosts.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QHostInfo>
#include <QNetworkInterface>
#include <QObject>
#include <optional>

namespace ff {
namespace {

using Verdict = std::optional<QList<QHostAddress>>;

using test::NamedHosts;

// The verdict on the address, waited for.
Verdict Judged(const QString& address)
{
    QObject context;
    bool answered = false;
    bool inside = true;
    Verdict verdict;
    JudgeAddress(QUrl(address), &context, kHostLookupWaitMs, [&](Verdict found) {
        EXPECT_FALSE(inside) << "answered inside the call";
        verdict = std::move(found);
        answered = true;
    });
    inside = false;
    EXPECT_TRUE(test::WaitFor([&] { return answered; }, 30000)) << address.toStdString();
    return verdict;
}

TEST(AddressJudge, ANameIsJudgedByEveryAddressItResolvesTo)
{
    const NamedHosts names({
        {QStringLiteral("cdn.listings.com"), {QStringLiteral("93.184.216.34")}},
        {QStringLiteral("printer.lan"), {QStringLiteral("127.0.1.1")}},
        {QStringLiteral("nas.home"), {QStringLiteral("::ffff:127.0.0.1")}},
        {QStringLiteral("v6.home"), {QStringLiteral("::1")}},
        {QStringLiteral("anything.home"), {QStringLiteral("0.0.0.0")}},
        {QStringLiteral("split.example"), {QStringLiteral("203.0.113.9"), QStringLiteral("127.0.0.1")}},
    });
    EXPECT_EQ(Judged(QStringLiteral("https://cdn.listings.com/1.jpg")),
              Verdict(QList<QHostAddress>{QHostAddress(QStringLiteral("93.184.216.34"))}));
    EXPECT_EQ(Judged(QStringLiteral("http://93.184.216.34/")),
              Verdict(QList<QHostAddress>{QHostAddress(QStringLiteral("93.184.216.34"))}));
    for (const char* here : {"http://printer.lan/status.png", "http://printer.lan./status.png", "http://nas.home/",
                             "http://v6.home/", "http://anything.home:8000/", "http://split.example/front.jpg",
                             "http://localhost.:8080/admin", "http://127.0.0.1:5432/", "http://[::1]/",
                             // A name nothing resolves: nothing shows it goes elsewhere.
                             "https://unknown.example/front.jpg"})
        EXPECT_EQ(Judged(QString::fromLatin1(here)), std::nullopt) << here;
    EXPECT_EQ(Judged(QStringLiteral("http://") + QHostInfo::localHostName() + QStringLiteral("/")), std::nullopt);
}

TEST(AddressJudge, ThisMachinesOwnAddressesAreKnownWithoutALookup)
{
    QHostAddress interfaceAddress;
    for (const QHostAddress& own : QNetworkInterface::allAddresses()) {
        if (own.isLinkLocal())
            continue; // named with its interface, which no address of a page gives
        QUrl url(QStringLiteral("http://x/"));
        url.setHost(own.toString());
        EXPECT_TRUE(PlainlyThisMachine(url)) << url.toString().toStdString();
        if (!own.isLoopback())
            interfaceAddress = own;
    }
    EXPECT_TRUE(PlainlyThisMachine(QUrl(QStringLiteral("http://localhost.:8080/"))));
    EXPECT_TRUE(PlainlyThisMachine(QUrl(QStringLiteral("http://") + QHostInfo::localHostName() + QStringLiteral("/"))));
    EXPECT_FALSE(PlainlyThisMachine(QUrl(QStringLiteral("http://93.184.216.34/"))));
    EXPECT_FALSE(PlainlyThisMachine(QUrl(QStringLiteral("https://printer.lan/"))));
    EXPECT_FALSE(PlainlyThisMachine(QUrl::fromLocalFile(QStringLiteral("/tmp/page.htm"))));
    // A name that resolves to an address of one of its network interfaces.
    if (!interfaceAddress.isNull()) {
        const NamedHosts names({{QStringLiteral("files.office"), {interfaceAddress.toString()}}});
        EXPECT_EQ(Judged(QStringLiteral("http://files.office/")), std::nullopt);
    }
    // A test's server standing in for a site is reached as a site's.
    const QUrl standIn(QStringLiteral("http://127.0.0.1:8000/front.jpg"));
    TakeServerAsSite(standIn);
    EXPECT_FALSE(PlainlyThisMachine(standIn));
    EXPECT_EQ(Judged(standIn.toString()), Verdict(QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))}));
    EXPECT_TRUE(PlainlyThisMachine(QUrl(QStringLiteral("http://127.0.0.1:8001/"))));
    TakeServerAsSite(standIn, false);
    EXPECT_TRUE(PlainlyThisMachine(standIn));
}

} // namespace
} // namespace ff
