// Looking a name up for the request filter: bounded waits, one lookup per
// name.
#include "platform/browser/host_lookup.h"

#include <gtest/gtest.h>

#include <QHostInfo>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace ff {
namespace {

// A resolver that answers only once it is let go.
struct HeldResolver {
    std::mutex mutex;
    std::condition_variable released;
    bool letGo = false;
    std::atomic<int> asked{0};

    void release()
    {
        std::lock_guard lock(mutex);
        letGo = true;
        released.notify_all();
    }
};

TEST(HostLookup, ASlowNameIsWaitedForABoundedTimeAndLookedUpOnce)
{
    auto held = std::make_shared<HeldResolver>();
    SetHostResolver([held](const QString&) {
        ++held->asked;
        std::unique_lock lock(held->mutex);
        held->released.wait(lock, [&] { return held->letGo; });
        return QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))};
    });
    EXPECT_EQ(AddressesOfHost(QStringLiteral("slow.example"), 50), std::nullopt);
    // Later requests count from the lookup's start: they wait no longer.
    EXPECT_EQ(AddressesOfHost(QStringLiteral("SLOW.example"), 50), std::nullopt);
    held->release();
    const auto addresses = AddressesOfHost(QStringLiteral("slow.example"), 60000);
    ASSERT_TRUE(addresses.has_value());
    EXPECT_EQ(*addresses, QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))});
    EXPECT_EQ(AddressesOfHost(QStringLiteral("slow.example"), 0), addresses) << "kept";
    EXPECT_EQ(held->asked, 1);
    SetHostResolver({});
}

TEST(HostLookup, TheSystemResolverReadsTheHostsFile)
{
    const auto addresses = AddressesOfHost(QStringLiteral("localhost"), 60000);
    ASSERT_TRUE(addresses.has_value());
    ASSERT_FALSE(addresses->isEmpty());
    EXPECT_TRUE(addresses->first().isLoopback());
}

} // namespace
} // namespace ff
